"""The street show's props and their wrecks, for make_freeroam_content.py (meshes, the print, the
material, the wrecks under Misc/) and make_events.py (which prop stands where). Points to take are
wooden crates, stacks of cartons and green drums, each marked with a glowing green plus; points to lose
are red and white hazard barrels and groups of cones. Every prop fills the 1.5 m box its trigger is, and
all of them share one print and one material. They are self-lit with their faces shaded by facing, as
the TNT crate is, so they read at night without a lamp. A smashed prop becomes a wreck: the dust burst
the trigger dispatcher speeds up, and pieces of the same print that fly on ahead of the car
(SmashDebris). Deterministic: plain arithmetic, no randomness."""
import math

import pickup_looks
from look_canvas import Canvas, box_faces

TEXTURE = "Freeroam/Props/SmashProps"
MATERIAL = "Freeroam/Materials/SmashProps"
MESH = "Meshes/Props/"
POINT_PROPS = ["SmashCrate", "SmashCartons", "SmashDrum"]
ANTI_PROPS = ["SmashHazardBarrel", "SmashCones"]
HALF = 0.75  # the trigger box's half size: a prop stands on the ground 0.75 m below its origin
TILE = 128
MARGIN = 4  # texels kept clear round each tile so its neighbours do not bleed in

GREEN = (70, 255, 110, 255)
WOOD, GRAIN, SEAM = (156, 104, 58, 255), (132, 84, 44, 255), (80, 50, 26, 255)
CARD, CARD_DARK = (186, 146, 96, 255), (150, 112, 70, 255)
RED, WHITE = (220, 36, 28, 255), (240, 240, 236, 255)


# ---- the print: four tiles of 128 on a 256 square -------------------------------------------------

def plus(c, cx, cy, arm, bar, rgba):
    c.rect(cx - arm, cy - bar, cx + arm, cy + bar, rgba)
    c.rect(cx - bar, cy - arm, cx + bar, cy + arm, rgba)


def crate_tile(c, x0, y0):
    s = TILE
    c.rect(x0, y0, x0 + s, y0 + s, WOOD)
    for y in range(s):
        for x in range(s):
            if (x * 5 + (y // 21) * 13 + (y * 3) % 7) % 19 == 0:
                c.put(x0 + x, y0 + y, GRAIN)
    for y in (21, 42, 63, 84, 105):
        c.rect(x0, y0 + y, x0 + s, y0 + y + 2, SEAM)
    # The frame and its cross brace, as crates are nailed.
    c.frame(x0, y0, x0 + s, y0 + s, 12, (118, 74, 38, 255))
    c.frame(x0, y0, x0 + s, y0 + s, 3, SEAM)
    c.line(x0 + 14, y0 + 14, x0 + s - 14, y0 + s - 14, 9, (118, 74, 38, 255))
    # The glowing mark on a dark plate: this one is worth points.
    c.rect(x0 + 40, y0 + 40, x0 + 88, y0 + 88, (22, 30, 24, 255))
    plus(c, x0 + 64, y0 + 64, 19, 6, GREEN)


def carton_tile(c, x0, y0):
    s = TILE
    c.rect(x0, y0, x0 + s, y0 + s, CARD)
    for x in range(0, s, 6):
        c.rect(x0 + x, y0, x0 + x + 1, y0 + s, CARD_DARK)  # the corrugation showing through
    c.frame(x0, y0, x0 + s, y0 + s, 3, (120, 88, 52, 255))
    c.rect(x0, y0 + 54, x0 + s, y0 + 74, GREEN)  # the tape round it
    for x in range(8, s, 24):
        c.rect(x0 + x, y0 + 60, x0 + x + 10, y0 + 68, (20, 90, 40, 255))
    plus(c, x0 + 64, y0 + 30, 12, 4, (70, 48, 28, 255))


def drum_tile(c, x0, y0):
    s = TILE
    c.rect(x0, y0, x0 + s, y0 + s, (40, 130, 64, 255))
    for y in (10, 46, 82, 118):
        c.rect(x0, y0 + y, x0 + s, y0 + y + 4, (24, 86, 40, 255))  # the rolled ribs
    c.rect(x0, y0 + 54, x0 + s, y0 + 74, (20, 30, 24, 255))
    for cx in (x0 + 32, x0 + 96):
        plus(c, cx, y0 + 64, 9, 3, GREEN)


def hazard_tile(c, x0, y0):
    s = TILE
    for y in range(s):
        band = RED if (y // 32) % 2 == 0 else WHITE
        c.rect(x0, y0 + y, x0 + s, y0 + y + 1, band)
    for y in (31, 63, 95):
        c.rect(x0, y0 + y, x0 + s, y0 + y + 1, (120, 20, 16, 255))


def sheet():
    c = Canvas(2 * TILE, 2 * TILE, WOOD)
    crate_tile(c, 0, 0)
    carton_tile(c, TILE, 0)
    drum_tile(c, 0, TILE)
    hazard_tile(c, TILE, TILE)
    return c


def tile_uv(col, row, u=(0.0, 1.0), v=(0.0, 1.0)):
    """The corners (u0 v0, u1 v0, u1 v1, u0 v1) of a part of a tile; rows counted from the top of the
    picture, v up as the textures are kept."""
    side = 2.0 * TILE
    a = lambda k: (col * TILE + MARGIN + k * (TILE - 2 * MARGIN)) / side
    b = lambda k: 1.0 - (row * TILE + MARGIN + (1 - k) * (TILE - 2 * MARGIN)) / side
    return ((a(u[0]), b(v[0])), (a(u[1]), b(v[0])), (a(u[1]), b(v[1])), (a(u[0]), b(v[1])))


CRATE, CARTON, DRUM, HAZARD = (0, 0), (1, 0), (0, 1), (1, 1)


# ---- the meshes -------------------------------------------------------------------------------------

def facing(n):
    """Top brightest, the sides a little less and by turns, the bottom dark: edges read unlit."""
    return {1: 1.0, -1: 0.45}.get(n[1], 0.86 if n[0] else 0.72)


def side_shade(nx, nz):
    return 0.68 + 0.3 * max(0.0, nx * 0.45 + nz * -0.89)


def boxed(m, size, centre, tile):
    box_faces(m, size, lambda n: tile_uv(*tile), facing, centre)


def round_part(m, r0, r1, y0, y1, centre, tile, sides=16, cap=(0.5, 0.5, 0.5, 1)):
    """A drum (r0 = r1) or a cone's body round the vertical through centre (x, z), printed once round
    with the tile, its top closed in the cap's grey."""
    cx, cz = centre
    at = lambda r, y, k: [cx + r * math.sin(2 * math.pi * k / sides), y, cz + r * math.cos(2 * math.pi * k / sides)]
    slope = (r0 - r1) / (y1 - y0)
    for k in range(sides):
        mid = 2 * math.pi * (k + 0.5) / sides
        n = pickup_looks.norm([math.sin(mid), slope, math.cos(mid)])
        s = side_shade(n[0], n[2])
        uv = tile_uv(*tile, u=(k / sides, (k + 1) / sides))
        m.quad(at(r0, y0, k), at(r0, y0, k + 1), at(r1, y1, k + 1), at(r1, y1, k), n, uv, (s, s, s, 1))
        if r1 > 0.02:
            m._face([[cx, y1, cz], at(r1, y1, k), at(r1, y1, k + 1)], [0, 1, 0], tile_uv(*tile)[:3], cap)


def crate():
    m = pickup_looks.MeshBuilder()
    boxed(m, (1.4, 1.4, 1.4), (0, -HALF + 0.7, 0), CRATE)
    return m


def cartons():
    m = pickup_looks.MeshBuilder()
    boxed(m, (0.74, 0.66, 0.72), (-0.36, -HALF + 0.33, 0.02), CARTON)
    boxed(m, (0.7, 0.6, 0.8), (0.38, -HALF + 0.3, -0.04), CARTON)
    boxed(m, (0.8, 0.62, 0.7), (0.02, -HALF + 0.66 + 0.31, 0.0), CARTON)
    return m


def drum():
    m = pickup_looks.MeshBuilder()
    round_part(m, 0.56, 0.56, -HALF, -HALF + 1.3, (0, 0), DRUM, cap=(0.18, 0.5, 0.26, 1))
    return m


def hazard_barrel():
    m = pickup_looks.MeshBuilder()
    round_part(m, 0.56, 0.56, -HALF, -HALF + 1.3, (0, 0), HAZARD, cap=(0.75, 0.12, 0.1, 1))
    return m


def cones():
    m = pickup_looks.MeshBuilder()
    for cx, cz in ((-0.42, -0.3), (0.42, -0.3), (0.0, 0.4)):
        boxed(m, (0.62, 0.06, 0.62), (cx, -HALF + 0.03, cz), HAZARD)
        round_part(m, 0.27, 0.05, -HALF + 0.06, -HALF + 1.05, (cx, cz), HAZARD, sides=12, cap=(0.8, 0.15, 0.1, 1))
    return m


MAKERS = {"SmashCrate": crate, "SmashCartons": cartons, "SmashDrum": drum, "SmashHazardBarrel": hazard_barrel,
          "SmashCones": cones}

# The wrecks' pieces: planks and flaps of a point prop, shards of a hazard barrel.
PIECES = {"DebrisPlank": ((0.9, 0.1, 0.22), CRATE), "DebrisFlap": ((0.5, 0.04, 0.42), CARTON),
          "DebrisShard": ((0.5, 0.36, 0.05), HAZARD)}
WRECKS = {"PointBoxRigidbody": ([0.2, 0.9, 0.3, 1], ["DebrisPlank"] * 5 + ["DebrisFlap"] * 3),
          "AntiBoxRigidbody": ([0.9, 0.2, 0.2, 1], ["DebrisShard"] * 7)}


def piece_mesh(size, tile):
    m = pickup_looks.MeshBuilder()
    boxed(m, size, (0, 0, 0), tile)
    return m


def renderer(mesh):
    return dict(type="MeshRenderer", mesh=MESH + mesh, castShadows=False, receiveShadows=False,
                materials=[MATERIAL])


def wreck(name, colour, pieces):
    """The burst first (the dispatcher scales its speed by the car's), then the pieces, set round the
    prop's middle where they were, each flung outward from there."""
    kids = [dict(name="Burst", components=[dict(type="ParticleSystem", emissionRate=90, startLifetime=1.5,
                                                startSpeed=6, startSize=0.6, startColor=colour,
                                                gravity=[0, -9, 0], maxParticles=60)])]
    for k, piece in enumerate(pieces):
        a = 2 * math.pi * k / len(pieces)
        kids.append(dict(name="Piece%d" % k, position=[round(0.45 * math.sin(a), 2), round(-0.3 + 0.5 * (k % 3) / 2, 2),
                                                          round(0.45 * math.cos(a), 2)],
                         rotation=[0, (k * 47) % 180, (k * 29) % 60], components=[renderer(piece)]))
    return dict(name=name, components=[dict(type="TimedDestroyer", time=1.5),
                                       dict(type="SmashDebris", speed=9, spread=4, floorBelow=HALF, lifetime=1.5)],
                children=kids)


def write_all(root, write, png, mat):
    for name, make in MAKERS.items():
        pickup_looks.write_mesh(root, MESH + name, make())
    for name, (size, tile) in PIECES.items():
        pickup_looks.write_mesh(root, MESH + name, piece_mesh(size, tile))
    s = sheet()
    png(TEXTURE, s.w, s.h, s.rows())
    mat(MATERIAL, "Emissive", [1, 1, 1, 1], _Intensity=1.0, textures={"_MainTex": TEXTURE})
    for name, (colour, pieces) in WRECKS.items():
        write("Misc/" + name, wreck(name, colour, pieces))


def look(tag, number):
    """The prop that stands in a street show's box number `number` of its tag ("pointbox" or
    "antibox"): the kinds by turns, each a little turned so a row of them does not look stamped."""
    kinds = POINT_PROPS if tag == "pointbox" else ANTI_PROPS
    return dict(name="Look", rotation=[0, (number * 37) % 50 - 25, 0],
                components=[renderer(kinds[number % len(kinds)])])
