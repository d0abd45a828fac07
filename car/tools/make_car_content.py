#!/usr/bin/env python3
"""Writes the car content under content/: six cars with their parts-simple templates, rims, tyres,
the shared car materials, brake-light materials, vinyl textures, the car add-ons under Misc/ and the
vehicle camera. Run from anywhere; the files are committed, so the build never runs this."""
import math, os, random, struct, sys, wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import content_files  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

def write(path, data):
    content_files.write_json(os.path.join(ROOT, path + ".json"), data, indent=1)

def png(path, w, h, pixel):
    """An RGBA picture from pixel(x, y), y down."""
    rows = (b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    content_files.write_png(os.path.join(ROOT, path + ".png"), w, h, rows)

# ---- cars -------------------------------------------------------------------------------------
# Stock values and body proportions; the bodies differ in length, height, cabin and stance.
CARS = [
    dict(id="010", level=1, price=0, diamond=False, color=[0.85, 0.12, 0.1, 1], torque=300, top=150, handling=0.5,
         delay=0.4, offroad=1.0, view=6.0, weight=1150, mass=1150, rim="010", tire="040", carType="Hatchback",
         shape=dict(length=3.9, width=1.72, groundClearance=0.17, bodyHeight=0.6, noseHeight=0.46, tailHeight=0.62,
                    cabinHeight=0.56, cabinLength=2.75, roofLength=1.75, cabinOffset=-0.55, roofWidth=0.84),
         # The body the physics knows, kept as it was when the drawn body took its new lines.
         collider=dict(length=3.9, width=1.72, groundClearance=0.17, bodyHeight=0.6, noseHeight=0.46, tailHeight=0.66, cabinHeight=0.55, cabinLength=2.1, roofLength=1.45, cabinOffset=-0.35, roofWidth=0.82),
         wheelbase=2.45, track=1.5, wheelR=0.31, points=1.0),
    dict(id="020", level=3, price=25000, diamond=False, color=[0.12, 0.25, 0.6, 1], torque=340, top=165,
         handling=0.55, delay=0.38, offroad=0.95, view=6.3, weight=1300, mass=1300, rim="020", tire="030",
         carType="Sedan", shape=dict(length=4.6, width=1.8, groundClearance=0.16, bodyHeight=0.6, noseHeight=0.47,
                                     tailHeight=0.62, cabinHeight=0.5, cabinLength=2.35, roofLength=1.2,
                                     cabinOffset=-0.2, roofWidth=0.8),
         # The body the physics knows, kept as it was when the drawn body took its new lines.
         collider=dict(length=4.6, width=1.8, groundClearance=0.16, bodyHeight=0.6, noseHeight=0.47, tailHeight=0.6, cabinHeight=0.5, cabinLength=2.3, roofLength=1.3, cabinOffset=-0.15, roofWidth=0.8),
         wheelbase=2.75, track=1.56, wheelR=0.32, points=1.1),
    dict(id="030", level=6, price=60000, diamond=False, color=[0.95, 0.75, 0.1, 1], torque=420, top=190,
         handling=0.6, delay=0.33, offroad=0.9, view=6.2, weight=1250, mass=1250, rim="030", tire="020",
         carType="Coupe", shape=dict(length=4.4, width=1.84, groundClearance=0.13, bodyHeight=0.5, noseHeight=0.34,
                                     tailHeight=0.52, cabinHeight=0.4, cabinLength=2.3, roofLength=0.85,
                                     cabinOffset=-0.45, roofWidth=0.72, spoiler=True),
         # The body the physics knows, kept as it was when the drawn body took its new lines.
         collider=dict(length=4.4, width=1.84, groundClearance=0.13, bodyHeight=0.52, noseHeight=0.38, tailHeight=0.55, cabinHeight=0.42, cabinLength=2.0, roofLength=1.0, cabinOffset=-0.3, roofWidth=0.74, spoiler=True),
         wheelbase=2.6, track=1.58, wheelR=0.32, points=1.2),
    dict(id="040", level=9, price=90000, diamond=False, color=[0.2, 0.45, 0.2, 1], torque=460, top=175,
         handling=0.45, delay=0.42, offroad=1.6, view=7.0, weight=1800, mass=1800, rim="040", tire="060",
         carType="SUV", shape=dict(length=4.7, width=1.9, groundClearance=0.3, bodyHeight=0.72, noseHeight=0.64,
                                   tailHeight=0.74, cabinHeight=0.66, cabinLength=3.25, roofLength=2.75,
                                   cabinOffset=-0.55, roofWidth=0.9),
         # The body the physics knows, kept as it was when the drawn body took its new lines.
         collider=dict(length=4.7, width=1.9, groundClearance=0.3, bodyHeight=0.75, noseHeight=0.65, tailHeight=0.78, cabinHeight=0.6, cabinLength=2.8, roofLength=2.2, cabinOffset=-0.35, roofWidth=0.86),
         wheelbase=2.8, track=1.62, wheelR=0.37, points=1.3),
    dict(id="050", level=12, price=150000, diamond=False, color=[0.1, 0.1, 0.1, 1], torque=560, top=210,
         handling=0.5, delay=0.35, offroad=1.0, view=6.6, weight=1600, mass=1600, rim="050", tire="030",
         carType="Muscle", shape=dict(length=4.9, width=1.9, groundClearance=0.15, bodyHeight=0.6, noseHeight=0.56,
                                      tailHeight=0.6, cabinHeight=0.44, cabinLength=1.95, roofLength=1.0,
                                      cabinOffset=-0.75, roofWidth=0.76, spoiler=True),
         # The body the physics knows, kept as it was when the drawn body took its new lines.
         collider=dict(length=4.9, width=1.9, groundClearance=0.15, bodyHeight=0.6, noseHeight=0.52, tailHeight=0.6, cabinHeight=0.46, cabinLength=1.9, roofLength=1.1, cabinOffset=-0.55, roofWidth=0.76, spoiler=True),
         wheelbase=2.85, track=1.6, wheelR=0.34, points=1.4),
    dict(id="060", level=15, price=250, diamond=True, color=[0.9, 0.9, 0.92, 1], torque=650, top=240,
         handling=0.7, delay=0.28, offroad=0.85, view=6.4, weight=1400, mass=1400, rim="060", tire="010",
         carType="Supercar", shape=dict(length=4.5, width=1.98, groundClearance=0.11, bodyHeight=0.44,
                                        noseHeight=0.24, tailHeight=0.5, cabinHeight=0.36, cabinLength=2.1,
                                        roofLength=0.7, cabinOffset=0.05, roofWidth=0.66, spoiler=True,
                                        rearSeats=False),
         # The body the physics knows, kept as it was when the drawn body took its new lines.
         collider=dict(length=4.5, width=1.98, groundClearance=0.11, bodyHeight=0.46, noseHeight=0.3, tailHeight=0.52, cabinHeight=0.4, cabinLength=1.9, roofLength=0.8, cabinOffset=-0.1, roofWidth=0.7, spoiler=True),
         wheelbase=2.7, track=1.66, wheelR=0.33, points=1.6),
]

RIM_SCALE = {"010": 1.21, "020": 1.17, "030": 1.09, "040": 1.0, "050": 0.9, "060": 0.8, "070": 0.75}
# The rim table: ID, style (car/car_meshes.h), spokes (vents for a dish), spoke width, dish depth, price.
RIMS = [("010", "spokes", 5, 0.06, 0.045, 800), ("020", "multi", 6, 0.06, 0.05, 1200),
        ("030", "mesh", 10, 0.04, 0.03, 1800), ("040", "dish", 5, 0.05, 0.02, 2200),
        ("050", "spokes", 8, 0.035, 0.06, 3000), ("060", "multi", 10, 0.05, 0.04, 4200),
        ("070", "mesh", 7, 0.045, 0.05, 2600), ("080", "dish", 8, 0.05, 0.015, 1500),
        ("090", "spokes", 3, 0.08, 0.07, 3400), ("100", "spokes", 12, 0.025, 0.035, 5000)]
# Fitted body parts: ID, style, price; hood "" and spoiler "010" are the stock look.
HOODS = [("020", "bulge", 1500), ("030", "scoop", 2500), ("040", "vents", 2000)]
SPOILERS = [("020", "lip", 1200), ("030", "wing", 2400), ("040", "gt", 3600)]
STOCK_RIDE_HEIGHT = 0.12  # the middle of the stance editor's range
RIM_RADIUS, TIRE_WIDTH = 0.25, 0.24

def controller(c):
    # Filled with the vehicle controller's own fields (car/vehicle_controller.h).
    # The engine note is the root's own audio source; the other hooks name the car's Audio children.
    return dict(type="VehicleController", frontWheelCollider="FrontWheelCollider",
                rearWheelCollider="RearWheelCollider", chassis="Body", centerOfMassMarker="COM",
                skidSound="Audio/Skid", nosSound="Audio/Nos", nosStartClip="Sounds/NosStart.wav",
                blowClip="Sounds/BlowOff.wav", gearShiftClips=["Misc/GearShift.wav"])

def flare(name, pos, color, brightness=1.0, effect=None):
    comps = [dict(type="LensFlare", color=color, brightness=brightness)]
    if effect:  # fades the flare with the camera's distance from the car's lens pivot
        comps.append(dict(type=effect))
    return dict(name=name, position=pos, components=comps)

def car(c, with_controller=True, with_collision=True):
    s, wb, tr, r = c["shape"], c["wheelbase"], c["track"], c["wheelR"]
    hl, hw, y0 = s["length"] / 2, s["width"] / 2, s["groundClearance"]
    waist = y0 + s["bodyHeight"]
    axle_y = r  # wheel centres at rest
    rim_scale = RIM_SCALE[c["tire"]]
    def wheel(name, x, z, collider):
        turn = [0, 180, 0] if x > 0 else [0, 0, 0]
        return dict(name=name, position=[x, axle_y, z],
                    components=[dict(type="WheelFollower", wheel=collider, side=x)],
                    children=[dict(template="Wheels/Rims/" + c["rim"], name="Rim", rotation=turn,
                                   scale=[1, rim_scale * r / 0.34, rim_scale * r / 0.34]),
                              dict(template="Wheels/Tires/Standard/" + c["tire"], name="Tire", rotation=turn,
                                   scale=[1, r / 0.34, r / 0.34])])
    susp = 0.22 if c["id"] != "040" else 0.3
    def wc(z):
        return dict(type="WheelCollider", radius=r, suspensionDistance=susp, mass=40, wheelDampingRate=0.25,
                    center=[0, 0, 0], suspensionSpring=dict(spring=c["mass"] * 30, damper=c["mass"] * 3,
                                                            targetPosition=0.5),
                    forwardFriction=dict(extremumSlip=0.4, extremumValue=1.0, asymptoteSlip=0.8,
                                         asymptoteValue=0.6, stiffness=1.2),
                    sidewaysFriction=dict(extremumSlip=0.25, extremumValue=1.0, asymptoteSlip=0.5,
                                          asymptoteValue=0.75, stiffness=1.3))
    wc_y = axle_y + susp * 0.5
    comps = [
        dict(type="StockCarProperties", carID=c["id"], requiredLevel=c["level"], price=c["price"],
             diamondPrice=c["diamond"], stockColor=c["color"], stockBodySoftness=0.97,
             stockRimColor=[0.75, 0.75, 0.78, 1], stockTireSizeID=c["tire"], stockTireType="Standard",
             stockRimID=c["rim"], stockTorque=c["torque"], stockTopSpeed=c["top"], stockHandling=c["handling"],
             stockGearDelay=c["delay"], stockRimMetallic=0.8, stockRimSoftness=0.7,
             stockWindowColor=[0.06, 0.08, 0.12, 0.55], stockBuildType="Street", stockCamber=0,
             stockSuspensionHeight=0, stockLevelPointMultiplier=c["points"], stockCarViewDistance=c["view"],
             stockCaliperColor=[0.7, 0.1, 0.1, 1], stockOffroadAbility=c["offroad"], carType=c["carType"],
             fuelType="Petrol", weight=c["weight"],
             tiresFirst=["Wheels/FL/Tire", "Wheels/FR/Tire", "Wheels/RL/Tire", "Wheels/RR/Tire"],
             rimsFirst=["Wheels/FL/Rim", "Wheels/FR/Rim", "Wheels/RL/Rim", "Wheels/RR/Rim"],
             headLensStrenght=1.0),
        dict(type="CarKeeper", hoodCameraTransform="Cameras/Hood", insideCameraTransform="Cameras/Inside",
             wheelTransforms="Wheels", shadowProjector="Shadow", frontSteerParent="Body/FrontSteer",
             headLightSteer=False, updateEnginePitch=True,
             enginePitch=[round(1.5 + 0.04 * i, 3) for i in range(21)], skidAudioPitch=1.0,
             frontWheelCollider="FrontWheelCollider", rearWheelCollider="RearWheelCollider"),
        dict(type="PartKeeperSimple", partsParentPosition="Body/Parts",
             wheelPositions=["Wheels/FL", "Wheels/FR", "Wheels/RL", "Wheels/RR"]),
        dict(type="LensFlaresArray", brakelights="Lights/Brake", headlights="Lights/Head",
             reverselights="Lights/Reverse", indicators="Lights/Indicators", backlights="Lights/Back"),
        dict(type="Rigidbody", mass=c["mass"], drag=0.17, angularDrag=0.05, centerOfMass=[0, 0.35, 0.05]),
        dict(type="AudioSource", clip="Sounds/EngineLoop.wav", loop=True, volume=0.6, playOnAwake=True),
        # The world applies it once when it starts (at night the blob shadow under the car is its
        # shadow: nothing of the car takes part in the shadow map), then removes it.
        dict(type="MeshShadowEditor", callManually=True, editCastingShadows=True, castShadows=False,
             editReceivingShadows=True, receiveShadows=False),
    ]
    if with_controller:
        comps.append(controller(c))
    if with_collision:
        comps.append(dict(type="CarCollision"))
    tail_y = y0 + s["tailHeight"] * 0.67
    nose_y = y0 + s["noseHeight"] * 0.6
    red, white, amber = [1, 0.1, 0.05, 1], [1, 0.97, 0.9, 1], [1, 0.6, 0.1, 1]
    lights = dict(name="Lights", children=[
        dict(name="Brake", children=[flare("L", [-hw * 0.67, tail_y, -hl - 0.05], red, 1.5, "RearLensFlare"),
                                     flare("R", [hw * 0.67, tail_y, -hl - 0.05], red, 1.5, "RearLensFlare")]),
        dict(name="Head", children=[flare("L", [-hw * 0.67, nose_y, hl + 0.05], white, 2.0, "FrontLens"),
                                    flare("R", [hw * 0.67, nose_y, hl + 0.05], white, 2.0, "FrontLens")]),
        dict(name="Reverse", children=[flare("L", [-hw * 0.3, tail_y, -hl - 0.05], white, 1.0),
                                       flare("R", [hw * 0.3, tail_y, -hl - 0.05], white, 1.0)]),
        dict(name="Indicators", children=[flare(n, [sx * hw * 0.9, y, z], amber, 0.8)
                                          for n, sx, y, z in [("FL", -1, nose_y, hl), ("FR", 1, nose_y, hl),
                                                              ("RL", -1, tail_y, -hl), ("RR", 1, tail_y, -hl)]]),
        dict(name="Back", children=[flare("L", [-hw * 0.67, tail_y, -hl - 0.04], red, 0.6),
                                    flare("R", [hw * 0.67, tail_y, -hl - 0.04], red, 0.6)]),
    ])
    body_h = s["bodyHeight"]
    cabin_h = s["cabinHeight"]
    cs = c.get("collider", s)
    return dict(
        name=c["id"] + "_Car", tag="Player", components=comps,
        children=[
            dict(name="c", position=[0, 0.8, 0]),
            dict(name="Body", components=[
                dict(type="CarBody", brakeLightMaterial="BrakeLightMaterials/" + c["id"], wheelbase=wb, wheelRadius=r, **s),
                dict(type="BoxCollider", center=[0, cs["groundClearance"] + cs["bodyHeight"] / 2 + 0.05, 0],
                     size=[cs["width"], cs["bodyHeight"] - 0.1, cs["length"]]),
                dict(type="BoxCollider", center=[0, cs["groundClearance"] + cs["bodyHeight"] + cs["cabinHeight"] / 2,
                                                 cs["cabinOffset"]],
                     size=[cs["width"] * (1 + cs["roofWidth"]) / 2,
                           cs["cabinHeight"], cs["cabinLength"] * 0.8])],
                 children=[dict(name="Parts"), dict(name="FrontSteer", position=[0, axle_y, wb / 2])]),
            dict(name="FrontWheelCollider", position=[0, wc_y, wb / 2], components=[wc(wb / 2)]),
            dict(name="RearWheelCollider", position=[0, wc_y, -wb / 2], components=[wc(-wb / 2)]),
            dict(name="Wheels", children=[wheel("FL", -tr / 2, wb / 2, "FrontWheelCollider"),
                                          wheel("FR", tr / 2, wb / 2, "FrontWheelCollider"),
                                          wheel("RL", -tr / 2, -wb / 2, "RearWheelCollider"),
                                          wheel("RR", tr / 2, -wb / 2, "RearWheelCollider")]),
            lights,
            dict(name="Shadow", position=[0, 1.5, 0], rotation=[90, 0, 0],
                 components=[dict(type="Projector", orthographicSize=s["length"] * 0.6,
                                  aspectRatio=s["width"] / s["length"], farClipPlane=3,
                                  material="Misc/BlobShadow")]),
            dict(name="Cameras", children=[
                dict(name="Hood", active=False, position=[0, waist + 0.12, s["cabinOffset"] + s["cabinLength"] / 2 + 0.3]),
                dict(name="Inside", active=False, position=[-0.36, waist + cabin_h * 0.55, s["cabinOffset"] + 0.15])]),
            dict(name="COM", position=[0, 0.35, 0.05]),
            dict(name="Audio", children=[
                dict(name="Skid", components=[dict(type="AudioSource", clip="Sounds/Skid.wav", loop=True,
                                                   volume=0)]),
                dict(name="Nos", components=[dict(type="AudioSource", clip="Sounds/NosLoop.wav", loop=True,
                                                  volume=0.7)])]),
            # Faces backwards out of the tail pipe; the scene's controller sets the rate from the gas.
            dict(name="Exhaust", position=[round(-hw * 0.55, 3), round(y0 + 0.12, 3), round(-hl - 0.08, 3)], rotation=[0, 180, 0],
                 components=[dict(type="ParticleSystem", emissionRate=6, startLifetime=0.9, startSpeed=1.2,
                                  startSize=0.12, endSize=0.7, startColor=[0.55, 0.55, 0.58, 0.3],
                                  gravity=[0, 0.4, 0], spread=0.25, maxParticles=40, playOnAwake=True,
                                  material="Misc/ExhaustSmoke")]),
        ])

def body_parts(c):
    # Hoods on the deck ahead of the windscreen, spoilers on the tail; the body itself has no wing, so
    # the stock spoiler "010" is the car's own wing (or nothing) and every other one replaces it.
    s = c["shape"]
    hl, y0 = s["length"] / 2, s["groundClearance"]
    cabin_front = s["cabinOffset"] + s["cabinLength"] * 0.5
    deck_back, deck_front = y0 + s["bodyHeight"], y0 + s["noseHeight"] + 0.04
    z1 = hl - 0.35
    for hid, style, price in HOODS:
        write("CarParts/%s/Hoods/%s" % (c["id"], hid), dict(name="Hood" + hid, components=[
            dict(type="PartProperties", partNo=hid, price=price, name="Hood " + hid),
            dict(type="BodyPartMesh", kind="hood", style=style, z0=round(cabin_front + 0.05, 3), z1=round(z1, 3),
                 y=round(deck_back - 0.02, 3), yFront=round(deck_front - 0.02, 3), width=s["width"])]))
    tail = dict(z0=round(-hl + 0.2, 3), y=round(y0 + s["tailHeight"], 3), width=s["width"])
    stock = [dict(type="PartProperties", partNo="010", price=0, name="Stock spoiler")]
    if s.get("spoiler"):
        stock.append(dict(type="BodyPartMesh", kind="spoiler", style="wing", **tail))
    write("CarParts/%s/Spoilers/010" % c["id"], dict(name="Spoiler010", components=stock))
    for sid, style, price in SPOILERS:
        write("CarParts/%s/Spoilers/%s" % (c["id"], sid), dict(name="Spoiler" + sid, components=[
            dict(type="PartProperties", partNo=sid, price=price, name="Spoiler " + sid),
            dict(type="BodyPartMesh", kind="spoiler", style=style, **tail)]))

def parts_simple(c):
    wb, tr, r = c["wheelbase"], c["track"], c["wheelR"]
    return dict(name=c["id"] + "_PartsSimple",
                components=[dict(type="PartKeeperSimple", partsParentPosition="Parts",
                                 wheelPositions=["Wheels/FL", "Wheels/FR", "Wheels/RL", "Wheels/RR"])],
                children=[dict(name="Parts"),
                          dict(name="Wheels", children=[dict(name=n, position=[x, r, z]) for n, x, z in
                                                        [("FL", -tr / 2, wb / 2), ("FR", tr / 2, wb / 2),
                                                         ("RL", -tr / 2, -wb / 2), ("RR", tr / 2, -wb / 2)]])])

def material(shader, color=None, floats=None, textures=None, queue=None):
    m = dict(shader=shader)
    if color is not None: m["colors"] = {"_Color": color}
    if floats: m["floats"] = floats
    if textures: m["textures"] = textures
    if queue: m["renderQueue"] = queue
    return m

def main(with_controller=True, with_collision=True):
    for c in CARS:
        body = car(c, with_controller, with_collision)
        body["children"][1]["components"][0]["spoiler"] = False  # the wing is a fitted part
        body["components"][0]["stockSuspensionHeight"] = STOCK_RIDE_HEIGHT
        # The stock wing stands on the parts mount until the car's looks are fitted.
        parts = body["children"][1]["children"][0]
        assert parts["name"] == "Parts"
        parts["children"] = [dict(template="CarParts/%s/Spoilers/010" % c["id"], name="Spoiler")]
        write("CarPlexas/%s_Car" % c["id"], body)
        write("CarPartsSimple/%s_PartsSimple" % c["id"], parts_simple(c))
        # A hot red: the lens's vertex tones deepen it at its edge and leave it full in its core.
        write("BrakeLightMaterials/" + c["id"], material("Emissive", [1.0, 0.26, 0.16, 1], {"_Intensity": 1.0}))
    for rid, style, spokes, spoke_w, dish, price in RIMS:
        write("Wheels/Rims/" + rid, dict(name="Rim" + rid, components=[
            dict(type="PartProperties", partNo=rid, price=price, name="Rim " + rid),
            dict(type="WheelMesh", kind="rim", style=style, radius=RIM_RADIUS, width=TIRE_WIDTH - 0.02,
                 spokes=spokes, spokeWidth=spoke_w, dish=dish)]))
    for c in CARS:
        body_parts(c)
    for i, (tid, scale) in enumerate(sorted(RIM_SCALE.items())):
        write("Wheels/Tires/Standard/" + tid, dict(name="Tire" + tid, components=[
            dict(type="PartProperties", partNo=tid, price=400 + 150 * i, name="Standard " + tid),
            dict(type="WheelMesh", kind="tire", radius=0.34, rimRadius=round(RIM_RADIUS * scale, 4),
                 width=TIRE_WIDTH)]))
    paint = lambda col: material("Standard", col, {"_Metallic": 0.0, "_Glossiness": 0.89})
    mats = {
        "carpaint_main": paint([0.85, 0.12, 0.1, 1]), "carpaint_hood": paint([0.85, 0.12, 0.1, 1]),
        "carpaint_roof": paint([0.85, 0.12, 0.1, 1]), "carpaint_spoiler": paint([0.85, 0.12, 0.1, 1]),
        "caliper": material("Standard", [0.7, 0.1, 0.1, 1], {"_Metallic": 0.0, "_Glossiness": 0.8}),
        "carpaint_windows": material("Transparent", [0.05, 0.05, 0.08, 0.6], {"_Metallic": 0.2, "_Glossiness": 0.95}),
        "carpaint_windows_sideback": material("Transparent", [0.05, 0.05, 0.08, 0.7], {"_Metallic": 0.2, "_Glossiness": 0.95}),
        "rim": material("Standard", [0.75, 0.75, 0.78, 1], {"_Metallic": 0.8, "_Glossiness": 0.7}),
        "tire_side": material("Standard", [0.08, 0.08, 0.08, 1], {"_Metallic": 0.0, "_Glossiness": 0.2}),
        "disk": material("Standard", [0.45, 0.45, 0.47, 1], {"_Metallic": 0.9, "_Glossiness": 0.5}),
        "diskDiffuse": material("Standard", [0.35, 0.35, 0.36, 1], {"_Metallic": 0.0, "_Glossiness": 0.3}),
        "WheelsLOD": material("Standard", [0.06, 0.06, 0.06, 1], {"_Metallic": 0.0, "_Glossiness": 0.15}),
        "carled": material("Additive", [0.2, 0.6, 1.0, 1]),
        "helmet": material("Standard", [0.9, 0.9, 0.9, 1], {"_Metallic": 0.0, "_Glossiness": 0.9}),
    }
    for name, m in mats.items():
        write("CarMaterials/" + name, m)
    write("Misc/SkidMat", material("Transparent", [0, 0, 0, 1]))
    write("Misc/LampGlass", material("Emissive", [1.0, 0.96, 0.85, 1], {"_Intensity": 1.5}))
    # The cabin behind the glass: white, its pieces toned by their vertices (car/car_cabin.cpp), lit by
    # the sun or moon and the sky alone: seen dimly through the glass, a lamp's light on the seats
    # would cost more pixels than it shows.
    write("Misc/CarInterior", material("Standard", [1, 1, 1, 1], {"_Metallic": 0.0, "_Glossiness": 0.2,
                                                                  "_MaxLocalLights": 0}))
    write("Misc/CarTrim", material("Standard", [0.04, 0.04, 0.045, 1], {"_Metallic": 0.1, "_Glossiness": 0.4}))
    write("Misc/BlobShadow", material("Transparent", [0, 0, 0, 0.8]))
    write("Misc/SandDust", material("Particle", [0.76, 0.64, 0.45, 0.5]))
    write("Misc/ExhaustSmoke", material("Particle", [0.6, 0.6, 0.63, 0.45]))
    write("Misc/HeadLight", dict(name="HeadLight", components=[
        dict(type="Light", lightType="Spot", color=[1, 0.95, 0.85, 1], intensity=3.5, range=55, spotAngle=64)]))
    write("Misc/OffroadSound", dict(name="OffroadSound", components=[
        dict(type="AudioSource", clip="Misc/OffroadLoop.wav", loop=True, volume=0, playOnAwake=True)]))
    write("Misc/VexWheelSandDefault", dict(name="VexWheelSandDefault", components=[
        dict(type="ParticleSystem", emissionRate=40, startLifetime=1.2, startSpeed=1.5, startSize=0.4, endSize=1.6,
             startColor=[0.76, 0.64, 0.45, 0.5], gravity=[0, 0.3, 0], spread=0.5, maxParticles=120,
             playOnAwake=False, material="Misc/SandDust")]))
    write("VexCamera", dict(name="VexCamera", tag="MainCamera", components=[
        dict(type="VehicleCamera", distance=6, height=2.0, minimumFOV=55, maximumFOV=72, pivot="Pivot")],
        children=[dict(name="Pivot", components=[dict(type="Camera", fieldOfView=55, nearClipPlane=0.2,
                                                      farClipPlane=2000)])]))
    sounds()
    vinyls()

def sounds():
    def wav(path, seconds, sample):
        full = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with wave.open(full, "wb") as w:
            w.setnchannels(1); w.setsampwidth(2); w.setframerate(11025)
            n = int(11025 * seconds)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, sample(i / 11025.0))) * 12000))
                                   for i in range(n)))
    rnd = random.Random(7)
    wav("Misc/OffroadLoop.wav", 0.5, lambda t: rnd.uniform(-1, 1) * 0.6)
    # The gear change: a short low thump with a click of noise, over the engine note.
    wav("Misc/GearShift.wav", 0.12, lambda t: math.exp(-40 * t) * (0.7 * math.sin(2 * math.pi * 90 * t) +
                                                                   0.3 * rnd.uniform(-1, 1)))

def vinyls():
    # "000" is the plain (no vinyl) texture in every family, so the set-up vinyl always loads.
    for family in ("Plain", "Camouflage", "Colorful"):
        png("Vinyls/%s/000" % family, 8, 8, lambda x, y: (255, 255, 255, 255))
    camo = [[(86, 96, 60), (60, 70, 45), (120, 110, 80), (40, 45, 35)],
            [(150, 150, 150), (90, 90, 95), (200, 200, 200), (50, 50, 55)],
            [(190, 160, 110), (140, 110, 70), (220, 200, 160), (100, 80, 55)]]
    for i, pal in enumerate(camo):
        rnd = random.Random(i + 1)
        blobs = [(rnd.uniform(0, 64), rnd.uniform(0, 64), rnd.uniform(6, 16), rnd.randrange(4)) for _ in range(24)]
        def px(x, y, blobs=blobs, pal=pal):
            k = 0
            for bx, by, br, c in blobs:
                dx, dy = min(abs(x - bx), 64 - abs(x - bx)), min(abs(y - by), 64 - abs(y - by))
                if dx * dx + dy * dy < br * br: k = c
            return (*pal[k], 255)
        png("Vinyls/Camouflage/%03d" % (i + 1), 64, 64, px)
    # Plain vinyls: one-colour shapes the vinyl colour tints (white) over the body colour's dark tone.
    png("Vinyls/Plain/001", 64, 64, lambda x, y: (255, 255, 255, 255) if 24 <= y < 40 else (40, 40, 40, 255))
    png("Vinyls/Plain/002", 64, 64, lambda x, y: (255, 255, 255, 255) if (x + 2 * y) % 64 < 20 else (40, 40, 40, 255))
    png("Vinyls/Plain/003", 64, 64, lambda x, y: (255, 255, 255, 255) if ((x - 32) ** 2 + (y - 32) ** 2) < 150 else (40, 40, 40, 255))
    png("Vinyls/Colorful/001", 64, 64, lambda x, y: (255, 255, 255, 255) if (x // 8 + y // 8) % 2 else (30, 30, 30, 255))
    png("Vinyls/Colorful/002", 64, 64, lambda x, y: (255, 255, 255, 255) if (y // 6) % 2 else (200, 40, 40, 255))
    png("Vinyls/Colorful/003", 64, 64, lambda x, y: (255, 255, 255, 255) if ((x + y) // 10) % 2 else (40, 90, 220, 255))

if __name__ == "__main__":
    import sys
    main(with_controller="--no-controller" not in sys.argv, with_collision="--no-collision" not in sys.argv)
