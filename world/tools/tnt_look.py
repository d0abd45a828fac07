"""The TNT charges' look, for make_freeroam_content.py: a wooden crate (content/Meshes/Props/TntCrate, a
1 m box printed on every face) with a red band lettered "TNT" between black and yellow hazard stripes
(content/Freeroam/Props/TntCrate.png). Self-lit like the pickups, so it reads at night; its faces are
shaded by their facing so the box shows its edges. Deterministic: no randomness."""
import pickup_looks
from look_canvas import Canvas, box_faces

TEXTURE = "Freeroam/Props/TntCrate"
MESH = "Meshes/Props/TntCrate"
MATERIAL = "Freeroam/Materials/Tnt"


def crate_face():
    s = 128
    wood, grain, seam = (150, 96, 52, 255), (128, 80, 42, 255), (72, 44, 24, 255)
    c = Canvas(s, s, wood)
    # Planks across the face, with grain lines and dark seams between them.
    for y in range(s):
        for x in range(s):
            if (x * 3 + (y // 32) * 17 + int(3 * ((y * 7) % 11) / 11)) % 23 == 0:
                c.put(x, y, grain)
    for y in (31, 32, 63, 64, 95, 96):
        c.rect(0, y, s, y + 1, seam)
    # Hazard stripes above and below the band: black and yellow at 45 degrees.
    for y0 in (16, 92):
        for y in range(y0, y0 + 20):
            for x in range(s):
                c.put(x, y, (238, 190, 30, 255) if ((x + y) // 8) % 2 else (24, 22, 20, 255))
    # The red band and its lettering.
    c.rect(0, 38, s, 90, (196, 30, 24, 255))
    c.rect(0, 38, s, 40, (120, 14, 10, 255))
    c.rect(0, 88, s, 90, (120, 14, 10, 255))
    scale = 6
    c.text("TNT", (s - Canvas.text_width("TNT", scale)) // 2 + 2, 45 + 2, scale, (90, 10, 8, 255))  # shadow
    c.text("TNT", (s - Canvas.text_width("TNT", scale)) // 2, 45, scale, (255, 236, 200, 255))
    # The crate's frame: darker boards round the edge.
    c.frame(0, 0, s, s, 7, (104, 62, 32, 255))
    c.frame(0, 0, s, s, 2, seam)
    return c


def crate_mesh():
    m = pickup_looks.MeshBuilder()
    full = ((0, 0), (1, 0), (1, 1), (0, 1))
    # Top brightest, the sides a little less and by turns, so the box's edges read without lights.
    shade = lambda n: {1: 1.0, -1: 0.5}.get(n[1], 0.86 if n[0] else 0.74)
    box_faces(m, (1, 1, 1), lambda n: full, shade)
    return m


def write_all(root, png, mat):
    pickup_looks.write_mesh(root, MESH, crate_mesh())
    face = crate_face()
    png(TEXTURE, face.w, face.h, face.rows())
    mat(MATERIAL, "Emissive", [1, 1, 1, 1], _Intensity=1.1, textures={"_MainTex": TEXTURE})


def look(size):
    """The charge's crate, size metres a side, without a shadow."""
    return dict(name="Look", scale=[size, size, size], components=[dict(
        type="MeshRenderer", mesh=MESH, castShadows=False, receiveShadows=False, materials=[MATERIAL])])
