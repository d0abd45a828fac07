"""What the courses are built of, for make_events.py: the parkour's ramps, kickers, decks (landing decks
marked), their lit edges, rails and the beams they stand on, and the floodlights over them; and the
checkpoint gate every course's marker is. A piece is drawn as its colliders are: every solid part that a
car can touch has a box collider of the same size, and the strips and marks that only show lie within a
few centimetres of a surface. Deterministic: plain arithmetic, no randomness."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import challenge_kinds  # noqa: E402
from look_canvas import Canvas, write_png  # noqa: E402

MAT = "Events/Materials/"
TEX = "Events/Textures/"
EDGE = 0.25      # m: the lit strip along each side of a deck or ramp
RAIL_H = 0.5     # m: the guard walls along a deck's sides, above its top
BEAM = 0.45      # m: the square beams a deck stands on


def r(v):
    return round(v, 3)


def renderer(mesh, material):
    return dict(type="MeshRenderer", mesh=mesh, castShadows=False, materials=[MAT + material])


def compound(parts):
    return dict(generator="compound", parts=[dict(mesh=dict(generator="box", size=[r(v) for v in s]),
                                                  position=[r(v) for v in p]) for s, p in parts])


def solid(name, size, position, material):
    """A part a car can touch: a box drawn and collided the same."""
    return dict(name=name, position=[r(v) for v in position], components=[
        dict(type="BoxCollider", size=[r(v) for v in size]),
        renderer(dict(generator="box", size=[r(v) for v in size]), material)])


def edges(width, thickness, length):
    """The two lit strips along the top edges and the bands down the slab's sides, in the slab's axes."""
    hw, top = width / 2, thickness / 2
    parts = []
    for side in (-1, 1):
        parts.append(((EDGE, 0.03, length), (side * (hw - EDGE / 2), top + 0.015, 0)))
        parts.append(((0.03, thickness * 0.7, length), (side * (hw + 0.015), 0, 0)))
    parts.append(((width, 0.03, EDGE), (0, top + 0.015, -length / 2 + EDGE / 2)))  # the near end
    return dict(name="Edges", components=[renderer(compound(parts), "ParkourEdge")])


def mark(name, texture_material, width, length, along, top):
    """A printed mark lying on a slab's top (the arrows of a ramp, the bars of a landing deck)."""
    return dict(name=name, position=[0, r(top + 0.035), r(along)], rotation=[90, 0, 0], components=[
        renderer(dict(generator="quad", size=[r(width), r(length)]), texture_material)])


def slab_children(width, thickness, length, printed=None):
    kids = [edges(width, thickness, length)]
    if printed:
        kids.append(mark(printed[0], printed[1], width - 2 * EDGE - 0.6, printed[2], printed[3], thickness / 2))
    return kids


def ramp(name, position, rotation, size, material="Ramp", arrows=True):
    """A ramp or a kicker: its slab (drawn and collided as one box), lit edges and arrows up it."""
    w, t, l = size
    kids = slab_children(w, t, l, ("Arrows", "ParkourArrows", min(l - 2, 8), 0) if arrows else None)
    return dict(name=name, position=[r(v) for v in position], rotation=[r(v) for v in rotation],
                components=[dict(type="BoxCollider", size=[r(v) for v in size]),
                            renderer(dict(generator="box", size=[r(v) for v in size]), material)],
                children=kids)


def deck(name, position, yaw, size, height, landing=False, rails=True):
    """A deck on its beams: the slab, lit edges, rails along its sides and, for one a jump lands on, bars
    across its first metres. position is the slab's centre; height the top above the ground under it."""
    w, t, l = size
    kids = slab_children(w, t, l, ("Landing", "ParkourLanding", 6, -l / 2 + 4) if landing else None)
    hw, top, under = w / 2, t / 2, -t / 2
    if rails:
        # Low guard walls along the sides, short of the ends, so a car that lands a little wide is
        # not caught on one.
        for side, tag in ((-1, "L"), (1, "R")):
            kids.append(solid("Rail" + tag, (0.15, RAIL_H, l - 4), (side * (hw - 0.1), top + RAIL_H / 2, 0),
                              "ParkourRail"))
    # The beams: a pair at each end and one in the middle, a cross beam under each pair.
    drop = height - t
    if drop > 0.3:
        for k, z in enumerate((-l / 2 + 1.2, 0, l / 2 - 1.2)):
            for side in (-1, 1):
                kids.append(solid("Beam%d%s" % (k, "LR"[side > 0]), (BEAM, drop, BEAM),
                                  (side * (hw - 0.8), under - drop / 2, z), "ParkourBeam"))
            kids.append(solid("Cross%d" % k, (w - 1.6, 0.3, 0.3), (0, under - 0.15, z), "ParkourBeam"))
    return dict(name=name, position=[r(v) for v in position], rotation=[0, r(yaw), 0],
                components=[dict(type="BoxCollider", size=[r(v) for v in size]),
                            renderer(dict(generator="box", size=[r(v) for v in size]), "Platform")],
                children=kids)


def floodlight(name, position, yaw, height):
    """A mast beside the course with its lamp leaning over the run: the course's own light at night."""
    head = height + 5.5
    return dict(name=name, position=[r(v) for v in position], rotation=[0, r(yaw), 0], children=[
        solid("Mast", (0.3, head, 0.3), (0, head / 2, 0), "ParkourBeam"),
        dict(name="Head", position=[0, head, 0], components=[
            renderer(compound([((1.6, 0.3, 0.5), (0, 0, 0))]), "ParkourLamp")]),
        dict(name="Lamp", position=[0, r(head - 0.6), 0], components=[
            dict(type="Light", lightType="Point", color=[1, 0.92, 0.8, 1], intensity=3.0, range=30)])])


def gate(name):
    """The checkpoint gate: two lit posts, a banner across their tops and between them a glowing curtain
    (the marker's coloured sprite: cyan on the way, red at the last one). The marker turns with the
    camera, so the banner and the curtain face it from wherever it is seen; the trigger between the
    posts is the marker's own."""
    post = lambda x: dict(name="Post" + ("L" if x < 0 else "R"), position=[x, 3.1, 0], components=[
        renderer(compound([((0.5, 6.2, 0.5), (0, 0, 0)), ((0.12, 5.6, 0.52), (-0.19 if x > 0 else 0.19, 0, 0))]),
                 "GatePost")])
    return {"name": name, "tag": "checkpoint",
            "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 3, 0], "size": [16, 6, 4]},
                           {"type": "CheckpointRotator", "mainSprite": "Curtain"}],
            "children": [post(-7), post(7),
                         dict(name="Banner", position=[0, 5.6, -0.05], components=[
                             renderer(dict(generator="quad", size=[14.5, 1.3]), "GateBanner")]),
                         dict(name="Curtain", position=[0, 2.5, 0], components=[
                             renderer(dict(generator="quad", size=[13.5, 4.8]), "Marker")])]}


# ---- the prints and materials -------------------------------------------------------------------------

def arrows_print():
    """Chevrons pointing up the picture (forward along the slab), in the parkour's colour."""
    colour = challenge_kinds.COLOURS["Parkour"] + (255,)
    c = Canvas(64, 128, (0, 0, 0, 255))
    for y0 in (10, 52, 94):
        for t in range(24):
            c.rect(32 - t - 5, y0 + t, 32 - t + 4, y0 + t + 1, colour)
            c.rect(32 + t - 4, y0 + t, 32 + t + 5, y0 + t + 1, colour)
    return c


def landing_print():
    """Bars across a landing deck, dashed, in white."""
    c = Canvas(64, 64, (0, 0, 0, 255))
    for y in (6, 26, 46):
        for x in range(2, 64, 16):
            c.rect(x, y, x + 11, y + 10, (235, 235, 225, 255))
    return c


def banner_print():
    """CHECKPOINT in white on night blue between two chequered strips."""
    c = Canvas(512, 64, (14, 22, 44, 255))
    for y0 in (0, 56):
        for x in range(0, 512, 8):
            for y in range(y0, y0 + 8):
                if ((x // 8) + (y // 4)) % 2 == 0:
                    c.rect(x, y, x + 8, y + 1, (240, 240, 240, 255))
    text, scale = "CHECKPOINT", 5
    x0 = (512 - Canvas.text_width(text, scale)) // 2
    c.text(text, x0 + 2, 16, scale, (0, 0, 0, 255))
    c.text(text, x0, 14, scale, (250, 250, 246, 255))
    return c


def curtain_print():
    """Light rising from the foot of the gate and fading upwards, brighter at both sides, with faint
    scan lines."""
    w, h = 64, 128
    c = Canvas(w, h, (0, 0, 0, 255))
    for y in range(h):
        up = (h - 1 - y) / (h - 1.0)  # 0 at the foot
        for x in range(w):
            side = max(0.0, 1.0 - min(x, w - 1 - x) / 6.0)
            v = 0.08 + 0.92 * (1 - up) ** 3 + 0.6 * side + (0.08 if y % 16 == 0 else 0)
            g = int(255 * min(1.0, v))
            c.put(x, y, (g, g, g, 255))
    return c


def write_all(root, write):
    kind = challenge_kinds.colour01("Parkour")
    write(MAT + "Ramp", {"shader": "Standard", "colors": {"_Color": [0.78, 0.5, 0.12, 1]},
                         "floats": {"_Glossiness": 0.25}})
    write(MAT + "Platform", {"shader": "Standard", "colors": {"_Color": [0.34, 0.36, 0.41, 1]},
                             "floats": {"_Glossiness": 0.35, "_Metallic": 0.4}})
    write(MAT + "ParkourEdge", {"shader": "Emissive", "colors": {"_Color": kind}, "floats": {"_Intensity": 1.0}})
    write(MAT + "ParkourRail", {"shader": "Emissive", "colors": {"_Color": [0.85, 0.86, 0.9, 1]},
                                "floats": {"_Intensity": 0.75}})
    write(MAT + "ParkourBeam", {"shader": "Standard", "colors": {"_Color": [0.42, 0.44, 0.48, 1]},
                                "floats": {"_Glossiness": 0.3, "_Metallic": 0.6}})
    write(MAT + "ParkourLamp", {"shader": "Emissive", "colors": {"_Color": [1, 0.95, 0.85, 1]},
                                "floats": {"_Intensity": 2.0}})
    # The curtain glows by the marker's colour, its alpha as strength: bright at its foot and its sides,
    # almost clear where the driver looks through it.
    curtain = curtain_print()
    write_png(root, TEX + "GateCurtain", curtain.w, curtain.h, curtain.rows())
    write(MAT + "Marker", {"shader": "Additive", "colors": {"_Color": [0, 1, 1, 0.35]},
                           "textures": {"_MainTex": TEX + "GateCurtain"}, "floats": {"_Intensity": 3}})
    write(MAT + "GatePost", {"shader": "Emissive", "colors": {"_Color": [0.8, 0.85, 0.95, 1]},
                             "floats": {"_Intensity": 1.2}})
    b = banner_print()
    write_png(root, TEX + "GateBanner", b.w, b.h, b.rows())
    write(MAT + "GateBanner", {"shader": "Emissive", "colors": {"_Color": [1, 1, 1, 1]},
                               "textures": {"_MainTex": TEX + "GateBanner"}, "floats": {"_Intensity": 1.0}})
    for name, canvas in (("ParkourArrows", arrows_print()), ("ParkourLanding", landing_print())):
        write_png(root, TEX + name, canvas.w, canvas.h, canvas.rows())
        write(MAT + name, {"shader": "Additive", "colors": {"_Color": [1, 1, 1, 1]},
                           "textures": {"_MainTex": TEX + name}, "floats": {"_Intensity": 0.9}})
