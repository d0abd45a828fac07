"""The challenge starters' looks, for make_events.py: what tells a time trial from a drift contest from
the road at night, each kind in its map colour (world/tools/challenge_kinds.py).

- A starter on the road: a glowing ring on the ground with light rising from it (one additive mesh,
  content/Meshes/Events/StarterGlow), a marker post at the road side with a sign printed with the
  kind's badge and title (Meshes/Events/MarkerPost, one self-lit draw), and the kind's badge turned to
  the camera above the ring (Events/Icons/ + kind).
- A speed camera: a band of light across the road with a low curtain rising from it (StarterGate,
  scaled to the road's width), a camera on a post at the road side, and its badge above the road.

Three draws a starter, all unlit and shadowless; none has a collider, so the starters' triggers stay
what they were. Deterministic: no randomness, the same bytes on every run."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import challenge_kinds  # noqa: E402
import pickup_looks  # noqa: E402
from look_canvas import Canvas, box_faces, write_png  # noqa: E402

MESH = "Meshes/Events/"
MAT = "Events/Materials/"
TEX = "Events/Textures/"
RING_RADIUS = 4.6      # the trigger is 10 m square: the ring sits just inside it
BEAM_HEIGHT = 7.0
ICON_HEIGHT = 6.5      # the badge's centre over the ring
POST_AHEAD = 13.0      # the post stands this far along the road, past a crossing's kerb
SIGN_W, SIGN_H = 2.6, 1.3
SIGN_PX = (256, 128)
# A texel of the sign's dark ground and one of its coloured border, for the parts of the post that
# are not the print (their UVs never change across a face, so they read exactly that texel).
DARK_UV = (24.5 / 256, 1 - 40.5 / 128)
BORDER_UV = (2.5 / 256, 0.5)


# ---------------------------------------------------------------- meshes
def _strip(m, ring_a, ring_b, normal_of):
    """Quads between two rows of (point, alpha), both sides drawn when normal_of gives two normals."""
    for k in range(len(ring_a) - 1):
        (a0, al0), (a1, al1) = ring_a[k], ring_a[k + 1]
        (b0, bl0), (b1, bl1) = ring_b[k], ring_b[k + 1]
        for n in normal_of(k):
            base = len(m.v)
            pts = [a0, a1, b1, b0]
            alphas = [al0, al1, bl1, bl0]
            normal = pickup_looks.norm(n)
            if pickup_looks.dot(pickup_looks.cross(pickup_looks.sub(pts[1], pts[0]),
                                                   pickup_looks.sub(pts[2], pts[0])), normal) < 0:
                pts, alphas = [pts[0], pts[3], pts[2], pts[1]], [alphas[0], alphas[3], alphas[2], alphas[1]]
            for p, al in zip(pts, alphas):
                m.v.append([round(c, 4) for c in p])
                m.n.append(normal)
                m.uv.append((0, 0))
                m.col.append((1, 1, 1, round(al, 3)))
            m.idx += [base, base + 1, base + 2, base, base + 2, base + 3]


def glow_mesh(sides=40):
    """The ring on the ground (soft both edges, a faint fill inside) and the light rising from it."""
    m = pickup_looks.MeshBuilder()
    y = 0.06
    circle = lambda r, h, a: [([r * math.sin(2 * math.pi * k / sides), h, r * math.cos(2 * math.pi * k / sides)], a)
                              for k in range(sides + 1)]
    up = lambda k: [[0, 1, 0]]
    r = RING_RADIUS
    _strip(m, circle(0.0, y, 0.05), circle(r - 0.5, y, 0.2), up)
    _strip(m, circle(r - 0.5, y, 0.2), circle(r, y, 1.0), up)
    _strip(m, circle(r, y, 1.0), circle(r + 0.45, y, 0.0), up)
    # The beam: brightest at the ground, gone by its top; drawn inside and out so both walls glow.
    out = lambda k: [[math.sin(2 * math.pi * (k + 0.5) / sides), 0, math.cos(2 * math.pi * (k + 0.5) / sides)]]
    both = lambda k: out(k) + [[-c for c in out(k)[0]]]
    _strip(m, circle(r, y, 0.45), circle(r, 1.2, 0.24), both)
    _strip(m, circle(r, 1.2, 0.24), circle(r, BEAM_HEIGHT, 0.0), both)
    return m


def gate_mesh():
    """A speed camera's line: a band across the road 1 m wide before scaling (x from -0.5 to 0.5),
    soft along the road, and a low curtain of light rising from it."""
    m = pickup_looks.MeshBuilder()
    y = 0.06
    row = lambda z, h, a: [([-0.5, h, z], a), ([0.0, h, z], a), ([0.5, h, z], a)]
    up = lambda k: [[0, 1, 0]]
    _strip(m, row(-0.7, y, 0.0), row(0.0, y, 1.0), up)
    _strip(m, row(0.0, y, 1.0), row(0.7, y, 0.0), up)
    both = lambda k: [[0, 0, -1], [0, 0, 1]]
    _strip(m, row(0.0, y, 0.4), row(0.0, 1.0, 0.2), both)
    _strip(m, row(0.0, 1.0, 0.2), row(0.0, 3.0, 0.0), both)
    return m


def _sign(m, centre):
    """The sign: printed on both faces, each the right way round for whoever faces it."""
    cx, cy, cz = centre
    x, y, z = SIGN_W / 2, SIGN_H / 2, 0.05
    full = ((0, 0), (1, 0), (1, 1), (0, 1))
    dark = (DARK_UV,) * 4
    m.quad([cx - x, cy - y, cz - z], [cx + x, cy - y, cz - z], [cx + x, cy + y, cz - z], [cx - x, cy + y, cz - z],
           [0, 0, -1], full)
    m.quad([cx + x, cy - y, cz + z], [cx - x, cy - y, cz + z], [cx - x, cy + y, cz + z], [cx + x, cy + y, cz + z],
           [0, 0, 1], full)
    box_faces(m, (SIGN_W, SIGN_H, 0.1), lambda n: dark if not n[2] else ((0, 0),) * 4, centre=centre,
              shade_of=lambda n: 0.0 if n[2] else 1.0)


def _pole(m, height):
    box_faces(m, (0.18, height, 0.18), lambda n: (DARK_UV,) * 4, lambda n: 1.0 if n[0] else 0.8,
              centre=(0, height / 2, 0))
    box_faces(m, (0.5, 0.12, 0.5), lambda n: (DARK_UV,) * 4, lambda n: 0.7, centre=(0, 0.06, 0))
    # A band of the kind's colour round the pole at a bumper's height, seen in the headlights' spill.
    box_faces(m, (0.2, 0.35, 0.2), lambda n: (BORDER_UV,) * 4, lambda n: 1.0, centre=(0, 1.0, 0))


def _drop_hidden(m):
    """Leaves out the faces box_faces shaded 0 (a sign's printed faces, drawn by _sign instead)."""
    keep = pickup_looks.MeshBuilder()
    for q in range(0, len(m.idx), 6):
        quad = m.idx[q:q + 6]
        if all(m.col[i][0] == 0.0 for i in quad):
            continue
        base = len(keep.v)
        remap = {}
        for i in quad:
            if i not in remap:
                remap[i] = base + len(remap)
                keep.v.append(m.v[i]), keep.n.append(m.n[i]), keep.uv.append(m.uv[i]), keep.col.append(m.col[i])
        keep.idx += [remap[i] for i in quad]
    return keep


def marker_post_mesh():
    """A post at the road's right-hand side, its sign leaning out over the kerb towards the road."""
    m = pickup_looks.MeshBuilder()
    _pole(m, 4.6)
    _sign(m, (-0.95, 3.95, 0))
    return _drop_hidden(m)


def camera_post_mesh():
    """A speed camera: a post with the camera on an arm at its top looking down the road at the
    oncoming cars, its lens lit in the kind's colour, and the sign below it."""
    m = pickup_looks.MeshBuilder()
    _pole(m, 5.8)
    dark = lambda n: (DARK_UV,) * 4
    shade = lambda n: 1.0 if n[1] > 0 else (0.85 if n[2] else 0.7)
    box_faces(m, (1.2, 0.14, 0.14), dark, shade, centre=(-0.5, 5.6, 0))
    box_faces(m, (0.5, 0.45, 0.95), dark, shade, centre=(-1.0, 5.3, 0))
    box_faces(m, (0.3, 0.3, 0.04), lambda n: (BORDER_UV,) * 4, lambda n: 1.0, centre=(-1.0, 5.3, -0.49))
    _sign(m, (-0.95, 3.6, 0))
    return _drop_hidden(m)


# ---------------------------------------------------------------- prints
def sign_print(kind):
    """The sign's face: the kind's badge above its title, framed in its colour, on the night's dark."""
    w, h = SIGN_PX
    colour = challenge_kinds.COLOURS[kind]
    c = Canvas(w, h, (16, 18, 26, 255))
    c.frame(0, 0, w, h, 6, colour + (255,))
    c.paste((w - 72) // 2, 8, challenge_kinds.badge(kind, colour, 72))
    title = challenge_kinds.TITLES[kind]
    scale = 4 if Canvas.text_width(title, 4) <= w - 20 else 3
    tx = (w - Canvas.text_width(title, scale)) // 2
    c.text(title, tx, 88 + (4 - scale) * 4, scale, (255, 255, 255, 255))
    return c


def icon_rows(kind):
    return challenge_kinds.badge(kind, challenge_kinds.COLOURS[kind], 128)


# ---------------------------------------------------------------- what make_events.py uses
def write_all(root, write):
    """Writes the meshes, prints, materials and icon templates. write(path, data) is the generator's
    JSON writer."""
    for name, builder in (("StarterGlow", glow_mesh()), ("StarterGate", gate_mesh()),
                          ("MarkerPost", marker_post_mesh()), ("CameraPost", camera_post_mesh())):
        pickup_looks.write_mesh(root, MESH + name, builder)
    for kind, _, _ in challenge_kinds.KINDS:
        sign = sign_print(kind)
        write_png(root, TEX + "Sign" + kind, sign.w, sign.h, sign.rows())
        write_png(root, TEX + "Icon" + kind, 128, 128, icon_rows(kind))
        colour = challenge_kinds.colour01(kind)
        write(MAT + "Glow" + kind, {"shader": "Additive", "colors": {"_Color": colour}, "floats": {"_Intensity": 1.0}})
        write(MAT + "Sign" + kind, {"shader": "Emissive", "colors": {"_Color": [1, 1, 1, 1]},
                                    "textures": {"_MainTex": TEX + "Sign" + kind}, "floats": {"_Intensity": 1.0}})
        # Nothing here is pushed past the kind's own colour (the beam's two walls add up to just under
        # it), so a parkour's orange never burns to a speed camera's yellow. The badge is round: blended over the night, not a square.
        write(MAT + "Icon" + kind, {"shader": "Emissive", "renderQueue": 3000, "colors": {"_Color": [1, 1, 1, 1]},
                                    "textures": {"_MainTex": TEX + "Icon" + kind}, "floats": {"_Intensity": 1.0}})
        write("Events/Icons/" + kind, {"name": kind + "Icon", "components": [
            {"type": "EventIconRotator"}, icon_renderer(kind)]})


def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "castShadows": False, "receiveShadows": False,
            "materials": [material]}


def icon_renderer(kind):
    return renderer({"generator": "quad", "size": [2.6, 2.6]}, MAT + "Icon" + kind)


def glow(kind):
    return {"name": "Glow", "components": [renderer(MESH + "StarterGlow", MAT + "Glow" + kind)]}


def gate(kind, width):
    return {"name": "Glow", "scale": [round(width, 2), 1, 1],
            "components": [renderer(MESH + "StarterGate", MAT + "Glow" + kind)]}


def post(kind, at, camera=False):
    return {"name": "Post", "position": at,
            "components": [renderer(MESH + ("CameraPost" if camera else "MarkerPost"), MAT + "Sign" + kind)]}
