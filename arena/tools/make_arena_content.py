#!/usr/bin/env python3
"""Writes the arena's scenery and HUD under content/Arena/: street lamps along the straight and around
the pad, the moving props on the pad's east side, road markings and the driving HUD. Run from anywhere;
the files are committed, so the build never runs this. An argument names another content folder to
write into (the ctest arena_content_generated regenerates into a scratch folder and compares)."""
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import content_files  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

def write(path, data):
    content_files.write_json(os.path.join(ROOT, path + ".json"), data, indent=1)

# The lamp post's head hangs 2 m along its local -x; the light sits just under it.
STREET_LAMP = dict(name="StreetLamp", components=[dict(type="DistanceFlareFade", fullUntil=40, goneAt=160)],
                   children=[
    dict(template="Props/LampPost", name="Post"),
    dict(name="Light", position=[-2, 7.3, 0], components=[
        dict(type="Light", lightType="Point", color=[1, 0.8, 0.55, 1], intensity=3.2, range=30)]),
])

STRAIGHT_HALF_WIDTH = 30     # the straight is 60 m wide (arena/arena_manager.h)
LAMP_SPACING, LAMPS_PER_SIDE = 50, 12
# The ground is drawn in fine tiles only up to arena::kLampsUntil (arena/arena_manager.h): the last lamp's
# 30 m pool must end before it.
LAMPS_UNTIL = 650
assert 20 + (LAMPS_PER_SIDE - 1) * LAMP_SPACING + 20 + 30 <= LAMPS_UNTIL
MARK_FROM, MARK_TO, MARK_EVERY, MARK_PIECE = 104, 1600, 16, 96

def placed(template, name, pos, yaw=0):
    return dict(template=template, name=name, position=pos, rotation=[0, yaw, 0])

def scenery():
    # The moonlit sky first, so everything after it is drawn against it.
    kids = [dict(template="Arena/NightSky", name="NightSky")]
    # Staggered rows facing the road: the east posts reach west, the west posts (turned) reach east.
    for i in range(LAMPS_PER_SIDE):
        z = 20 + i * LAMP_SPACING
        kids.append(placed("Arena/StreetLamp", "LampEast%02d" % i, [STRAIGHT_HALF_WIDTH - 1.5, 0, z]))
        kids.append(placed("Arena/StreetLamp", "LampWest%02d" % i, [-STRAIGHT_HALF_WIDTH + 1.5, 0, z + 20], 180))
    # The pad's corners and the ramp.
    for n, (x, z, yaw) in enumerate([(110, -90, 0), (-110, -90, 180), (66, 10, 180), (110, 60, 0),
                                      (-110, 60, 180), (-40, -40, 180)]):
        kids.append(placed("Arena/StreetLamp", "LampPad%d" % n, [x, 0, z], yaw))
    # Moving props on the pad's east side, clear of the start, the ramp and the straight.
    kids.append(placed("Props/MovingPlatform", "MovingPlatform", [95, 0.2, -40]))
    kids.append(placed("Props/Hammer", "Hammer", [95, 0, 15], 90))
    kids.append(placed("Props/SpinningSign", "SpinningSign", [-45, 0, 92]))
    kids.append(placed("Props/Windmill", "Windmill", [100, 0, 85], 90))
    # Road markings: a dashed centre line in pieces of MARK_PIECE m (so each piece takes only the lamps
    # beside it and those out of view are culled) and a start line.
    pieces = []
    for start in range(MARK_FROM, MARK_TO, MARK_PIECE):
        dashes = [dict(mesh=dict(generator="box", size=[0.25, 0.02, 4]), position=[0, 0, z - start])
                  for z in range(start, min(start + MARK_PIECE, MARK_TO), MARK_EVERY)]
        pieces.append(dict(name="Dashes%04d" % start, position=[0, 0, start], components=[
            dict(type="MeshRenderer", mesh=dict(generator="compound", parts=dashes), castShadows=False,
                 materials=["Arena/Materials/LineWhite"])]))
    kids.append(dict(name="CentreLine", position=[0, 0.01, 0], children=pieces))
    kids.append(dict(name="StartLine", position=[0, 0.01, 100], components=[
        dict(type="MeshRenderer", mesh=dict(generator="box", size=[2 * STRAIGHT_HALF_WIDTH, 0.02, 1]),
             castShadows=False, materials=["Arena/Materials/LineWhite"])]))
    # Reflector strips along the top of the straight's walls, so the walls read at night.
    for side in (-1, 1):
        kids.append(dict(name="Reflector" + ("West" if side < 0 else "East"),
                         position=[side * (STRAIGHT_HALF_WIDTH + 0.5), 2.02, 3100], components=[
            dict(type="MeshRenderer", mesh=dict(generator="box", size=[1.02, 0.08, 6000]), castShadows=False,
                 materials=["Arena/Materials/Reflector"])]))
    # Lamps along the pad's east and south edges, one by the crash wall and two at the sand patch's edge.
    for i in range(4):
        kids.append(placed("Arena/StreetLamp", "LampPadEast%02d" % i, [117, 0, -70 + i * 50]))
    for i, x in enumerate([-90, -40, 60, 100]):
        kids.append(placed("Arena/StreetLamp", "LampPadSouth%02d" % i, [x, 0, -97], 90))
    kids.append(placed("Arena/StreetLamp", "LampCrashWall", [-60, 0, 63], -90))
    for i, z in enumerate([-30, 10]):
        kids.append(placed("Arena/StreetLamp", "LampSandEdge%02d" % i, [-121, 0, z]))
    # A floodlight high above the sand patch, pointing down.
    kids.append(dict(name="SandFloodlight", position=[-160, 14, -10], rotation=[90, 0, 0], components=[
        dict(type="Light", lightType="Spot", color=[1, 0.9, 0.75, 1], intensity=2.2, range=60, spotAngle=120)]))
    return dict(name="ArenaScenery", children=kids)

def label(name, text, anchor, offset, size, font, align, color=(1, 1, 1, 1)):
    return dict(name=name, components=[dict(type="UiLabel", text=text, anchor=anchor, offset=offset, size=size,
                                            fontSize=font, alignment=align, color=list(color))])

def hud():
    return dict(name="ArenaHud", components=[dict(type="UiPanel", stretch=True)], children=[
        # Top right, clear of the on-screen pedals below it.
        dict(name="Speedometer", components=[dict(type="UiSprite", anchor="topRight", offset=[-160, -90],
                                                  size=[280, 140], color=[0, 0, 0, 0.45])],
             children=[label("Speed", "0", "center", [-30, 18], [170, 70], 64, "right"),
                       label("Unit", "KPH", "center", [105, 8], [90, 40], 26, "left", (0.8, 0.85, 1, 1)),
                       label("GearTitle", "GEAR", "center", [-40, -42], [120, 40], 22, "right", (0.8, 0.85, 1, 1)),
                       label("Gear", "1", "center", [72, -42], [80, 40], 30, "left", (1, 0.75, 0.3, 1))]),
        dict(name="Help", components=[dict(type="UiSprite", anchor="topLeft", offset=[250, -62], size=[470, 100],
                                           color=[0, 0, 0, 0.4])],
             children=[label("Controls", "W/S  gas, brake   A/D  steer   R  reset\nSPACE  handbrake   N  nitro   C  camera",
                             "center", [0, 14], [450, 64], 22, "left"),
                       label("Camera", "CAMERA  CHASE", "center", [0, -32], [450, 30], 22, "left",
                             (1, 0.75, 0.3, 1))]),
        nitro_gauge(),
        pause_panel(),
        # The on-screen pedals and steering, for phones, tablets and touch screens.
        dict(template="Controls/TouchControls", name="TouchControls"),
    ])

# The nitro left in the tank, as a bar under the speedometer that fills from the left; red with "NITRO EMPTY" when too little
# is left to start a boost.
def nitro_gauge():
    return dict(name="Nitro", components=[dict(type="UiSprite", anchor="topRight", offset=[-160, -185],
                                               size=[280, 44], color=[0, 0, 0, 0.45])],
                children=[label("Label", "NITRO", "center", [-78, 0], [110, 40], 20, "left", (0.8, 0.85, 1, 1)),
                          dict(name="Back", components=[dict(type="UiSprite", anchor="center", offset=[50, 0],
                                                             size=[160, 14], color=[0.2, 0.2, 0.25, 1])]),
                          dict(name="Fill", components=[dict(type="UiSprite", anchor="center", offset=[50, 0],
                                                             size=[160, 14], color=[0.35, 0.7, 1, 1],
                                                             fillType="horizontal", fillAmount=1)])])

def button(name, text, offset, operation):
    return dict(name=name, components=[dict(type="UiSprite", anchor="center", offset=offset, size=[260, 64],
                                            color=[0.15, 0.15, 0.2, 0.85]),
                                       dict(type="UiButton", onClick=operation)],
                children=[label("Label", text, "center", [0, 0], [260, 64], 28, "center")])

# Shown while paused: drive on, or put the car back on the road.
def pause_panel():
    return dict(name="Pause", components=[dict(type="UiSprite", anchor="center", offset=[0, 0], size=[420, 280],
                                               color=[0, 0, 0, 0.6])],
                children=[label("Title", "PAUSED", "center", [0, 90], [400, 60], 44, "center"),
                          button("Resume", "Drive on  (Esc)", [0, 10], "TogglePause"),
                          button("ResetCar", "Back on the road  (R)", [0, -75], "ResetCar")])

def main():
    write("Arena/StreetLamp", STREET_LAMP)
    write("Arena/Scenery", scenery())
    write("Arena/Hud", hud())
    write("Arena/Materials/LineWhite", dict(shader="Standard", colors={"_Color": [0.85, 0.85, 0.8, 1]},
                                  floats={"_Metallic": 0.0, "_Glossiness": 0.3}))
    write("Arena/Materials/Reflector", dict(shader="Emissive", colors={"_Color": [1, 0.55, 0.1, 1]}, floats={"_Intensity": 1.2}))

if __name__ == "__main__":
    main()
