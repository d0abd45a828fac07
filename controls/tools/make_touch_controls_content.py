#!/usr/bin/env python3
"""Writes the on-screen driving controls under content/Controls/: the pictures (pedals, arrows, steering
wheel, handbrake, NOS, repair, tilt) as PNGs drawn from signed distance fields, and the template
"Controls/TouchControls" that lays them out. Deterministic; run from anywhere. The files are committed,
so the build never runs this."""
import math, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import content_files  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def write_png(path, w, h, rgba):
    """An RGBA picture from its pixels row by row, top first."""
    rows = (rgba[y * w * 4:(y + 1) * w * 4] for y in range(h))
    content_files.write_png(os.path.join(ROOT, path + ".png"), w, h, rows)


def write_json(path, data):
    content_files.write_json(os.path.join(ROOT, path + ".json"), data, indent=1)


# ---- Signed distances in picture units (y up, origin at the centre) ----

def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def box(px, py, cx, cy, hw, hh, r=0.0):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def segment(px, py, ax, ay, bx, by, r):
    dx, dy, ex, ey = px - ax, py - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (dx * ex + dy * ey) / (ex * ex + ey * ey)))
    return math.hypot(dx - ex * t, dy - ey * t) - r


def polygon(px, py, pts):
    d = (px - pts[0][0]) ** 2 + (py - pts[0][1]) ** 2
    s = 1.0
    n = len(pts)
    j = n - 1
    for i in range(n):
        ex, ey = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
        wx, wy = px - pts[i][0], py - pts[i][1]
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        bx, by = wx - ex * t, wy - ey * t
        d = min(d, bx * bx + by * by)
        c1, c2, c3 = py >= pts[i][1], py < pts[j][1], ex * wy > ey * wx
        if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
            s = -s
        j = i
    return s * math.sqrt(d)


def ring(d, width):
    return abs(d) - width


# ---- Drawing: layers of (distance function, colour), painted back to front ----

DARK = (0.04, 0.05, 0.08, 0.55)
WHITE = (1, 1, 1, 1)
SOFT = (1, 1, 1, 0.35)


# Pictures are drawn at twice their layout size, so they stay sharp on screens taller than 720 pixels.
RES = 2


def render(path, w, h, layers):
    """layers: list of (sdf(x, y) in layout units, rgba), w by h layout units. Coverage from the distance
    gives a one-pixel soft edge."""
    W, H = w * RES, h * RES
    out = bytearray(W * H * 4)
    for j in range(H):
        y = (H / 2 - j - 0.5) / RES
        for i in range(W):
            x = (i + 0.5 - W / 2) / RES
            r = g = b = a = 0.0
            for sdf, col in layers:
                cov = max(0.0, min(1.0, 0.5 - sdf(x, y) * RES)) * col[3]
                if cov <= 0:
                    continue
                # Straight-alpha "over".
                na = cov + a * (1 - cov)
                r = (col[0] * cov + r * a * (1 - cov)) / na
                g = (col[1] * cov + g * a * (1 - cov)) / na
                b = (col[2] * cov + b * a * (1 - cov)) / na
                a = na
            k = (j * W + i) * 4
            out[k:k + 4] = bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
    write_png(path, W, H, out)


def pedal(path, w, h, ribs):
    hw, hh = w / 2 - 3, h / 2 - 3
    layers = [(lambda x, y: box(x, y, 0, 0, hw, hh, 18), DARK),
              (lambda x, y: ring(box(x, y, 0, 0, hw - 3, hh - 3, 15), 3), WHITE)]
    step = (2 * hh - 40) / (ribs - 1)
    for k in range(ribs):
        cy = -hh + 20 + k * step
        layers.append((lambda x, y, cy=cy: box(x, y, 0, cy, hw - 22, 4, 4), SOFT if k % 2 else WHITE))
    render(path, w, h, layers)


def base_circle(s):
    return [(lambda x, y: circle(x, y, 0, 0, s / 2 - 3), DARK),
            (lambda x, y: ring(circle(x, y, 0, 0, s / 2 - 6), 3), WHITE)]


def arrow(path, s, right):
    k = 1 if right else -1
    tri = [(k * 30, 0), (-k * 18, 34), (-k * 18, -34)]
    render(path, s, s, base_circle(s) + [(lambda x, y: polygon(x, y, tri) - 3, WHITE)])


def steering_wheel(path, s):
    R = s / 2 - 4
    layers = [(lambda x, y: ring(circle(x, y, 0, 0, R - 14), 14), DARK),
              (lambda x, y: ring(circle(x, y, 0, 0, R - 14), 9), WHITE)]
    # Three spokes: left, right and down, from the hub to the rim.
    hub, rim = R * 0.24, R - 22
    for ax, ay in ((-1, 0.12), (1, 0.12), (0, -1)):
        n = math.hypot(ax, ay)
        ux, uy = ax / n, ay / n
        layers.append((lambda x, y, ux=ux, uy=uy: segment(x, y, ux * hub, uy * hub, ux * rim, uy * rim, 7),
                       WHITE))
    layers += [(lambda x, y: circle(x, y, 0, 0, R * 0.24), DARK),
               (lambda x, y: ring(circle(x, y, 0, 0, R * 0.24), 4), WHITE)]
    # The top mark shows how far the wheel is turned.
    layers.append((lambda x, y: box(x, y, 0, R - 14, 8, 15, 3), (1.0, 0.55, 0.1, 1)))
    render(path, s, s, layers)


def lever(path, w, h):
    render(path, w, h, [(lambda x, y: segment(x, y, 0, -h / 2 + 10, 0, h / 2 - 22, 7), WHITE),
                        (lambda x, y: circle(x, y, 0, h / 2 - 18, 14), WHITE),
                        (lambda x, y: circle(x, y, 0, -h / 2 + 10, 9), SOFT)])


def handbrake_base(path, s):
    render(path, s, s, [(lambda x, y: box(x, y, 0, 0, s / 2 - 3, s / 2 - 3, 20), DARK),
                        (lambda x, y: ring(box(x, y, 0, 0, s / 2 - 6, s / 2 - 6, 17), 3), WHITE),
                        (lambda x, y: box(x, y, 0, -s / 2 + 26, s / 2 - 30, 5, 5), SOFT)])


def nos(path, s):
    bolt = [(8, 40), (-22, -4), (-2, -4), (-10, -40), (22, 6), (2, 6)]
    render(path, s, s, base_circle(s) + [(lambda x, y: polygon(x, y, bolt), (0.45, 0.85, 1, 1))])


def repair(path, s):
    # A wrench: a handle across the picture and an open ring at its upper end, the jaw facing out.
    def head(x, y):
        d = ring(circle(x, y, 12, 12, 10), 5)
        cut = box(*rot(x - 22, y - 22, math.radians(45)), 0, 0, 9, 5)
        return max(d, -cut)

    render(path, s, s, base_circle(s) + [(lambda x, y: segment(x, y, -22, -22, 5, 5, 6), WHITE), (head, WHITE)])


def rot(x, y, ang):
    c, s = math.cos(ang), math.sin(ang)
    return x * c + y * s, -x * s + y * c


def tilt(path, s):
    # A phone held sideways under a curved double arrow.
    def arc(x, y):
        return max(ring(circle(x, y, 0, -10, 40), 3), -(y - 14))

    render(path, s, s, base_circle(s) + [
        (lambda x, y: ring(box(x, y, 0, -14, 32, 17, 5), 3), WHITE),
        (arc, WHITE),
        (lambda x, y: polygon(x, y, [(-40, 4), (-28, 10), (-42, 22)]), WHITE),
        (lambda x, y: polygon(x, y, [(40, 4), (42, 22), (28, 10)]), WHITE)])


# ---- The template ----

def rect(kind, anchor, offset, size, **more):
    d = dict(type=kind, anchor=anchor, offset=offset, size=size)
    d.update(more)
    return d


def sprite(name, picture, size, anchor="center", offset=(0, 0), pivot=(0.5, 0.5), color=(1, 1, 1, 1), depth=20):
    return dict(name=name, components=[dict(type="UiSprite", sprite="Controls/" + picture, anchor=anchor,
                                            offset=list(offset), size=list(size), pivot=list(pivot),
                                            color=list(color), depth=depth)])


def label(text, size, offset, font=22):
    return dict(name="Label", components=[dict(type="UiLabel", text=text, anchor="center", offset=list(offset),
                                               size=list(size), fontSize=font, depth=22,
                                               color=[1, 1, 1, 0.9])])


def button(path, anchor, offset, size, control, children, pressed=(0.7, 0.7, 0.7, 1), picture="Picture"):
    """A touch area (an invisible rect) with a button that tints its picture, and the control component.
    path is the object's path in the template; object fields of the control are paths below it."""
    name = path.rsplit("/", 1)[-1]
    control = {k: (path + "/" + v if k.endswith("Pivot") or k == "indicator" else v) for k, v in control.items()}
    return dict(name=name, components=[
        rect("UiRect", anchor, list(offset), list(size), depth=20),
        dict(type="UiButton", tweenTarget=path + "/" + picture, pressedColor=list(pressed)),
        control], children=children)


GAS = (0.75, 1, 0.8, 1)
BRAKE = (1, 0.7, 0.68, 1)
P = "Controls/"


def template():
    pedals = dict(name="Pedals", components=[dict(type="UiPanel", stretch=True)], children=[
        # The pedal pictures stand on their lower edge, so pressing tips them back about it.
        # The gas pedal's touch area ends under the HUD's lowest side button (CINEMATIC, 242 up).
        button(P + "Pedals/gasButton", "bottomRight", (-92, 126), (150, 230),
               dict(type="GasButton", gasSpritePivot="Pivot"),
               [dict(name="Pivot", position=[0, -108, 0], children=[
                   sprite("Picture", "GasPedal", (120, 220), pivot=(0.5, 0), color=GAS)])],
               pressed=(0.5, 0.75, 0.55, 1), picture="Pivot/Picture"),
        button(P + "Pedals/brakeButton", "bottomRight", (-256, 106), (170, 190),
               dict(type="BrakeButton", brakeSpritePivot="Pivot"),
               [dict(name="Pivot", position=[0, -75, 0], children=[
                   sprite("Picture", "BrakePedal", (150, 150), pivot=(0.5, 0), color=BRAKE)])],
               pressed=(0.75, 0.45, 0.42, 1), picture="Pivot/Picture"),
        button(P + "Pedals/handBrakeButton", "bottomRight", (-256, 290), (120, 120),
               dict(type="HandBrakeButton", handBrakeSpritePivot="Lever"),
               [sprite("Picture", "HandbrakeBase", (110, 110), depth=20),
                dict(name="Lever", position=[0, -32, 0], children=[
                    sprite("Picture", "HandbrakeLever", (30, 80), pivot=(0.5, 0.1), depth=21)])]),
    ])
    arrows = dict(name="Arrows", components=[dict(type="UiPanel", stretch=True)], children=[
        button(P + "Arrows/leftButton", "bottomLeft", (96, 112), (160, 170),
               dict(type="ArrowsControlButton", left=True), [sprite("Picture", "ArrowLeft", (140, 140))]),
        button(P + "Arrows/rightButton", "bottomLeft", (270, 112), (170, 170),
               dict(type="ArrowsControlButton", right=True), [sprite("Picture", "ArrowRight", (140, 140))]),
    ])
    steering = dict(name="Steering", components=[dict(type="UiPanel", stretch=True)], children=[
        dict(name="steeringWheel", components=[
            dict(type="UiSprite", sprite="Controls/SteeringWheel", anchor="bottomLeft", offset=[160, 150],
                 size=[240, 240], depth=20),
            dict(type="SteeringWheel")]),
    ])
    tilt_set = dict(name="Tilt", components=[dict(type="UiPanel", stretch=True)], children=[
        dict(name="tiltSteering", components=[
            dict(type="AccelerometerInputSetter", indicator=P + "Tilt/tiltSteering/Icon")],
             children=[dict(name="Icon", components=[
                 dict(type="UiSprite", sprite="Controls/Tilt", anchor="bottomLeft", offset=[250, 84],
                      size=[110, 110], depth=20, alpha=0.8)])]),
    ])
    # NOS and repair sit above the steering set; each set moves them (TouchControlSet::nosPositions).
    nos_pivot = dict(name="NosPivot", children=[
        button(P + "NosPivot/nosButton", "bottomLeft", (96, 316), (124, 124), dict(type="NOSButton"),
               [sprite("Picture", "Nos", (116, 116)), label("NOS", (100, 30), (0, -74), 22)],
               pressed=(0.45, 0.7, 1, 1)),
        button(P + "NosPivot/repairButton", "bottomLeft", (230, 316), (96, 96), dict(type="RepairButton"),
               [sprite("Picture", "Repair", (84, 84))]),
    ])
    controls = dict(name="Controls", components=[dict(type="UiPanel", stretch=True)],
                    children=[pedals, arrows, steering, tilt_set, nos_pivot])
    return dict(name="TouchControls", components=[
        dict(type="UiPanel", stretch=True),
        dict(type="TouchControlSet", controls="Controls", arrowsControllerParent=P + "Arrows",
             steeringControllerParent=P + "Steering", tiltControllerParent=P + "Tilt",
             nosPivot=P + "NosPivot")], children=[controls])


def main():
    pedal("Controls/GasPedal", 120, 220, 6)
    pedal("Controls/BrakePedal", 150, 150, 4)
    arrow("Controls/ArrowLeft", 140, False)
    arrow("Controls/ArrowRight", 140, True)
    steering_wheel("Controls/SteeringWheel", 240)
    handbrake_base("Controls/HandbrakeBase", 110)
    lever("Controls/HandbrakeLever", 30, 80)
    nos("Controls/Nos", 116)
    repair("Controls/Repair", 84)
    tilt("Controls/Tilt", 110)
    write_json("Controls/TouchControls", template())


if __name__ == "__main__":
    main()
