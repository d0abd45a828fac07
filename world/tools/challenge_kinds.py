"""The challenge kinds as players see them: each kind's title, colour and pictogram. One table for the
map cursors (make_freeroam_content.py) and the starters on the road (make_events.py), so the map and
the road agree. Deterministic: plain arithmetic, no randomness."""
import math

# Kind, title, colour (0-255): the map's icons, the legend and the starters' glow.
KINDS = [("TimeTrial", "TIME TRIAL", (77, 217, 255)), ("Parkour", "PARKOUR", (255, 153, 38)),
         ("StreetShow", "SMASH-X", (255, 77, 77)), ("DriftExtreme", "DRIFT-X", (242, 102, 255)),
         ("SpeedCamera", "SPEED CAMERA", (255, 217, 51))]
COLOURS = {kind: colour for kind, _, colour in KINDS}
TITLES = {kind: title for kind, title, _ in KINDS}


def colour01(kind, alpha=1.0):
    """The kind's colour as a material's [r, g, b, a] from 0 to 1."""
    return [round(c / 255.0, 3) for c in COLOURS[kind]] + [alpha]


def _seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def _box(px, py, x0, y0, x1, y1):
    qx, qy = abs(px - (x0 + x1) / 2) - (x1 - x0) / 2, abs(py - (y0 + y1) / 2) - (y1 - y0) / 2
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0)


def glyph(kind, px, py):
    """Signed distance to the kind's pictogram on a 64 x 64 badge (< 0 inside, y down), and whether
    that part is drawn dark."""
    seg, box = _seg, _box
    if kind == "TimeTrial":  # a stopwatch
        d = abs(math.hypot(px - 32, py - 35) - 12) - 2
        d = min(d, box(px, py, 29, 15, 35, 20), seg(px, py, 32, 35, 32, 26) - 1.6, seg(px, py, 32, 35, 39, 35) - 1.6)
        return d, False
    if kind == "Parkour":  # a traffic cone
        inside = py <= 46 and abs(px - 32) <= (py - 14) * 12 / 32 + 0.01 and py >= 14
        d = -1.0 if inside else 1.0
        d = min(d, box(px, py, 17, 45, 47, 50))
        return d, inside and 29 <= py <= 34
    if kind == "StreetShow":  # a crate with its braces
        d = max(box(px, py, 20, 20, 44, 44), -box(px, py, 23, 23, 41, 41))
        d = min(d, seg(px, py, 23, 23, 41, 41) - 1.6, seg(px, py, 41, 23, 23, 41) - 1.6)
        return d, False
    if kind == "DriftExtreme":  # an S of two half rings: the line of a drift
        up = abs(math.hypot(px - 32, py - 25) - 8) - 2.4
        if px > 32 and py > 25:
            up = 9.0
        low = abs(math.hypot(px - 32, py - 41) - 8) - 2.4
        if px < 32 and py < 41:
            low = 9.0
        return min(up, low), False
    if kind == "SpeedCamera":  # a camera body with its lens
        body = box(px, py, 17, 24, 47, 45) - 0.5
        lens = math.hypot(px - 32, py - 34.5) - 7
        d = min(body, box(px, py, 21, 19, 29, 24))
        return d, lens < 0 and math.hypot(px - 32, py - 34.5) > 3.5
    return math.hypot(px - 32, py - 32) - 8, False


def badge(kind, colour, size=64, base=(15, 18, 26)):
    """A round dark badge ringed in colour with the kind's pictogram: size x size RGBA rows, top row
    first, transparent outside the disc. Drawn on a 64 grid and scaled, edges kept one pixel soft."""
    c, k = 31.5, size / 64.0
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            px, py = (x + 0.5) / k, (y + 0.5) / k
            r = math.hypot(px - c, py - c)
            disc = max(0.0, min(1.0, (30.5 - r) * k))
            ring = max(0.0, min(1.0, (4.5 - abs(r - 27.5)) * k))
            g, dark = glyph(kind, px, py)
            cover = max(0.0, min(1.0, 0.5 - g * k))
            col = [base[i] * (1 - ring) + colour[i] * ring for i in range(3)]
            ink = (20, 22, 30) if dark else colour
            col = [col[i] * (1 - cover) + ink[i] * cover for i in range(3)]
            row += bytes((int(round(col[0])), int(round(col[1])), int(round(col[2])), int(round(240 * disc))))
        rows.append(row)
    return rows
