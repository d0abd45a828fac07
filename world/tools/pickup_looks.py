"""The looks of the world's pickups and effect zones, for make_freeroam_content.py: small meshes
(content/Meshes/Pickups/), their printed textures (content/Freeroam/Pickups/) and one material per kind.
Each look is a few dozen vertices, unlit and shadowless, so a hundred notes cost a hundred tiny draws.
Deterministic: no randomness, the same bytes on every run."""
import json, math, os

# ---------------------------------------------------------------- a tiny canvas
class Canvas:
    def __init__(self, w, h, rgba):
        self.w, self.h = w, h
        self.px = [[tuple(rgba)] * w for _ in range(h)]  # top row first, as PNG stores it

    def put(self, x, y, rgba):
        if 0 <= x < self.w and 0 <= y < self.h:
            if len(rgba) == 4 and rgba[3] < 255:
                a = rgba[3] / 255.0
                o = self.px[y][x]
                rgba = tuple(int(o[k] * (1 - a) + rgba[k] * a) for k in range(3)) + (255,)
            self.px[y][x] = tuple(rgba[:3]) + (255,) if len(rgba) == 3 else tuple(rgba)

    def rect(self, x0, y0, x1, y1, rgba):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, rgba)

    def frame(self, x0, y0, x1, y1, width, rgba):
        self.rect(x0, y0, x1, y0 + width, rgba)
        self.rect(x0, y1 - width, x1, y1, rgba)
        self.rect(x0, y0, x0 + width, y1, rgba)
        self.rect(x1 - width, y0, x1, y1, rgba)

    def ellipse(self, cx, cy, rx, ry, rgba, ring=0):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
                if d <= 1 and (ring == 0 or d >= (1 - ring) ** 2):
                    self.put(x, y, rgba)

    def line(self, x0, y0, x1, y1, width, rgba, dash=0):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for k in range(n + 1):
            if dash and (k // dash) % 2:
                continue
            x, y = x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n
            self.rect(int(x - width / 2), int(y - width / 2), int(x - width / 2) + width,
                      int(y - width / 2) + width, rgba)

    def text(self, s, x, y, scale, rgba):
        """5x7 capitals and digits, top-left at (x, y)."""
        for ch in s:
            rows = GLYPHS[ch]
            for gy, row in enumerate(rows):
                for gx, bit in enumerate(row):
                    if bit == "#":
                        self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, rgba)
            x += 6 * scale

    def rows(self):
        return [bytearray(b"".join(bytes(p) for p in row)) for row in self.px]

GLYPHS = {
    "$": ["..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}

# ---------------------------------------------------------------- textures
def banknote():
    """A green note worth 200: framed, a portrait in an oval, a big "$" and the value in the corners."""
    w, h = 256, 128
    c = Canvas(w, h, (150, 206, 150, 255))
    # Fine engraved waves across the paper.
    for y in range(h):
        for x in range(w):
            if (y + int(4 * math.sin(x / 9.0))) % 7 == 0:
                c.put(x, y, (120, 182, 124, 255))
    dark, mid = (30, 96, 52, 255), (70, 140, 86, 255)
    c.frame(0, 0, w, h, 7, dark)
    c.frame(11, 11, w - 11, h - 11, 2, mid)
    # The portrait: a pale oval with a bust engraved in it (hair, face, eyes, mouth, shoulders).
    cx, cy = 172, 64
    pale, skin = (214, 236, 206, 255), (176, 218, 172, 255)
    c.ellipse(cx, cy, 36, 44, pale)
    inside = lambda x, y: ((x + 0.5 - cx) / 33.0) ** 2 + ((y + 0.5 - cy) / 41.0) ** 2 <= 1
    for y in range(cy + 18, cy + 46):
        for x in range(cx - 40, cx + 40):
            if inside(x, y) and ((x + 0.5 - cx) / 30.0) ** 2 + ((y + 0.5 - cy - 42) / 24.0) ** 2 <= 1:
                c.put(x, y, dark)
    c.rect(cx - 6, cy + 8, cx + 6, cy + 22, dark)   # neck
    c.ellipse(cx, cy - 6, 16, 20, dark)            # hair round the face
    c.ellipse(cx, cy - 1, 12, 15, skin)            # face
    for ex in (cx - 5, cx + 5):
        c.ellipse(ex, cy - 4, 1.8, 1.8, dark)
    c.rect(cx - 4, cy + 7, cx + 4, cy + 8, dark)   # mouth
    c.ellipse(cx, cy, 36, 44, dark, ring=0.08)
    # The value: a big dollar sign and "200".
    c.ellipse(62, 64, 44, 44, (214, 236, 206, 255))
    c.ellipse(62, 64, 44, 44, dark, ring=0.08)
    c.text("$", 42, 36, 8, (20, 70, 36, 255))
    for x, y in ((20, 18), (w - 20 - 34, h - 18 - 14)):
        c.text("200", x, y, 2, dark)
    for x, y in ((w - 20 - 10, 18), (20, h - 18 - 14)):
        c.text("$", x, y, 2, dark)
    return c

def map_sheet():
    """A paper map: fields, a river, roads, a dashed route and a red cross where it leads."""
    w, h = 192, 128
    c = Canvas(w, h, (232, 214, 160, 255))
    for cx, cy, rx, ry in ((40, 30, 30, 18), (150, 96, 34, 22), (120, 24, 20, 12), (30, 104, 22, 14)):
        c.ellipse(cx, cy, rx, ry, (150, 186, 110, 255))
    for x in range(w):
        y = 70 + 16 * math.sin(x / 23.0)
        c.rect(x, int(y) - 3, x + 1, int(y) + 3, (80, 140, 205, 255))
    road = (120, 100, 80, 255)
    c.line(0, 50, w, 40, 3, road)
    c.line(64, 0, 84, h, 3, road)
    c.line(130, 0, 170, h, 2, road)
    c.line(20, 110, 70, 52, 2, (200, 40, 30, 255), dash=4)
    c.line(70, 52, 150, 84, 2, (200, 40, 30, 255), dash=4)
    c.text("X", 143, 74, 3, (205, 30, 25, 255))
    c.frame(0, 0, w, h, 3, (150, 118, 70, 255))
    # The folds: faint creases where the sheet bends (the mesh folds in thirds).
    for k in (1, 2):
        c.rect(w * k // 3 - 1, 0, w * k // 3 + 1, h, (196, 176, 128, 255))
    return c

def boost_arrows():
    """Three bright chevrons on black (drawn additively, so black is clear), pointing up the picture."""
    w, h = 64, 128
    c = Canvas(w, h, (0, 0, 0, 255))
    for k in range(3):
        tip = 10 + k * 40
        for t in range(26):
            glow = 255 - t * 5
            for side in (-1, 1):
                x = 32 + side * t
                y = tip + int(t * 0.9)
                c.rect(x - 3, y, x + 3, y + 10, (int(glow * 0.35), int(glow * 0.8), glow, 255))
    c.frame(0, 0, w, h, 2, (40, 110, 200, 255))
    return c

def zone_ring(symbol):
    """A ground ring with a symbol in it, white on black (tinted and drawn additively by its material)."""
    s = 128
    c = Canvas(s, s, (0, 0, 0, 255))
    c.ellipse(64, 64, 62, 62, (255, 255, 255, 255), ring=0.1)
    c.ellipse(64, 64, 50, 50, (90, 90, 90, 255), ring=0.04)
    if symbol == "plus":
        c.rect(54, 28, 74, 100, (255, 255, 255, 255))
        c.rect(28, 54, 100, 74, (255, 255, 255, 255))
    elif symbol == "x2":
        c.text("X", 24, 43, 6, (255, 255, 255, 255))
        c.text("2", 66, 43, 6, (255, 255, 255, 255))
    elif symbol == "tyre":
        c.ellipse(64, 64, 36, 36, (255, 255, 255, 255), ring=0.35)
    elif symbol == "up":
        for k in range(2):
            for t in range(30):
                for side in (-1, 1):
                    c.rect(64 + side * t - 3, 30 + k * 34 + int(t * 0.8), 64 + side * t + 3,
                           38 + k * 34 + int(t * 0.8), (255, 255, 255, 255))
    elif symbol == "$":
        c.text("$", 46, 36, 8, (255, 255, 255, 255))
    return c

# ---------------------------------------------------------------- meshes
class MeshBuilder:
    def __init__(self):
        self.v, self.n, self.uv, self.col, self.idx = [], [], [], [], []

    def tri(self, a, b, c, uvs=((0, 0), (0, 0), (0, 0)), colour=(1, 1, 1, 1)):
        """A flat triangle; winds it so its normal points away from the mesh's origin line (y axis)."""
        n = cross(sub(b, a), sub(c, a))
        centre = [(a[k] + b[k] + c[k]) / 3 for k in range(3)]
        out = [centre[0], centre[1] * 0.0, centre[2]]
        if dot(n, out) < 0 and (abs(out[0]) + abs(out[2])) > 1e-6:
            b, c, uvs = c, b, (uvs[0], uvs[2], uvs[1])
            n = [-x for x in n]
        self._face([a, b, c], n, uvs, colour)

    def quad(self, a, b, c, d, normal, uvs, colour=(1, 1, 1, 1)):
        """a b c d around the face; wound so the face looks along normal."""
        n = cross(sub(b, a), sub(c, a))
        if dot(n, normal) < 0:
            a, b, c, d = a, d, c, b
            uvs = (uvs[0], uvs[3], uvs[2], uvs[1])
        base = len(self.v)
        for p, t in zip((a, b, c, d), uvs):
            self.v.append(p)
            self.n.append(norm(normal))
            self.uv.append(t)
            self.col.append(colour)
        self.idx += [base, base + 1, base + 2, base, base + 2, base + 3]

    def _face(self, pts, n, uvs, colour):
        base = len(self.v)
        for p, t in zip(pts, uvs):
            self.v.append(p)
            self.n.append(norm(n))
            self.uv.append(t)
            self.col.append(colour)
        self.idx += [base, base + 1, base + 2]

    def json(self):
        flat = lambda rows: [round(x, 4) for r in rows for x in r]
        return dict(generator="mesh", vertices=flat(self.v), normals=flat(self.n), uvs=flat(self.uv),
                    colors=flat(self.col), indices=self.idx)

def sub(a, b):
    return [a[k] - b[k] for k in range(3)]
def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
def dot(a, b):
    return sum(a[k] * b[k] for k in range(3))
def norm(a):
    l = math.sqrt(dot(a, a)) or 1.0
    return [x / l for x in a]

def note_mesh(w=1.8, h=0.9, t=0.04, edge_uv=(0.01, 0.5)):
    """An upright note facing +z and -z, printed on both sides (each reads the right way round)."""
    m = MeshBuilder()
    x, y, z = w / 2, h / 2, t / 2
    # Seen from +z, +x is on the viewer's left, so the print runs from +x to -x there (and back again
    # on the -z side) to read the right way round from both.
    m.quad([x, -y, z], [-x, -y, z], [-x, y, z], [x, y, z], [0, 0, 1], ((0, 0), (1, 0), (1, 1), (0, 1)))
    m.quad([-x, -y, -z], [x, -y, -z], [x, y, -z], [-x, y, -z], [0, 0, -1], ((0, 0), (1, 0), (1, 1), (0, 1)))
    edge = (edge_uv,) * 4  # a border texel: the note's dark frame, a badge's clear black
    for sx in (-1, 1):
        m.quad([sx * x, -y, -z], [sx * x, -y, z], [sx * x, y, z], [sx * x, y, -z], [sx, 0, 0], edge)
    for sy in (-1, 1):
        m.quad([-x, sy * y, -z], [x, sy * y, -z], [x, sy * y, z], [-x, sy * y, z], [0, sy, 0], edge)
    return m

def diamond_mesh(r=0.62, table=0.36, crown=0.26, pavilion=0.72, sides=8):
    """A brilliant-cut stone: flat table, crown facets, pointed pavilion; each facet its own shade."""
    m = MeshBuilder()
    ring = lambda radius, y, k, off=0.0: [radius * math.cos(2 * math.pi * (k + off) / sides), y,
                                          radius * math.sin(2 * math.pi * (k + off) / sides)]
    light = norm([0.4, 0.8, 0.45])
    def shade(n):
        # Facets facing the imagined light are brightest; the rest step down so the cut reads.
        return 0.45 + 0.55 * max(0.0, dot(norm(n), light))
    top = [0, crown, 0]
    for k in range(sides):
        a, b = ring(table, crown, k, 0.5), ring(table, crown, k + 1, 0.5)
        g0, g1 = ring(r, 0, k), ring(r, 0, k + 1)
        # Table: a fan about the centre, facing up.
        m._face([top, b, a], [0, 1, 0], ((0, 0),) * 3, (0.95, 0.98, 1, 1))
        # Crown: a kite per side (a girdle edge up to a table corner) and the star between.
        for tri in ((g0, g1, b), (g0, b, a)):
            n = cross(sub(tri[1], tri[0]), sub(tri[2], tri[0]))
            if dot(n, [tri[0][0], 0, tri[0][2]]) < 0:
                tri = (tri[0], tri[2], tri[1])
                n = [-x for x in n]
            s = shade(n) * (1.0 if k % 2 == 0 else 0.85)
            m._face(list(tri), n, ((0, 0),) * 3, (s, s, s, 1))
        # Pavilion: down to the point.
        tip = [0, -pavilion, 0]
        n = cross(sub(g1, g0), sub(tip, g0))
        tri = (g0, g1, tip)
        if dot(n, [g0[0] + g1[0], 0, g0[2] + g1[2]]) < 0:
            tri = (g0, tip, g1)
            n = [-x for x in n]
        s = 0.35 + 0.4 * (k % 2) + 0.2 * max(0.0, dot(norm(n), light))
        m._face(list(tri), n, ((0, 0),) * 3, (s, s, s, 1))
    return m

def map_mesh(w=1.9, h=1.25, depth=0.16, panels=3):
    """A map sheet folded in thirds like a leaflet, standing; printed on the front, paper behind."""
    m = MeshBuilder()
    xs = [-w / 2 + w * k / panels for k in range(panels + 1)]
    zs = [0 if k % 2 == 0 else depth for k in range(panels + 1)]
    for k in range(panels):
        x0, x1, z0, z1 = xs[k], xs[k + 1], zs[k], zs[k + 1]
        u0, u1 = k / panels, (k + 1) / panels
        fn = norm([-(z1 - z0), 0, x1 - x0])  # towards +z for the front
        # Panels turned away from the light are a shade darker, so the folds read on an unlit sheet.
        shade = 1.0 if k % 2 == 0 else 0.8
        # The print runs from +x to -x on the +z side (as the note's does) and the other way behind.
        m.quad([x0, -h / 2, z0], [x1, -h / 2, z1], [x1, h / 2, z1], [x0, h / 2, z0], [fn[0], 0, fn[2]],
               ((1 - u0, 0), (1 - u1, 0), (1 - u1, 1), (1 - u0, 1)), (shade, shade, shade, 1))
        m.quad([x1, -h / 2, z1], [x0, -h / 2, z0], [x0, h / 2, z0], [x1, h / 2, z1], [-fn[0], 0, -fn[2]],
               ((u1, 0), (u0, 0), (u0, 1), (u1, 1)), (0.8, 0.76, 0.7, 1))
    return m

def ground_quad(w, l):
    """A flat picture on the ground, the picture's top towards +z (forwards)."""
    m = MeshBuilder()
    x, z = w / 2, l / 2
    m.quad([-x, 0, -z], [x, 0, -z], [x, 0, z], [-x, 0, z], [0, 1, 0], ((0, 0), (1, 0), (1, 1), (0, 1)))
    return m

def plus_mesh(size=1.2, bar=0.38, t=0.3):
    """A chunky plus sign standing upright: the repair pickup."""
    m = MeshBuilder()
    def slab(sx, sy):
        x, y, z = sx / 2, sy / 2, t / 2
        faces = [([-x, -y, z], [x, -y, z], [x, y, z], [-x, y, z], [0, 0, 1], 1.0),
                 ([x, -y, -z], [-x, -y, -z], [-x, y, -z], [x, y, -z], [0, 0, -1], 1.0),
                 ([x, -y, -z], [x, -y, z], [x, y, z], [x, y, -z], [1, 0, 0], 0.7),
                 ([-x, -y, z], [-x, -y, -z], [-x, y, -z], [-x, y, z], [-1, 0, 0], 0.7),
                 ([-x, y, -z], [x, y, -z], [x, y, z], [-x, y, z], [0, 1, 0], 0.85),
                 ([-x, -y, z], [x, -y, z], [x, -y, -z], [-x, -y, -z], [0, -1, 0], 0.55)]
        for a, b, c, d, n, s in faces:
            m.quad(a, b, c, d, n, ((0, 0),) * 4, (s, s, s, 1))
    slab(size, bar)
    slab(bar, size)
    return m

def tyre_mesh(r=0.7, hub=0.42, width=0.42, sides=18):
    """A tyre standing on its tread (axle along x): dark rubber round a bright rim."""
    m = MeshBuilder()
    hx = width / 2
    at = lambda radius, x, k: [x, radius * math.cos(2 * math.pi * k / sides), radius * math.sin(2 * math.pi * k / sides)]
    rubber, wall, rim = (0.3, 0.3, 0.32, 1), (0.22, 0.22, 0.24, 1), (0.9, 0.9, 0.95, 1)
    for k in range(sides):
        a0, a1 = at(r, -hx, k), at(r, -hx, k + 1)
        b0, b1 = at(r, hx, k), at(r, hx, k + 1)
        mid = [0, math.cos(2 * math.pi * (k + 0.5) / sides), math.sin(2 * math.pi * (k + 0.5) / sides)]
        groove = rubber if k % 2 else (0.2, 0.2, 0.22, 1)
        m.quad(a0, b0, b1, a1, mid, ((0, 0),) * 4, groove)
        for side in (-1, 1):
            x = side * hx
            o0, o1, i0, i1 = at(r, x, k), at(r, x, k + 1), at(hub, x, k), at(hub, x, k + 1)
            m.quad(o0, o1, i1, i0, [side, 0, 0], ((0, 0),) * 4, wall)
            m._face([[x, 0, 0], i0, i1] if side < 0 else [[x, 0, 0], i1, i0], [side, 0, 0], ((0, 0),) * 3,
                    rim if k % 3 else (0.55, 0.55, 0.6, 1))
    return m

def write_mesh(root, path, builder):
    full = os.path.join(root, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(builder.json(), f, separators=(",", ":"))
        f.write("\n")

# ---------------------------------------------------------------- what the generator uses
MESH = "Meshes/Pickups/"
TEX = "Freeroam/Pickups/"
MAT = "Freeroam/Materials/"

def write_all(root, write, png, mat):
    """Writes the meshes, the textures, the materials and the sparkles. write(path, data),
    png(path, w, h, rows) and mat(path, shader, colour, **fields) are the generator's writers."""
    for name, builder in (("CashNote", note_mesh()), ("Diamond", diamond_mesh()), ("MapPiece", map_mesh()),
                          ("Plus", plus_mesh()), ("Badge", note_mesh(1.6, 1.6, 0.02, (0.0, 0.0))),
                          ("Tyre", tyre_mesh()),
                          ("BoostArrows", ground_quad(6, 8)),
                          ("ZoneRing", ground_quad(4.5, 4.5)), ("BigZoneRing", ground_quad(12, 12))):
        write_mesh(root, MESH + name, builder)
    for name, canvas in (("CashNote", banknote()), ("MapPiece", map_sheet()), ("BoostArrows", boost_arrows()),
                         ("RingPlus", zone_ring("plus")), ("RingX2", zone_ring("x2")), ("RingTyre", zone_ring("tyre")),
                         ("RingUp", zone_ring("up")), ("RingCash", zone_ring("$"))):
        png(TEX + name, canvas.w, canvas.h, canvas.rows())
    tex = lambda name: {"_MainTex": TEX + name}
    mat(MAT + "Cash", "Emissive", [1, 1, 1, 1], _Intensity=1.25, textures=tex("CashNote"))
    mat(MAT + "Diamond", "Emissive", [0.55, 0.9, 1, 1], _Intensity=1.9)
    mat(MAT + "MapPiece", "Emissive", [1, 1, 1, 1], _Intensity=1.15, textures=tex("MapPiece"))
    mat(MAT + "Boost", "Additive", [1, 1, 1, 1], _Intensity=1.6, textures=tex("BoostArrows"))
    for name, colour, ring in (("Repair", [0.25, 1, 0.35, 1], "RingPlus"), ("DoubleScore", [1, 0.3, 1, 1], "RingX2"),
                               ("Tire", [0.9, 0.9, 0.95, 1], "RingTyre"), ("NoGravity", [0.4, 0.6, 1, 1], "RingUp"),
                               ("BonusCash", [0.35, 1, 0.45, 1], "RingCash")):
        # The zones' big rings lie far off in the dark and get more glow than the pickups' small ones.
        big = name in ("NoGravity", "BonusCash")
        mat(MAT + name + "Ring", "Additive", colour, _Intensity=1.9 if big else 1.3, textures=tex(ring))

    # What a taken pickup leaves for a moment: a burst of sparks thrown up and a flash of its colour.
    for name, colour in (("CashSparkle", [0.45, 1, 0.5, 1]), ("DiamondSparkle", [0.55, 0.9, 1, 1]),
                         ("MapSparkle", [1, 0.85, 0.45, 1])):
        write("Misc/" + name, dict(name=name, components=[
            dict(type="Light", lightType="Point", color=colour, intensity=5, range=9),
            dict(type="PickupSparkle", burst=30, lifetime=0.7)], children=[dict(
                name="Sparks", rotation=[-90, 0, 0], components=[dict(
                    type="ParticleSystem", playOnAwake=False, emissionRate=0, startLifetime=0.65, startSpeed=6,
                    startSize=0.22, endSize=0.04, startColor=colour, gravity=[0, -7, 0], spread=1.6,
                    maxParticles=40)])]))

def look(mesh, material, y=0.0, name="Look"):
    """The spinning child of a pickup: one mesh, one shared material, no shadow."""
    return dict(name=name, position=[0, y, 0], components=[dict(
        type="MeshRenderer", mesh=MESH + mesh, castShadows=False, receiveShadows=False,
        materials=[MAT + material])])

def ring(material, y, big=False, name="Marking"):
    """A marking on the ground under a zone or effect pickup."""
    return look("BigZoneRing" if big else "ZoneRing", material + "Ring", y, name)
