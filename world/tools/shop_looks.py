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
