#!/usr/bin/env python3
"""Writes the garage's map content under content/: one template per map in MapObjects/ (its name is the
map ID) and a picture per map in MapTextures/. Deterministic; the files are committed."""
import math, os, random, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import content_files  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

MAPS = [
    # ID, title, cash price, scene (the shown title is the string tables' "garage.map.<ID>")
    ("010", "NIGHT CITY  夜城", 0, "Freeroam"),
    ("020", "RACE TRACK  赛道", 5000, "Race"),
    ("030", "TEST GROUND  试车场", 2000, "Arena"),
]

def write(path, data):
    content_files.write_json(os.path.join(ROOT, path + ".json"), data, indent=1, ensure_ascii=False)

def png(path, w, h, pixel):
    """An RGB picture from pixel(x, y), y up."""
    rows = (b"".join(bytes(pixel(x, h - 1 - y)) for x in range(w)) for y in range(h))
    content_files.write_png(os.path.join(ROOT, path + ".png"), w, h, rows, alpha=False)

def clamp(v):
    return max(0, min(255, int(v)))

W, H = 256, 144

def city():
    rnd = random.Random(10)
    towers = []
    x = 0
    while x < W:
        w = rnd.randint(14, 30)
        towers.append((x, x + w, rnd.randint(40, 120), rnd.random()))
        x += w + rnd.randint(1, 4)
    def px(x, y):  # y up from the bottom
        sky = (10 + y * 0.25, 12 + y * 0.2, 40 + y * 0.5)
        for a, b, top, seed in towers:
            if a <= x < b and y < top:
                lit = ((x - a) % 5 < 2) and (y % 7 < 3) and ((x * 7 + y * 13 + int(seed * 100)) % 5 != 0)
                return (250, 210, 120) if lit else (22, 24, 36)
        if y < 12:
            stripe = (x // 16) % 2 == 0 and 5 < y < 7
            return (230, 230, 200) if stripe else (30, 30, 36)
        return tuple(clamp(c) for c in sky)
    return px

def track():
    def px(x, y):
        dx, dy = (x - W / 2) / (W * 0.42), (y - H / 2) / (H * 0.36)
        r = math.hypot(dx, dy)
        if 0.78 < r < 1.0:
            kerb = 0.78 < r < 0.81 or 0.97 < r < 1.0
            if kerb:
                return (220, 40, 30) if (int(math.atan2(dy, dx) * 20) % 2) else (240, 240, 240)
            return (45, 45, 52)
        return (30, 80 + (x * 3 + y * 5) % 9, 35)
    return px

def ground():
    def px(x, y):
        if 112 < x < 144:
            return (240, 200, 60) if (x in (127, 128) and (y // 10) % 2 == 0) else (40, 40, 46)
        if x < 60 and y < 70:
            return (190, 160, 100)
        glow = max(0, 60 - abs(x - 100) * 3) if y % 24 < 3 else 0
        return (clamp(24 + glow), clamp(26 + glow), clamp(32 + glow * 0.6))
    return px

def main():
    for (mid, title, price, scene), pic in zip(MAPS, [city(), track(), ground()]):
        write("MapObjects/" + mid, dict(name=mid, components=[
            dict(type="MapKeeper", mapTitle=title, textId="garage.map." + mid, mapPrice=price,
                 mapSceneName=scene)]))
        png("MapTextures/" + mid, W, H, pic)

if __name__ == "__main__":
    main()
