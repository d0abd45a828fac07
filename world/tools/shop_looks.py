"""The shops as players see them: a square badge (the challenges' are round) with the shop's pictogram,
for the minimap, the pause map and the sign that floats over the shop's entrance. Deterministic: plain
arithmetic, no randomness."""
import math

import challenge_kinds

# Shop (the scene it opens), title, description, colour (0-255).
SHOPS = [("CarShop", "CAR SHOP", "Buy a new car here.", (90, 235, 120)),
         ("TuningShop", "TUNING SHOP", "Better car parts here.", (200, 235, 70))]


def glyph(shop, px, py):
    """Signed distance to the shop's pictogram on a 64 x 64 badge (< 0 inside, y down), and whether
    that part is drawn dark."""
    box, seg = challenge_kinds._box, challenge_kinds._seg
    if shop == "CarShop":  # a car from the side
        body = box(px, py, 11, 29, 53, 40) - 1.5
        cabin = box(px, py, 21, 20, 41, 30) - 2.5
        d = min(body, cabin)
        for wx in (21, 43):
            r = math.hypot(px - wx, py - 41)
            if r < 6.5:
                return r - 6.5, r > 2.2
        return d, 22 <= px <= 40 and 23 <= py <= 28
    # a spanner
    handle = seg(px, py, 19, 45, 37, 27) - 3.4
    head = abs(math.hypot(px - 41, py - 23) - 6) - 3
    jaw = box(px, py, 39, 10, 52, 22)  # the open end
    return min(handle, max(head, -jaw)), False


def badge(shop, colour, size=64, base=(15, 18, 26)):
    """A rounded dark square ringed in colour with the shop's pictogram: size x size RGBA rows, top row
    first, transparent outside the square."""
    k = size / 64.0
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            px, py = (x + 0.5) / k, (y + 0.5) / k
            edge = challenge_kinds._box(px, py, 6, 6, 58, 58) - 4  # < 0 inside the square
            inside = max(0.0, min(1.0, 0.5 - edge * k))
            ring = max(0.0, min(1.0, (2.5 - abs(edge + 2.5)) * k))
            g, dark = glyph(shop, px, py)
            cover = max(0.0, min(1.0, 0.5 - g * k))
            col = [base[i] * (1 - ring) + colour[i] * ring for i in range(3)]
            ink = (20, 22, 30) if dark else colour
            col = [col[i] * (1 - cover) + ink[i] * cover for i in range(3)]
            row += bytes((int(round(col[0])), int(round(col[1])), int(round(col[2])), int(round(245 * inside))))
        rows.append(row)
    return rows


# ---- the shop's front on the street ------------------------------------------------------------------
# The ground floor of the shop's building made its showroom: a lit glass front with the cars inside,
# pillars, a fascia carrying the shop's sign (its badge and its title) and a canopy whose lit underside
# and lamp light the entrance below. One mesh and one print per shop, so a front is one draw; self-lit
# with its faces shaded by facing, as the props are, so it reads from the road at night.
FRONT_W, GLASS_H, FASCIA_H, CANOPY_OUT = 28.0, 5.2, 2.4, 3.2
SHEET_W, SHEET_H = 512, 256


def front_sheet(shop, title, colour):
    """The front's print: the showroom through the glass (the top half), the sign band, and four
    plain tiles (facade, canopy light, frame, the shop's colour)."""
    from look_canvas import Canvas
    c = Canvas(SHEET_W, SHEET_H, (40, 42, 48, 255))
    # The showroom: a warm lit back wall over a pale floor, ceiling lamps, cars on show.
    for y in range(128):
        t = y / 127.0
        wall = tuple(int(v) for v in (236 - 40 * t, 226 - 44 * t, 206 - 50 * t)) + (255,)
        c.rect(0, y, SHEET_W, y + 1, wall)
    c.rect(0, 96, SHEET_W, 128, (214, 210, 204, 255))
    c.rect(0, 0, SHEET_W, 10, (120, 118, 116, 255))
    for x in range(16, SHEET_W, 40):
        c.rect(x, 10, x + 22, 14, (255, 252, 236, 255))
    dark = (24, 26, 32, 255)
    for k, cx in enumerate((96, 256, 416)):
        body = [colour, (220, 222, 228), (40, 44, 60)][k % 3]
        body = tuple(body) + (255,)
        c.rect(cx - 62, 78, cx + 62, 100, body)
        c.rect(cx - 36, 62, cx + 30, 80, body)
        c.rect(cx - 30, 66, cx + 24, 78, (70, 90, 110, 255))  # its windows
        for wx in (cx - 38, cx + 38):
            c.ellipse(wx, 100, 11, 11, dark)
            c.ellipse(wx, 100, 5, 5, (170, 172, 180, 255))
        c.ellipse(cx, 110, 80, 6, (176, 172, 166, 255))  # its shadow on the floor
    # The glazing bars.
    for x in range(0, SHEET_W + 1, 64):
        c.rect(max(0, x - 3), 0, x + 3, 128, (30, 32, 38, 255))
    c.rect(0, 0, SHEET_W, 3, (30, 32, 38, 255))
    c.rect(0, 125, SHEET_W, 128, (30, 32, 38, 255))
    # The sign band: the badge, then the title in the shop's colour, lit.
    c.rect(0, 128, SHEET_W, 192, (16, 18, 24, 255))
    c.rect(0, 128, SHEET_W, 131, tuple(colour) + (255,))
    c.rect(0, 189, SHEET_W, 192, tuple(colour) + (255,))
    c.paste(20, 132, badge(shop, colour, size=56))
    scale = 6
    width = Canvas.text_width(title, scale)
    x0 = 90 + (SHEET_W - 100 - width) // 2
    c.text(title, x0 + 2, 140 + 2, scale, (0, 0, 0, 255))
    c.text(title, x0, 140, scale, tuple(min(255, int(v * 1.1) + 30) for v in colour) + (255,))
    # The plain tiles.
    c.rect(0, 192, 128, 256, (72, 76, 86, 255))
    c.rect(128, 192, 256, 256, (255, 246, 222, 255))
    c.rect(256, 192, 384, 256, (34, 36, 42, 255))
    c.rect(384, 192, 512, 256, tuple(colour) + (255,))
    return c


def _uv(x0, y0, x1, y1):
    """Corners of a pixel rect of the front's print (y down), v up as textures are kept."""
    u = lambda x: x / float(SHEET_W)
    v = lambda y: 1.0 - y / float(SHEET_H)
    return ((u(x0), v(y1)), (u(x1), v(y1)), (u(x1), v(y0)), (u(x0), v(y0)))


GLASS, SIGN = _uv(0, 2, 512, 126), _uv(0, 128, 512, 192)
FACADE, LIGHT, FRAME, COLOUR = _uv(8, 200, 120, 248), _uv(136, 200, 248, 248), _uv(264, 200, 376, 248), \
    _uv(392, 200, 504, 248)


def front_mesh(width=FRONT_W):
    """The front in the shop's axes: x across, y up from the pavement, the building's face at z = 0 and
    the street towards -z."""
    import pickup_looks
    from look_canvas import box_faces
    m = pickup_looks.MeshBuilder()
    shade = lambda n: {1: 0.9, -1: 1.0}.get(n[1], 0.82 if n[0] else 1.0)
    hw = width / 2

    def block(size, centre, front, rest=FACADE, bottom=None):
        def uv(n):
            if n[2] < 0:
                return front
            if n[1] < 0 and bottom:
                return bottom
            return rest
        box_faces(m, size, uv, shade, centre)

    # The glass (the front face of a thin slab just proud of the building).
    block((width - 1.6, GLASS_H - 0.3, 0.06), (0, 0.3 + (GLASS_H - 0.3) / 2, -0.04), GLASS, FRAME)
    block((width - 1.6, 0.3, 0.2), (0, 0.15, -0.1), FRAME, FRAME)  # the sill
    for x in (-hw + 0.4, hw - 0.4):
        block((0.8, GLASS_H, 0.3), (x, GLASS_H / 2, -0.15), FACADE)  # the pillars
    block((width, FASCIA_H, 0.7), (0, GLASS_H + FASCIA_H / 2, -0.35), SIGN)
    # The canopy: its underside lit, a line of the shop's colour along its edge.
    block((width - 2, 0.22, CANOPY_OUT), (0, GLASS_H - 0.11, -0.7 - CANOPY_OUT / 2), FACADE, FACADE, LIGHT)
    block((width - 2, 0.08, 0.06), (0, GLASS_H - 0.04, -0.7 - CANOPY_OUT - 0.03), COLOUR, COLOUR)
    return m


def front(shop, ground_y, face_z):
    """The front's object in its entrance's axes: on the pavement at ground_y with the building's face
    at face_z, its lamp under the canopy."""
    return dict(name=shop + "Front", position=[0, ground_y, face_z], components=[dict(
        type="MeshRenderer", mesh="Meshes/Shops/" + shop + "Front", castShadows=False, receiveShadows=False,
        materials=["Misc/Materials/" + shop + "Front"])], children=[dict(
            name="EntranceLamp", position=[0, GLASS_H - 0.6, -2.6], components=[dict(
                type="Light", lightType="Point", color=[1, 0.9, 0.75, 1], intensity=2.4, range=16)])])


def write_fronts(root, png, mat, widths):
    """Each shop's front mesh, print and material; widths: the front's width by shop."""
    import pickup_looks
    for shop, title, _, colour in SHOPS:
        pickup_looks.write_mesh(root, "Meshes/Shops/" + shop + "Front", front_mesh(widths[shop]))
        s = front_sheet(shop, title, colour)
        png("Misc/Textures/" + shop + "Front", s.w, s.h, s.rows())
        mat("Misc/Materials/" + shop + "Front", "Emissive", [1, 1, 1, 1], _Intensity=1.0,
            textures={"_MainTex": "Misc/Textures/" + shop + "Front"})


def entrance_marking(shop, size, ground_y, face_z):
    """Where to stop: a thin lit outline of the entrance volume on the pavement in the shop's colour,
    cut at the building's face."""
    w, t = size[0] - 0.6, 0.22
    z0, z1 = -size[2] / 2 + 0.3, min(size[2] / 2 - 0.3, face_z - 0.4)
    d, mid = z1 - z0, (z0 + z1) / 2
    r = lambda v: round(v, 3)
    parts = [dict(mesh=dict(generator="box", size=[w, 0.04, t]), position=[0, 0, r(z)]) for z in (z0, z1)] + \
            [dict(mesh=dict(generator="box", size=[t, 0.04, r(d)]), position=[x, 0, r(mid)]) for x in (-w / 2, w / 2)]
    return dict(name="Look", position=[0, ground_y + 0.04, 0], components=[dict(
        type="MeshRenderer", mesh=dict(generator="compound", parts=parts), castShadows=False,
        receiveShadows=False, materials=["Freeroam/Materials/" + shop + "Entrance"])])


def colour01(shop):
    return [round(c / 255.0, 3) for c in dict((s, c) for s, _, _, c in SHOPS)[shop]] + [1]
