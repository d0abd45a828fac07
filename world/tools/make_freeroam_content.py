#!/usr/bin/env python3
"""Writes the free-roam world's content: the night map (content/Freeroam/Map.json: roads and their graph,
ground, buildings, port, airport, the countryside's height map, lamps, ramps, trees, the tour route),
the trigger volumes (content/Freeroam/Zones.json), the cash notes (content/CashParents/0.json), the
building atlas (content/Misc/MainBuildingAtlasNight.png), the pause map picture and the small Misc
templates the world spawns. Deterministic: the same script writes the same bytes. Run from anywhere;
the files are committed, so the build never runs this."""
import math, os, random, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import content_files  # noqa: E402  (the JSON and PNG writers of every generator)
import pickup_looks  # noqa: E402  (the pickups' meshes, prints and materials)
import challenge_kinds  # noqa: E402  (the challenge kinds' titles, colours and pictograms)
import tnt_look  # noqa: E402  (the TNT charges' crates)
import look_canvas  # noqa: E402  (the looks' canvas and font)
import shop_looks  # noqa: E402  (the shops' badges on the maps and over their entrances)
import smash_props  # noqa: E402  (the street show's props and their wrecks)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
rng = random.Random(1337)

def write(path, data):
    # The map is the one large file: written without spaces.
    compact = path == "Freeroam/Map"
    content_files.write_json(os.path.join(ROOT, path + ".json"), data,
                             separators=(",", ":") if compact else None, indent=None if compact else 1)

def png(path, w, h, rows):
    """rows: top-down list of bytearrays of RGBA."""
    look_canvas.write_png(ROOT, path, w, h, rows)

def r1(v):
    return round(v, 2)

# ---------------------------------------------------------------- the plan
HALF = 1600  # the map spans -1600..1600 on x and z, walled round
# The areas tile the whole map inside its walls, so wherever the car is it is in one of them: the grass
# between the city and the country belongs half to each side.
AREAS = {
    "City": [-1600, -1600, 300, -25],
    "Port": [300, -1600, 1600, -25],
    "Offroad": [-1600, -25, 0, 1600],
    "Airport": [0, -25, 1600, 1600],
}
GRID_X = [-1425 + 150 * i for i in range(12)]   # city avenues
GRID_Z = [-1425 + 150 * j for j in range(9)]    # city streets
BOULEVARD_Z = GRID_Z[4]                         # -825: the long straight, wider
ROAD_W, BOULEVARD_W = 14, 22
SPAWN = [-900.0, 0.6, BOULEVARD_Z - 5.5]

nodes, node_index, roads = [], {}, []

def node(x, z):
    key = (round(x, 2), round(z, 2))
    if key not in node_index:
        node_index[key] = len(nodes)
        nodes.append([r1(x), r1(z)])
    return node_index[key]

def road(a, b, width, area, surface="Tarmac", speed=50, traffic=True):
    roads.append(dict(a=node(*a), b=node(*b), width=width, area=area, surface=surface, speed=speed,
                      traffic=traffic))

def polyline(points, width, area, **kw):
    for p, q in zip(points, points[1:]):
        road(p, q, width, area, **kw)

def arc(cx, cz, radius, a0, a1, steps):
    return [(cx + radius * math.cos(math.radians(a0 + (a1 - a0) * k / steps)),
             cz + radius * math.sin(math.radians(a0 + (a1 - a0) * k / steps))) for k in range(steps + 1)]

# City grid; the four outer corners are wide arcs for drifting.
corners = {(0, 0), (len(GRID_X) - 1, 0), (0, len(GRID_Z) - 1), (len(GRID_X) - 1, len(GRID_Z) - 1)}
for j, z in enumerate(GRID_Z):
    for i in range(len(GRID_X) - 1):
        if (i, j) in corners or (i + 1, j) in corners:
            continue
        w = BOULEVARD_W if z == BOULEVARD_Z else ROAD_W
        road((GRID_X[i], z), (GRID_X[i + 1], z), w, "City", speed=60 if z == BOULEVARD_Z else 50)
for i, x in enumerate(GRID_X):
    for j in range(len(GRID_Z) - 1):
        if (i, j) in corners or (i, j + 1) in corners:
            continue
        road((x, GRID_Z[j]), (x, GRID_Z[j + 1]), ROAD_W, "City")
x0, x1, z0, z1 = GRID_X[0], GRID_X[-1], GRID_Z[0], GRID_Z[-1]
polyline(arc(GRID_X[1], GRID_Z[1], 150, 180, 270, 8), ROAD_W, "City")
polyline(arc(GRID_X[-2], GRID_Z[1], 150, 270, 360, 8), ROAD_W, "City")
polyline(arc(GRID_X[-2], GRID_Z[-2], 150, 0, 90, 8), ROAD_W, "City")
polyline(arc(GRID_X[1], GRID_Z[-2], 150, 90, 180, 8), ROAD_W, "City")

# Port: a grid of quay roads beside the water.
PORT_X, PORT_Z = [450, 700, 1100, 1250], [-1400, -825, -300]
for z in PORT_Z:
    polyline([(x, z) for x in PORT_X], ROAD_W, "Port", speed=40)
for x in (450, 700, 1100):
    polyline([(x, z) for z in PORT_Z], ROAD_W, "Port", speed=40)
QUAY_X, QUAY_Z = 1320, -1480  # water beyond x > QUAY_X and z < QUAY_Z
# Airport: access road, apron link, taxiway, runway.
polyline([(75, 150), (75, 700)], ROAD_W, "Airport", speed=60)
polyline([(75, 700), (600, 700), (1000, 700), (1200, 700), (1300, 700)], ROAD_W, "Airport", speed=50)
road((600, 700), (600, 850), ROAD_W, "Airport", traffic=False)
road((1200, 700), (1200, 820), ROAD_W, "Airport", traffic=False)
polyline([(250, 1150), (300, 1150), (600, 1150), (850, 1150), (1400, 1150), (1450, 1150)], 20, "Airport", surface="Tarmac",
         traffic=False, speed=40)
for x in (300, 850, 1400):
    road((x, 1150), (x, 1300), 20, "Airport", traffic=False)
polyline([(150, 1300), (300, 1300), (850, 1300), (1400, 1300), (1500, 1300)], 45, "Airport", traffic=False,
         speed=120)
road((600, 850), (600, 1150), 20, "Airport", traffic=False)
# Connections between the areas.
road((GRID_X[-1], BOULEVARD_Z), (450, BOULEVARD_Z), BOULEVARD_W, "PortCity", speed=60)
road((75, GRID_Z[-1]), (75, 150), ROAD_W, "CityAirport", speed=60)
road((-825, GRID_Z[-1]), (-825, 170), ROAD_W, "CityOffroad", speed=50)
road((75, 700), (-60, 700), ROAD_W, "AirportOffroad", speed=50, traffic=False)
# Countryside dirt tracks (they follow the hills; drawn on the terrain, not as road surface).
T = {0: (-825, 170), 1: (-820, 450), 2: (-550, 700), 3: (-60, 700), 4: (-400, 1000), 5: (-700, 1300),
     6: (-1100, 1250), 7: (-1350, 900), 8: (-1200, 500), 9: (-900, 800)}
for a, b in [(0, 1), (1, 2), (2, 3), (2, 4), (4, 5), (5, 6), (6, 7), (7, 8), (8, 1), (2, 9), (9, 6)]:
    road(T[a], T[b], 10, "Offroad", surface="Dirt", speed=40, traffic=False)

# ---------------------------------------------------------------- ground, water, walls
ground = []
def ground_rect(rect, area, kind):
    ground.append(dict(rect=[r1(v) for v in rect], area=area, kind=kind))

ground_rect([-1600, -1600, 300, -150], "City", "sidewalk")
ground_rect([300, -1480, QUAY_X, -150], "Port", "concrete")
ground_rect([300, -1600, 1600, -1480], "Port", "water")
ground_rect([QUAY_X, -1480, 1600, -150], "Port", "water")
ground_rect([0, -150, 1600, 100], "CityAirport", "grass")
ground_rect([-1600, -150, 0, 100], "CityOffroad", "grass")
ground_rect([0, 100, 1600, 1600], "Airport", "grass")
# The countryside's flat rim round its height map (the height map starts at 0 at its edges).
for rect in ([-1600, 100, 0, 150], [-1600, 1550, 0, 1600], [-1600, 150, -1550, 1550], [-50, 150, 0, 1550]):
    ground_rect(rect, "Offroad", "grass")
ground_rect([300, 850, 1000, 1100], "Airport", "apron")
ground_rect([1000, 800, 1420, 1100], "Airport", "apron")
water = [[300, -1600, 1600, -1480], [QUAY_X, -1480, 1600, -150]]

# ---------------------------------------------------------------- boxes: buildings, port, airport
boxes = []
def box(area, kind, cx, cz, sx, sy, sz, y0=0.0, color=None, collide=True):
    b = dict(area=area, kind=kind, c=[r1(cx), r1(y0 + sy / 2), r1(cz)], s=[r1(sx), r1(sy), r1(sz)])
    if color:
        b["color"] = [round(c, 3) for c in color]
    if not collide:
        b["solid"] = False
    boxes.append(b)

PARKS = {(2, 6), (6, 2), (8, 5), (4, 4)}   # blocks (i, j) left open: stunt parks
parks = []
for i in range(len(GRID_X) - 1):
    for j in range(len(GRID_Z) - 1):
        ax0, ax1 = GRID_X[i] + ROAD_W / 2 + 4, GRID_X[i + 1] - ROAD_W / 2 - 4
        wz0 = BOULEVARD_W if GRID_Z[j] == BOULEVARD_Z else ROAD_W
        wz1 = BOULEVARD_W if GRID_Z[j + 1] == BOULEVARD_Z else ROAD_W
        az0, az1 = GRID_Z[j] + wz0 / 2 + 4, GRID_Z[j + 1] - wz1 / 2 - 4
        if (i, j) in corners or (i == len(GRID_X) - 2 and j == len(GRID_Z) - 2) or \
                (i == 0 and j == 0) or (i == 0 and j == len(GRID_Z) - 2) or (i == len(GRID_X) - 2 and j == 0):
            continue  # the arcs cut the corner blocks
        if (i, j) in PARKS:
            parks.append((ax0, az0, ax1, az1))
            ground_rect([ax0, az0, ax1, az1], "City", "grass")
            continue
        centre = math.hypot((GRID_X[i] + 75 + 600) / 900, (GRID_Z[j] + 75 + 825) / 700)
        tall = max(0.25, 1.2 - centre)
        nx, nz = rng.choice([(2, 2), (3, 2), (2, 3), (3, 3)])
        gap = 6
        lw, lz = (ax1 - ax0 - gap * (nx - 1)) / nx, (az1 - az0 - gap * (nz - 1)) / nz
        for a in range(nx):
            for b in range(nz):
                if nx * nz > 4 and rng.random() < 0.15:
                    continue
                cx, cz = ax0 + lw / 2 + a * (lw + gap), az0 + lz / 2 + b * (lz + gap)
                h = rng.uniform(12, 30) + rng.random() ** 2 * 90 * tall
                sx, sz = lw * rng.uniform(0.8, 1.0), lz * rng.uniform(0.8, 1.0)
                box("City", "building", cx, cz, sx, round(h / 3.5) * 3.5, sz)

# Port: container stacks, cranes on the quay, warehouses.
CONTAINER_COLOURS = [(0.7, 0.15, 0.1), (0.1, 0.3, 0.6), (0.15, 0.45, 0.2), (0.75, 0.5, 0.1), (0.5, 0.5, 0.52),
                     (0.55, 0.1, 0.4)]
def container_yard(x0_, z0_, x1_, z1_):
    z, row = z0_, 0
    while z + 2.6 < z1_:
        x = x0_
        while x + 12.2 < x1_:
            if rng.random() < 0.85:
                levels = rng.choice([1, 1, 2, 2, 3, 4])
                for level in range(levels):
                    # One collider per stack (on its bottom box), every box drawn in its own colour.
                    box("Port", "container", x + 6.1, z + 1.3, 12.2, 2.6, 2.5, y0=level * 2.6,
                        color=rng.choice(CONTAINER_COLOURS), collide=level == 0)
                    if level == 0:
                        boxes[-1]["ch"] = r1(levels * 2.6)
            x += 13 if rng.random() < 0.8 else 26
        row += 1
        z += 3.4 if row % 3 else 16
container_yard(470, -1380, 690, -850)
container_yard(720, -800, 1080, -320)
container_yard(470, -800, 690, -320)
for wx in (760, 900, 1040):
    box("Port", "warehouse", wx + 10, -1100, 60, 14, 120, color=(0.35, 0.37, 0.4))
for cz in (-1350, -1150, -950, -750, -550, -350):
    # A crane: two legs either side of the quay road, a girder over them reaching out over the water.
    for dz in (-8, 8):
        box("Port", "crane", 1260, cz + dz, 2, 36, 2, color=(0.8, 0.55, 0.1))
        box("Port", "crane", 1300, cz + dz, 2, 36, 2, color=(0.8, 0.55, 0.1))
    box("Port", "crane", 1300, cz, 120, 4, 18, y0=36, color=(0.8, 0.55, 0.1), collide=False)
    box("Port", "crane", 1265, cz, 14, 8, 20, y0=40, color=(0.85, 0.85, 0.8), collide=False)
# Quay bollards along the edge (low, so the car can be stopped by them but can still drive off).
for qz in range(-1460, -160, 40):
    box("Port", "bollard", QUAY_X - 1.5, qz, 0.6, 0.8, 0.6, color=(0.9, 0.8, 0.1))

# Airport: hangars, a terminal with a tower, runway lights (drawn only).
for hx in (330, 450, 760):  # clear of the apron road at x = 600
    box("Airport", "hangar", hx, 1040, 110, 22, 70, color=(0.45, 0.47, 0.5))
box("Airport", "terminal", 1210, 960, 300, 18, 110)
box("Airport", "tower", 1080, 1060, 14, 42, 14, color=(0.6, 0.62, 0.65))
box("Airport", "tower", 1080, 1060, 22, 8, 22, y0=42, color=(0.3, 0.9, 1.0))
for rx in range(160, 1500, 30):
    for side in (-1, 1):
        box("Airport", "runwayLight", rx, 1300 + side * 23.5, 0.5, 0.3, 0.5, color=(1, 1, 1), collide=False)
for tx in range(260, 1450, 40):
    for side in (-1, 1):
        box("Airport", "taxiLight", tx, 1150 + side * 10.8, 0.4, 0.25, 0.4, color=(0.2, 0.5, 1), collide=False)
# The city's outer edge: concrete barriers where the grid ends (the map wall stands beyond).

# ---------------------------------------------------------------- countryside height map
TERRAIN = [-1550, 150, -50, 1550]
RES = 193
def seg_dist(px, pz, a, b):
    ax, az = a
    bx, bz = b
    dx, dz = bx - ax, bz - az
    t = max(0, min(1, ((px - ax) * dx + (pz - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(px - (ax + t * dx), pz - (az + t * dz))
dirt = [(nodes[r["a"]], nodes[r["b"]]) for r in roads if r["surface"] == "Dirt"]
TERRAIN_H = 60.0
heights = []
for zi in range(RES):
    for xi in range(RES):
        x = TERRAIN[0] + (TERRAIN[2] - TERRAIN[0]) * xi / (RES - 1)
        z = TERRAIN[1] + (TERRAIN[3] - TERRAIN[1]) * zi / (RES - 1)
        h = 0.5 + 0.25 * math.sin(x / 170.0 + 1.3) * math.cos(z / 210.0) + 0.18 * math.sin(x / 73.0 + z / 91.0) \
            + 0.1 * math.cos(x / 41.0 - z / 57.0)
        u, v = xi / (RES - 1), zi / (RES - 1)
        edge = min(u, 1 - u, v, 1 - v) * 14
        h *= max(0.0, min(1.0, edge))
        d = min(seg_dist(x, z, a, b) for a, b in dirt)
        # Tracks run on a gentler, lower version of the hills; the two entrances meet the tarmac at 0.
        flat = max(0.0, min(1.0, (d - 8) / 90))
        h = h * (0.45 + 0.55 * flat)
        for ex, ez in (T[0], T[3]):
            e = math.hypot(x - ex, z - ez)
            h *= max(0.0, min(1.0, (e - 30) / 120))
        heights.append(round(max(0.0, h), 4))
# The countryside's ramps, on its tracks. Each stands on a level pad: a ramp whose lip met a rising hill
# would run into the hill, and a car coming down its face would be driven under the ground there.
RAMP_PAD_FLAT, RAMP_PAD_BLEND = 16.0, 30.0  # metres round the ramp's middle: level, then back to the hills
def terrain_height(x, z):
    fx = (x - TERRAIN[0]) / (TERRAIN[2] - TERRAIN[0]) * (RES - 1)
    fz = (z - TERRAIN[1]) / (TERRAIN[3] - TERRAIN[1]) * (RES - 1)
    if fx < 0 or fz < 0 or fx > RES - 1 or fz > RES - 1:
        return 0.0
    xi, zi = min(int(fx), RES - 2), min(int(fz), RES - 2)
    tx, tz = fx - xi, fz - zi
    h00, h10 = heights[zi * RES + xi], heights[zi * RES + xi + 1]
    h01, h11 = heights[(zi + 1) * RES + xi], heights[(zi + 1) * RES + xi + 1]
    # On the collider's triangles, split from (x+1, z) to (x, z+1), as the game samples them.
    if tx + tz <= 1:
        return (h00 + tx * (h10 - h00) + tz * (h01 - h00)) * TERRAIN_H
    return (h11 + (1 - tx) * (h01 - h11) + (1 - tz) * (h10 - h11)) * TERRAIN_H
# Each ramp on the most level stretch of the middle of its track, so its pad cuts little into the hills.
OFFROAD_RAMPS = []
for a, b in ((T[1], T[2]), (T[4], T[5]), (T[6], T[7]), (T[8], T[1]), (T[2], T[4])):
    yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
    dx, dz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    def rise(frac):
        x, z = a[0] + (b[0] - a[0]) * frac, a[1] + (b[1] - a[1]) * frac
        ends = [terrain_height(x + dx * s_, z + dz * s_) for s_ in (-RAMP_PAD_FLAT, 12, 24 + RAMP_PAD_FLAT)]
        return max(ends) - min(ends)
    frac = min((0.3 + 0.025 * k for k in range(17)), key=rise)
    OFFROAD_RAMPS.append((a[0] + (b[0] - a[0]) * frac, a[1] + (b[1] - a[1]) * frac, yaw))
for x, z, yaw in OFFROAD_RAMPS:
    cx, cz = x + math.sin(math.radians(yaw)) * 12, z + math.cos(math.radians(yaw)) * 12
    level = terrain_height(cx, cz) / TERRAIN_H
    reach = RAMP_PAD_FLAT + RAMP_PAD_BLEND
    for zi in range(RES):
        pz = TERRAIN[1] + (TERRAIN[3] - TERRAIN[1]) * zi / (RES - 1)
        if abs(pz - cz) > reach:
            continue
        for xi in range(RES):
            px = TERRAIN[0] + (TERRAIN[2] - TERRAIN[0]) * xi / (RES - 1)
            e = math.hypot(px - cx, pz - cz)
            if e < reach:
                w = max(0.0, min(1.0, (e - RAMP_PAD_FLAT) / RAMP_PAD_BLEND))
                w = w * w * (3 - 2 * w)
                heights[zi * RES + xi] = round(level * (1 - w) + heights[zi * RES + xi] * w, 4)
trees = []
while len(trees) < 700:
    x, z = rng.uniform(TERRAIN[0] + 30, TERRAIN[2] - 30), rng.uniform(TERRAIN[1] + 30, TERRAIN[3] - 30)
    if min(seg_dist(x, z, a, b) for a, b in dirt) < 16:
        continue
    trees.append(dict(p=[r1(x), r1(terrain_height(x, z)), r1(z)], h=r1(rng.uniform(6, 14))))

# ---------------------------------------------------------------- ramps and stunt spots
ramps = []
def ramp(area, x, z, yaw, length=18, width=8, height=2.5, y=0.0):
    ramps.append(dict(area=area, p=[r1(x), r1(y), r1(z)], yaw=yaw, length=length, width=width, height=height))
# City parks: a kicker and a big ramp each (yaw 0 faces +z, 90 faces +x).
for n, (ax0, az0, ax1, az1) in enumerate(parks):
    ramp("City", ax0 + 30, (az0 + az1) / 2 - 20, 90, length=20, height=3)
    ramp("City", (ax0 + ax1) / 2 + 25, az0 + 20, 0, length=14, height=1.8)
ramp("Port", 900, -700, 90, length=24, width=10, height=5.2)      # onto the container rows
ramp("Airport", 800, 1300, 270, length=26, width=12, height=4)    # mid-runway, take-off westward
ramp("Airport", 950, 1150, 90, length=16, width=10, height=2)     # on the taxiway
for x, z, yaw in OFFROAD_RAMPS:
    ramp("Offroad", x, z, round(yaw, 1), length=12, width=9, height=2.2, y=terrain_height(x, z) - 0.05)

# ---------------------------------------------------------------- lamps
lamps = []
def lamp_row(a, b, width, area, every, start=20):
    ax, az = a
    bx, bz = b
    length = math.hypot(bx - ax, bz - az)
    if length < 30:
        return
    dx, dz = (bx - ax) / length, (bz - az) / length
    s, side = start, 1
    while s < length - 10:
        # Right-hand normal of the road direction is (dz, -dx).
        px = ax + dx * s + dz * side * (width / 2 + 1.5)
        pz = az + dz * s - dx * side * (width / 2 + 1.5)
        yaw = math.degrees(math.atan2(-dz * side, dx * side))  # the head reaches over the road
        lamps.append(dict(area=area, p=[r1(px), r1(pz)], yaw=round(yaw, 1)))
        s += every
        side = -side
for r in roads:
    if r["surface"] == "Dirt":
        continue
    every = {"City": 64, "Port": 70, "PortCity": 60, "CityAirport": 70, "CityOffroad": 70}.get(r["area"], 0)
    if r["area"] == "Airport" and r["width"] <= ROAD_W:
        every = 70
    if every:
        lamp_row(nodes[r["a"]], nodes[r["b"]], r["width"], r["area"], every)

# The apron and the terminal front are lit from their edges.
for (a, b) in (((300, 855), (1000, 855)), ((1000, 805), (1420, 805)), ((300, 1095), (1000, 1095))):
    lamp_row(a, b, 0, "Airport", 55, start=10)

# ---------------------------------------------------------------- the tour
ROUTE = [(SPAWN[0], BOULEVARD_Z), (GRID_X[-1], BOULEVARD_Z), (450, BOULEVARD_Z), (1100, BOULEVARD_Z),
         (1100, -300), (700, -300), (700, BOULEVARD_Z), (450, BOULEVARD_Z), (GRID_X[-1], BOULEVARD_Z),
         (75, BOULEVARD_Z), (75, GRID_Z[-1]), (75, 150), (75, 700), (600, 700), (600, 850), (600, 1150),
         (600, 850), (600, 700), (75, 700), (-60, 700), T[2], T[1], T[0], (-825, GRID_Z[-1]),
         (-825, BOULEVARD_Z), (SPAWN[0], BOULEVARD_Z)]

write("Freeroam/Map", dict(
    bounds=[-HALF, -HALF, HALF, HALF], spawn=dict(position=SPAWN, yaw=90), areas=AREAS,
    nodes=nodes, roads=roads, ground=ground, water=water, boxes=boxes, ramps=ramps, lamps=lamps, trees=trees,
    terrain=dict(rect=TERRAIN, resolution=RES, height=TERRAIN_H, heights=heights),
    route=[[r1(x), r1(z)] for x, z in ROUTE]))

# ---------------------------------------------------------------- trigger volumes
def trigger(name, tag, pos, size, components=(), children=(), extra=None):
    o = dict(name=name, tag=tag, position=[r1(v) for v in pos],
             components=[dict(type="BoxCollider", isTrigger=True, size=size)] + list(components))
    if children:
        o["children"] = list(children)
    if extra:
        o.update(extra)
    return o

def interactive(name, enter, exit_, pos, size):
    return trigger(name, "interactiveTrigger", pos, size,
                   [dict(type="InteractiveTrigger", voidEnterName=enter, voidExitName=exit_)])

zones = []
# Areas: each volume covers its area and reaches over its connections, so the next area is shown
# before the last one is hidden, whichever way the car drives.
AREA_VOLUMES = {"City": ([-1600, -1600, 330, 60], "EnableCity", "DisableCity"),
                "Port": ([200, -1600, 1600, -100], "EnablePort", "DisablePort"),
                "Offroad": ([-1600, -20, 20, 1600], "EnableOffroad", "DisableOffroad"),
                "Airport": ([-140, -100, 1600, 1600], "EnableAirport", "DisableAirport")}
for name, (rect, en, ex) in AREA_VOLUMES.items():
    zones.append(interactive("Area" + name, en, ex, [(rect[0] + rect[2]) / 2, 40, (rect[1] + rect[3]) / 2],
                             [rect[2] - rect[0], 160, rect[3] - rect[1]]))
# Water: a restart zone that puts the car back on the nearest quay point.
restarts = [[QUAY_X - 30, 0.5, z] for z in range(-1400, -200, 200)] + \
           [[x, 0.5, QUAY_Z + 30] for x in range(450, 1300, 200)]
for n, rect in enumerate(water):
    zones.append(trigger("Water%d" % n, "restartZone", [(rect[0] + rect[2]) / 2, -4, (rect[1] + rect[3]) / 2],
                         [rect[2] - rect[0], 6, rect[3] - rect[1]],
                         [dict(type="RestartCarPositions", restartPositions=["Points/P%02d" % k for k in
                                                                             range(len(restarts))])],
                         [dict(name="Points", position=[-(rect[0] + rect[2]) / 2, 4, -(rect[1] + rect[3]) / 2],
                               children=[dict(name="P%02d" % k, position=p,
                                              rotation=[0, 270 if p[0] > QUAY_X - 40 else 0, 0])
                                         for k, p in enumerate(restarts)])]))
# Diamonds and map pieces at the stunt spots.
# The first hangs over the west park's big ramp (it stood inside the tower of the block south of it).
DIAMONDS = [(-1060, 4.5, -430), (905, 13, -640), (600, 2, 1100), (-700, terrain_height(-700, 1300) + 2, 1300),
            (1210, 20, 960), (-300, 2, -1350)]
# And one where each ramp's jump lands (the port's lands on the containers, which have theirs), so
# every area holds a few a player finds by jumping; new ones go at the end, keeping the stored IDs.
for rp in ramps:
    if rp["area"] == "Port":
        continue
    fx, fz = math.sin(math.radians(rp["yaw"])), math.cos(math.radians(rp["yaw"]))
    lx, lz = rp["p"][0] + fx * (rp["length"] + 18), rp["p"][2] + fz * (rp["length"] + 18)
    inland = TERRAIN[0] <= lx <= TERRAIN[2] and TERRAIN[1] <= lz <= TERRAIN[3]
    DIAMONDS.append((r1(lx), r1((terrain_height(lx, lz) if inland else 0.0) + 1.6), r1(lz)))
DIAMONDS.append((1240, 1.6, -300))  # at the end of the port's last quay road
for n, p in enumerate(DIAMONDS):
    zones.append(trigger("Diamond%d" % n, "diamond", p, [3, 3, 3], [
        dict(type="DiamondProperties", diamondID="W%02d" % n), dict(type="PickupSpin", degreesPerSecond=120),
        dict(type="PickupFeedback", sparkle="Misc/DiamondSparkle", sound="Sounds/Upgrade")],
        [pickup_looks.look("Diamond", "Diamond")]))
ITEMS = [(-450, 1.5, -1280), (1150, 1.5, -1420), (1450, 1.5, 1180), (-1300, terrain_height(-1300, 900) + 1.5, 900),
         (200, 1.5, -1400)]
for n, p in enumerate(ITEMS):
    zones.append(trigger("MapPiece%d" % n, "item", p, [3, 3, 3], [
        dict(type="ItemProperties", itemType="CollectibleMap", itemID=str(n)),
        dict(type="PickupSpin", degreesPerSecond=70),
        dict(type="PickupFeedback", sparkle="Misc/MapSparkle", sound="Sounds/Select")],
        [pickup_looks.look("MapPiece", "MapPiece")]))
# Zones run by name through interactive triggers.
ZONE_SPOTS = [("NoGravity", "EnterNoGravityZone", "ExitNoGravityZone", (600, 11, 1000), [30, 20, 60]),
              ("NoGravityHill", "EnterNoGravityZone", "ExitNoGravityZone", (-900, 50, 800), [40, 30, 40]),
              ("BonusCashBoulevard", "CashBonusAreaEnter", "CashBonusAreaExit", (-300, 3, BOULEVARD_Z), [400, 8, 22]),
              ("BonusCashRunway", "CashBonusAreaEnter", "CashBonusAreaExit", (850, 5, 1300), [600, 12, 45]),
              ("BonusCashPark", "CashBonusAreaEnter", "CashBonusAreaExit", (-1050, 5, -300), [120, 12, 120]),
              ("ReverbWarehouse", "AudioReverbZoneEnter", "AudioReverbZoneExit", (1045, 7, -1100), [40, 14, 130]),
              ("ReverbHangar", "AudioReverbZoneEnter", "AudioReverbZoneExit", (600, 8, 920), [30, 16, 40])]
def ground_y(p):
    """The ground under a spot, as a height above the spot's own (a marking's local y)."""
    x, y, z = p
    h = terrain_height(x, z) if TERRAIN[0] <= x <= TERRAIN[2] and TERRAIN[1] <= z <= TERRAIN[3] else 0.0
    return r1(h - y + 0.06)
for name, en, ex, p, s in ZONE_SPOTS:
    z = interactive(name, en, ex, p, s)
    # Zero gravity and bonus cash show where they start on the ground; reverb is heard, not seen.
    kind = {"EnterNoGravityZone": "NoGravity", "CashBonusAreaEnter": "BonusCash"}.get(en)
    if kind:
        along = 0 if s[0] >= s[2] else 2
        ends = [0.0] if s[along] <= 150 else [-s[along] / 2 + 8, s[along] / 2 - 8]
        marks = []
        for k, e in enumerate(ends):
            m = pickup_looks.ring(kind, 0, big=True, name="Marking%d" % k)
            m["position"] = [e if along == 0 else 0, ground_y(p), e if along == 2 else 0]
            marks.append(m)
        z["children"] = marks
    zones.append(z)
EFFECTS = [("Repair", "RepairCarTrigger", pickup_looks.look("Plus", "Repair"), [(-150, 1.5, -525), (700, 1.5, -1000),
                                                                      (75, 1.5, 400)]),
           ("DoubleScore", "DoubleScoreTrigger", pickup_looks.look("Badge", "DoubleScoreRing"),
            [(-1200, 1.5, BOULEVARD_Z + 5), (1100, 1.5, -600), (-550, terrain_height(-550, 700) + 1.5, 700)]),
           ("Tire", "TireTrigger", pickup_looks.look("Tyre", "Tire"), [(-600, 1.5, -1125), (300, 1.5, 700)])]
for name, op, icon, spots in EFFECTS:
    for n, p in enumerate(spots):
        # The icon turns and bobs over a ring on the ground that says what it does.
        zones.append(trigger("%s%d" % (name, n), "interactiveTrigger", p, [5, 3, 5],
                             [dict(type="InteractiveTrigger", voidEnterName=op, voidExitName=""),
                              dict(type="PickupSpin", degreesPerSecond=90)],
                             [icon, pickup_looks.ring(name, ground_y(p))]))
for n, (p, yaw) in enumerate([((-600, 1, BOULEVARD_Z - 5.5), 90), ((300, 1, 1300), 90), ((75, 1, 300), 0),
                               ((-1425, 1, -675), 0)]):
    zones.append(trigger("SpeedBoost%d" % n, "speedBoost", p, [8, 3, 8],
                         children=[pickup_looks.look("BoostArrows", "Boost", y=ground_y(p))],
                         extra=dict(rotation=[0, yaw, 0])))
for n, p in enumerate([(-1080, 0.8, -1230), (1000, 0.8, -450), (-1200, terrain_height(-1200, 500) + 0.8, 520)]):
    zones.append(trigger("Tnt%d" % n, "tnt", p, [2, 2, 2], children=[tnt_look.look(1.4)]))
zones.append(trigger("BigTnt0", "bigTnt", (1450, 1.2, 1150), [3, 3, 3], children=[tnt_look.look(2.4)]))
for n, (p, name) in enumerate([((1250, 3, -1470), "COUNTRYSIDE"), ((GRID_X[0] - 40, 3, -1200), "BUY A CAR"),
                               ((1580, 3, 700), "NORTH SHORE")]):
    zones.append(trigger("LockedMap%d" % n, "lockedMap", p, [30, 8, 30],
                         [dict(type="LockedMapKeeper", mapName=name)]))
def shop_building(x, z):
    """The building a shop's entrance stands before (the first behind it, +z): its front's z and width."""
    behind = [b for b in boxes if b["kind"] == "building" and abs(b["c"][0] - x) < b["s"][0] / 2 and
              z - 6 < b["c"][2] - b["s"][2] / 2 < z + 12]
    b = min(behind, key=lambda b: b["c"][2] - b["s"][2] / 2)
    return b["c"][2] - b["s"][2] / 2, min(shop_looks.FRONT_W, b["s"][0] - 2)
SHOP_WIDTHS = {}
for name, p in (("CarShop", (-600, 2, BOULEVARD_Z + 18)), ("TuningShop", (-150, 2, -1125 + 14))):
    # The ground floor of the building behind is the shop, lit, with its sign over the door; its badge
    # floats over the entrance and marks it on both maps (ShopIconSpawner).
    face, SHOP_WIDTHS[name] = shop_building(p[0], p[2])
    zones.append(trigger(name, "ShopTrigger", p, [12, 4, 8],
                         [dict(type="ShopTriggerProperties"), dict(type="ShopIconSpawner", iconNameToSpawn=name + "Icon")],
                         [shop_looks.entrance_marking(name, [12, 4, 8], -p[1], face - p[2]),
                          shop_looks.front(name, -p[1], r1(face - p[2]))]))
write("Freeroam/Zones", dict(name="Zones", children=zones))

# Detail areas: each city quarter's small props (bins, benches, parked cars) show only while the car is in it.
details = []
for qx in range(2):
    for qz in range(2):
        cx0, cz0 = -1500 + qx * 900, -1500 + qz * 675
        parts = []
        for k in range(160):
            i, j = rng.randrange(len(GRID_X)), rng.randrange(len(GRID_Z))
            along = rng.uniform(15, 135)
            if rng.random() < 0.5:
                x, z = GRID_X[i] + ROAD_W / 2 + 2, GRID_Z[min(j, len(GRID_Z) - 2)] + along
            else:
                x, z = GRID_X[min(i, len(GRID_X) - 2)] + along, GRID_Z[j] + ROAD_W / 2 + 2
            if not (cx0 <= x < cx0 + 900 and cz0 <= z < cz0 + 675):
                continue
            kind = rng.random()
            if kind < 0.5:
                parts.append(dict(mesh=dict(generator="box", size=[0.6, 1.0, 0.6]), position=[r1(x), 0.5, r1(z)]))
            else:
                parts.append(dict(mesh=dict(generator="box", size=[1.8, 0.5, 0.5]), position=[r1(x), 0.25, r1(z)]))
        details.append(trigger("DetailArea%d%d" % (qx, qz), "detailArea", [cx0 + 450, 20, cz0 + 337.5],
                               [900, 60, 675], children=[dict(name="Details", children=[dict(
                                   name="Props", components=[dict(type="MeshRenderer", castShadows=False,
                                   mesh=dict(generator="compound", parts=parts),
                                   materials=["Freeroam/Materials/StreetFurniture"])])])]))
write("Freeroam/DetailAreas", dict(name="DetailAreas", children=details))

# ---------------------------------------------------------------- cash notes along the roads
cash = []
def note(x, z):
    cash.append(dict(template="Freeroam/CashNote", name="Cash%03d" % len(cash), position=[r1(x), 1.1, r1(z)]))
for x in range(int(SPAWN[0]) + 60, GRID_X[-1], 45):   # the first minute east of the spawn
    note(x, BOULEVARD_Z + (-5.5 if (x // 45) % 2 else 5.5))
for r in rng.sample([r for r in roads if r["surface"] != "Dirt"], 70):
    a, b = nodes[r["a"]], nodes[r["b"]]
    t = rng.uniform(0.3, 0.7)
    note(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
for a, b in rng.sample(dirt, 6):
    x, z = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    cash.append(dict(template="Freeroam/CashNote", name="Cash%03d" % len(cash),
                     position=[r1(x), r1(terrain_height(x, z) + 1.1), r1(z)]))
write("CashParents/0", dict(name="CashParent", children=cash))
write("Freeroam/CashNote", dict(name="CashNote", tag="cash", components=[
    dict(type="BoxCollider", isTrigger=True, size=[2.5, 2.5, 2.5]), dict(type="PickupSpin", degreesPerSecond=90),
    dict(type="PickupFeedback", sparkle="Misc/CashSparkle", sound="Sounds/Purchased")],
    children=[pickup_looks.look("CashNote", "Cash", name="Note")]))

# ---------------------------------------------------------------- materials and small templates
def mat(path, shader, color, **kw):
    d = dict(shader=shader, colors={"_Color": color})
    floats = {k: v for k, v in kw.items() if k.startswith("_")}
    if floats:
        d["floats"] = floats
    if "textures" in kw:
        d["textures"] = kw["textures"]
    write(path, d)
pickup_looks.write_all(ROOT, write, png, mat)
mat("Freeroam/Materials/Repair", "Emissive", [0.2, 1, 0.3, 1], _Intensity=1.4)
mat("Freeroam/Materials/DoubleScore", "Emissive", [1, 0.3, 1, 1], _Intensity=1.4)
mat("Freeroam/Materials/Tire", "Emissive", [1, 1, 1, 1], _Intensity=1.0)
tnt_look.write_all(ROOT, png, mat)
for shop, _, _, _ in shop_looks.SHOPS:
    mat("Freeroam/Materials/%sEntrance" % shop, "Additive", shop_looks.colour01(shop), _Intensity=0.9)
shop_looks.write_fronts(ROOT, png, mat, SHOP_WIDTHS)
mat("Freeroam/Materials/StreetFurniture", "Standard", [0.35, 0.36, 0.38, 1], _Glossiness=0.3)
mat("Freeroam/Materials/NavArrow", "Emissive", [1, 0.7, 0.1, 1], _Intensity=1.5)
write("Misc/MainBuildingMaterial", dict(shader="Standard", colors={"_Color": [1, 1, 1, 1]},
                                        textures={"_MainTex": "Misc/MainBuildingAtlasNight"},
                                        floats={"_Glossiness": 0.2}))
write("Misc/OffroadParent", dict(name="OffroadParent", components=[dict(type="WorldAreaBuilder", area="Offroad")]))
write("Misc/TrafficSpawner", dict(name="TrafficSpawner", components=[dict(
    type="TrafficSpawner", carCount=30, spawnRadius=320, despawnRadius=380, hiddenSpawnDistance=120,
    area="City")]))
# The arrow over the car: a shaft and a chevron head pointing along +z, tipped nose down towards the
# chase camera behind and above it, so its face reads rather than its edge.
write("Misc/NavArrow", dict(name="NavArrow", components=[dict(type="NavArrow", above=[0, 2.6, 0])], children=[
    dict(name="Arrow", rotation=[20, 0, 0], scale=[1.4, 1.4, 1.4], components=[dict(type="MeshRenderer", castShadows=False, mesh=dict(
        generator="compound", parts=[
            dict(mesh=dict(generator="box", size=[0.2, 0.1, 0.8]), position=[0, 0, -0.05]),
            dict(mesh=dict(generator="box", size=[0.2, 0.1, 0.7]), position=[-0.225, 0, 0.28], rotation=[0, 40, 0]),
            dict(mesh=dict(generator="box", size=[0.2, 0.1, 0.7]), position=[0.225, 0, 0.28], rotation=[0, -40, 0])]),
        materials=["Freeroam/Materials/NavArrow"])])]))
write("Misc/SpeedBooster", dict(name="SpeedBooster", components=[dict(type="SpeedBooster", force=50000)]))
write("Misc/TntEffect", dict(name="TntEffect", components=[
    dict(type="ParticleSystem", emissionRate=160, startLifetime=1.2, startSpeed=14, startSize=2.5,
         startColor=[1, 0.5, 0.1, 1], gravity=[0, 2, 0], maxParticles=120),
    dict(type="Light", lightType="Point", color=[1, 0.6, 0.2, 1], intensity=6, range=40),
    dict(type="TimedDestroyer", time=1.5)]))
write("Misc/GravitySound", dict(name="GravitySound", components=[dict(type="AudioSource", loop=True, volume=0.5)]))
write("Misc/EngineCrashedSmoke", dict(name="EngineCrashedSmoke", position=[0, 1, 1.5], components=[
    dict(type="ParticleSystem", emissionRate=18, startLifetime=2.0, startSpeed=1.5, startSize=1.2,
         startColor=[0.2, 0.2, 0.2, 0.6], gravity=[0, 1, 0], maxParticles=60)]))
smash_props.write_all(ROOT, write, png, mat)

# ---------------------------------------------------------------- cinematic camera shots
# Children of one object that rides on the player's car (car space: +z ahead, +y up). The camera sits
# 3 m along each shot's forward and looks at the car; each shot drifts slowly while it is shown.
def cinematic_shots():
    target = (0.0, 0.6, 0.0)
    shots = []
    for n, (cam, drift) in enumerate([((-3.5, 0.5, 5.5), (1.5, 0, 0)), ((4.0, 1.2, -6.0), (0, 0.4, 1.5)),
                                      ((-7.0, 1.0, 0.5), (0, 0, 2.5)), ((4.5, 2.5, 6.0), (-2.0, 0, 0)),
                                      ((-2.0, 0.4, -5.5), (2.0, 0, 0)), ((0.0, 7.0, -3.0), (0, 0, 2.0))]):
        d = [t - c for t, c in zip(target, cam)]
        length = math.sqrt(sum(v * v for v in d))
        d = [v / length for v in d]
        yaw = math.degrees(math.atan2(d[0], d[2]))
        pitch = -math.degrees(math.asin(d[1]))
        start = [r1(c - 3 * v) for c, v in zip(cam, d)]
        end = [r1(p + q) for p, q in zip(start, drift)]
        shots.append(dict(name="Shot%d" % n, position=start, rotation=[round(pitch, 1), round(yaw, 1), 0],
                          components=[{"type": "TweenPosition", "from": start, "to": end, "duration": 6,
                                       "curve": "easeInOutCubic", "enabled": False}]))
    return dict(name="CinematicCameraPositions", children=shots)
write("Misc/CinematicCameraPositions", cinematic_shots())

# ---------------------------------------------------------------- the night atlas
def atlas():
    size, cell = 256, 32
    rows = [bytearray(size * 4) for _ in range(size)]
    arng = random.Random(7)
    lit_colours = [(255, 214, 140), (255, 236, 190), (200, 225, 255), (255, 190, 110), (170, 200, 255)]
    for y in range(size):
        for x in range(size):
            rows[y][x * 4:x * 4 + 4] = bytes((26, 28, 36, 255))
    for cy in range(size // cell):
        for cx in range(size // cell):
            lit = arng.random() < 0.42
            c = arng.choice(lit_colours) if lit else (40, 48, 66)
            k = arng.uniform(0.75, 1.0) if lit else 1.0
            for y in range(cy * cell + 8, cy * cell + 28):
                for x in range(cx * cell + 6, cx * cell + 26):
                    shade = 1.0 if lit else 0.8 + 0.2 * (y - cy * cell - 8) / 20
                    rows[y][x * 4:x * 4 + 4] = bytes((int(c[0] * k * shade), int(c[1] * k * shade),
                                                      int(c[2] * k * shade), 255))
    png("Misc/MainBuildingAtlasNight", size, size, rows)
atlas()

# ---------------------------------------------------------------- the pause map picture (north up)
def map_picture():
    size = 512
    scale = size / (2 * HALF)
    pix = [[(18, 22, 30)] * size for _ in range(size)]
    def fill(rect, colour):
        x0_, z0_, x1_, z1_ = rect
        for py in range(max(0, int((HALF - z1_) * scale)), min(size, int((HALF - z0_) * scale) + 1)):
            row = pix[py]
            for px in range(max(0, int((x0_ + HALF) * scale)), min(size, int((x1_ + HALF) * scale) + 1)):
                row[px] = colour
    for g in ground:
        fill(g["rect"], {"water": (16, 40, 80), "grass": (22, 40, 26), "apron": (50, 52, 58)}.get(g["kind"], (34, 36, 44)))
    fill(TERRAIN, (40, 52, 30))
    for b in boxes:
        if b["kind"] in ("building", "warehouse", "hangar", "terminal"):
            c, s = b["c"], b["s"]
            fill([c[0] - s[0] / 2, c[2] - s[2] / 2, c[0] + s[0] / 2, c[2] + s[2] / 2], (60, 64, 80))
    for r in roads:
        a, b = nodes[r["a"]], nodes[r["b"]]
        n = int(math.hypot(b[0] - a[0], b[1] - a[1]) / 3) + 1
        w = max(1, int(r["width"] * scale / 2 + 0.7))
        colour = (150, 110, 60) if r["surface"] == "Dirt" else (200, 200, 190)
        for k in range(n + 1):
            x = a[0] + (b[0] - a[0]) * k / n
            z = a[1] + (b[1] - a[1]) * k / n
            px, py = int((x + HALF) * scale), int((HALF - z) * scale)
            for dy in range(-w + 1, w):
                for dx in range(-w + 1, w):
                    if 0 <= px + dx < size and 0 <= py + dy < size:
                        pix[py + dy][px + dx] = colour
    rows = [bytearray(b"".join(bytes((r, g, b, 255)) for r, g, b in row)) for row in pix]
    png("Freeroam/MapPicture", size, size, rows)
map_picture()

if __name__ == "__main__":
    pass

# ---------------------------------------------------------------- the HUD, pause screen and market
WHITE, DIM, AMBER = [1, 1, 1, 1], [0.78, 0.84, 1, 1], [1, 0.75, 0.3, 1]
OVER_SCENE = (0.06, 0.07, 0.11, 0.92)  # a button's fill over the live scene

def ui(name, comp, children=(), active=True, extra_components=(), **fields):
    o = dict(name=name, components=[dict(type=comp, **fields)] + list(extra_components))
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o

def label(name, text, anchor, offset, size, font, align="center", color=WHITE, **kw):
    return ui(name, "UiLabel", text=text, anchor=anchor, offset=offset, size=size, fontSize=font, alignment=align,
              color=color, **kw)

def panel(name, anchor, offset, size, children=(), color=(0, 0, 0, 0.45), active=True, fade=None, **kw):
    extra = [dict(type="TweenAlpha", **fade)] if fade else []
    return ui(name, "UiSprite", children, active, extra, anchor=anchor, offset=offset, size=size, color=list(color), **kw)

def button(name, text, anchor, offset, size, op, font=22, color=(0.1, 0.12, 0.18, 0.8), arg=None, children=()):
    click = op if arg is None else dict(operation=op, arg=arg)
    return dict(name=name, components=[dict(type="UiSprite", anchor=anchor, offset=offset, size=size, color=list(color)),
                                       dict(type="UiButton", onClick=click)],
                children=[label("Label", text, "center", [0, 0], [size[0] - 8, size[1] - 4], font)] + list(children))

SLIDERS_AT = "pauseParent/pauseSettingsParent/"
def slider(name, title, offset, op):
    return dict(name=name, components=[dict(type="UiSprite", anchor="center", offset=offset, size=[420, 18],
                                            color=[0.2, 0.22, 0.3, 1]),
                                       dict(type="UiSlider", foreground=SLIDERS_AT + name + "/Fill",
                                            thumb=SLIDERS_AT + name + "/Thumb", onChange=op)],
                children=[dict(name="Fill", components=[dict(type="UiSprite", anchor="center", size=[420, 18],
                                                             color=[1, 0.65, 0.2, 1], fillType="horizontal")]),
                          dict(name="Thumb", components=[dict(type="UiSprite", anchor="center", size=[26, 34],
                                                              color=[1, 1, 1, 1])]),
                          label("Title", title, "center", [0, 30], [420, 30], 20, "left", DIM)])

FADE_OUT = dict(from_=1, to=0, duration=2.5, delay=1.0)
def fade(duration=2.5, delay=1.0, op=None):
    d = {"from": 1, "to": 0, "duration": duration, "delay": delay, "enabled": False}
    if op:
        d["onFinished"] = op
    return d

# The challenge kinds' map icons: a dark badge ringed in the kind's colour with its pictogram.
MAP_KINDS = challenge_kinds.KINDS

def popping(name, children):
    """A map panel's pivot that pops in: fading in and growing from a tenth (replayed on each click)."""
    return dict(name=name, components=[
        dict(type="UiPanel", anchor="center", size=[10, 10]),
        {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.25, "enabled": False},
        {"type": "TweenScale", "from": [0.1, 0.1, 1], "to": [1, 1, 1], "duration": 0.25, "curve": "easeOutCubic",
         "enabled": False}], children=children)

def map_info_panel():
    """The shared panel a map cursor's button moves onto itself: the challenge's name and prize."""
    pop = popping("mapChallengeInfoPivot", [
        panel("mapChallengeInfoBack", "center", [0, 62], [250, 92], [
            label("mapChallengeNameLabel", "", "center", [0, 22], [236, 32], 22, color=AMBER),
            label("MapPrizeTitle", "PRIZE", "center", [-70, -16], [90, 30], 16, "left", DIM),
            label("mapChallengeBetLabel", "0", "center", [30, -16], [150, 32], 24, "right", [0.5, 1, 0.55, 1]),
            button("mapChallengeInfoClose", "X", "center", [108, 30], [28, 28], "HideWidget", font=16,
                   arg="mapChallengeInfoParent")], color=(0.04, 0.05, 0.09, 0.94))])
    return dict(name="mapChallengeInfoParent", active=False, children=[pop])

def map_legend(offset):
    """A row under the pause map naming each icon."""
    items = []
    for k, (kind, title, _) in enumerate(MAP_KINDS):
        x = -280 + 140 * k
        items.append(dict(name="Legend" + kind, components=[dict(type="UiTexture", anchor="center", offset=[x, 0],
                                                                 size=[22, 22], texture="Freeroam/MapIcons/" + kind)]))
        items.append(label("LegendText" + kind, title, "center", [x + 66, 0], [106, 24], 14, "left", DIM))
    return dict(name="pauseMapLegend", components=[dict(type="UiPanel", anchor="center", offset=[230 + offset[0], offset[1]],
                                                        size=[10, 10])], children=items)

def shop_legend(offset):
    """The shops' badges named, under the pause screen's buttons, on the line of the map's legend."""
    items = []
    for k, (shop, title, _, colour) in enumerate(shop_looks.SHOPS):
        x = -120 + 150 * k
        items.append(dict(name="Legend" + shop, components=[dict(type="UiTexture", anchor="center", offset=[x, 0],
                                                                 size=[22, 22], texture="Freeroam/MapIcons/" + shop)]))
        items.append(label("LegendText" + shop, title, "center", [x + 66, 0], [106, 24], 14, "left", DIM))
    return dict(name="pauseShopLegend", components=[dict(type="UiPanel", anchor="center", offset=offset,
                                                         size=[10, 10])], children=items)

def map_cursor(kind):
    return dict(name="MapCursor", components=[dict(type="UiTexture", anchor="center", size=[24, 24],
                                                   texture="Freeroam/MapIcons/" + kind)], children=[
        dict(name="InfoButton", components=[dict(type="UiSprite", anchor="center", size=[32, 32], color=[0, 0, 0, 0]),
                                            dict(type="UiButton"), dict(type="ChallengeMapInfoButton")])])

def map_icon(kind, colour):
    png("Freeroam/MapIcons/" + kind, 64, 64, challenge_kinds.badge(kind, colour))

for kind, _, colour in MAP_KINDS:
    map_icon(kind, colour)
    write("Freeroam/MapCursors/" + kind, map_cursor(kind))
map_icon("Default", (230, 230, 230))
write("Freeroam/MapCursors/Default", map_cursor("Default"))

def shop_cursor(shop, title, description, colour):
    """A shop's badge on the maps: on the pause map with a button that pops its information panel in
    (ShopMapInfoButton) and out again; the minimap keeps only the badge."""
    c01 = [round(v / 255.0, 3) for v in colour] + [1]
    pop = popping("ShopInfoPivot", [
        panel("ShopInfoBack", "center", [0, 58], [240, 70], [
            label("ShopInfoTitle", title, "center", [0, 14], [226, 30], 22, color=c01),
            label("ShopInfoText", description, "center", [0, -16], [226, 26], 16, color=DIM)],
            color=(0.04, 0.05, 0.09, 0.94))])
    return dict(name="ShopCursor", components=[dict(type="UiTexture", anchor="center", size=[26, 26],
                                                    texture="Freeroam/MapIcons/" + shop)], children=[
        dict(name="InfoButton", components=[dict(type="UiSprite", anchor="center", size=[34, 34], color=[0, 0, 0, 0]),
                                            dict(type="UiButton"), dict(type="ShopMapInfoButton", infoParent="ShopInfo")]),
        dict(name="ShopInfo", active=False, children=[pop])])

for shop, title, description, colour in shop_looks.SHOPS:
    png("Freeroam/MapIcons/" + shop, 64, 64, shop_looks.badge(shop, colour))
    write("Freeroam/MapCursors/" + shop + "Icon", shop_cursor(shop, title, description, colour))
    # The sign over the entrance: the same badge, turned to the camera, lit at night.
    png("Misc/Textures/" + shop + "Icon", 128, 128, shop_looks.badge(shop, colour, size=128))
    write("Misc/Materials/" + shop + "Icon", {"shader": "Emissive", "renderQueue": 3000,
                                               "colors": {"_Color": [1, 1, 1, 1]},
                                               "textures": {"_MainTex": "Misc/Textures/" + shop + "Icon"},
                                               "floats": {"_Intensity": 1.0}})
    write("Misc/" + shop + "Icon", dict(name=shop + "Icon", children=[dict(
        name="Sign", position=[0, 8.2, 0], components=[
            dict(type="EventIconRotator"),
            dict(type="MeshRenderer", mesh=dict(generator="quad", size=[4, 4]), castShadows=False,
                 receiveShadows=False, materials=["Misc/Materials/" + shop + "Icon"])])]))

def nitro_gauge():
    """What is left in the nitro tank, under the minimap and the top-speed banner: the label over a bar that fills from the left
    (WorldNitroGauge turns both red with "NITRO EMPTY" when too little is left for a boost)."""
    gauge = panel("nitroGaugeParent", "topRight", [-250, -326], [200, 44], [
        label("Label", "NITRO", "center", [0, 9], [190, 22], 16, textId="hud.nitro"),
        dict(name="Track", components=[dict(type="UiSprite", anchor="center", offset=[0, -11], size=[184, 10],
                                            color=[0.2, 0.22, 0.3, 1])]),
        dict(name="Fill", components=[dict(type="UiSprite", anchor="center", offset=[0, -11], size=[184, 10],
                                           color=[0.35, 0.7, 1, 1], fillType="horizontal")])])
    gauge["components"].append(dict(type="WorldNitroGauge"))
    return gauge

def hud():
    # The read-outs keep to the top corners: the bottom ones are the on-screen pedals' and steering's.
    speedo = panel("Speedometer", "topLeft", [170, -100], [300, 160], [
        label("speedLabel", "0", "center", [-40, 22], [170, 76], 70, "right"),
        label("KMHLabel", "KPH", "center", [95, 10], [90, 40], 26, "left", DIM),
        label("GearTitle", "GEAR", "center", [-60, -44], [100, 36], 20, "right", DIM),
        label("gearLabel", "1", "center", [22, -44], [60, 40], 32, "left", AMBER),
        dict(name="RevGauge", components=[dict(type="UiSprite", anchor="center", offset=[100, -44], size=[90, 14],
                                               color=[0.2, 0.2, 0.25, 1])], children=[
            dict(name="revBar", components=[dict(type="UiSprite", anchor="center", size=[90, 14], color=[1, 0.4, 0.2, 1],
                                                 fillType="horizontal", fillAmount=0)])]),
        dict(name="rpmArrowGui", position=[100, -20, 0])])
    wallet = panel("topBarParent", "top", [0, -32], [520, 54], [
        # Each figure starts right after its own title, so neither reads as the other's.
        label("cashLabel", "0", "center", [-90, 0], [160, 44], 30, "left", [0.5, 1, 0.55, 1]),
        label("CashTitle", "CASH", "center", [-215, 0], [70, 44], 18, "left", DIM),
        label("diamondLabel", "0", "center", [195, 0], [120, 44], 30, "left", [0.5, 0.85, 1, 1]),
        label("DiamondTitle", "DIAMONDS", "center", [70, 0], [110, 44], 18, "left", DIM)])
    dist = panel("DistanceParent", "topLeft", [170, -205], [300, 40], [
        label("distanceLabel", "0.00 KM", "center", [0, 0], [280, 36], 22, "right", DIM)])
    status = panel("StatusParent", "topLeft", [190, -255], [360, 56], [
        label("headlightsOnObject", "LIGHTS ON", "center", [-120, 12], [110, 24], 16, "center", AMBER, active=False),
        label("headlightsOffObject", "LIGHTS OFF", "center", [-120, 12], [110, 24], 16, "center", DIM),
        label("absOnObject", "ABS", "center", [-30, 12], [60, 24], 16, "center", [0.4, 1, 0.4, 1]),
        label("absOffObject", "ABS OFF", "center", [-30, 12], [60, 24], 16, "center", [1, 0.4, 0.3, 1], active=False),
        label("espOnObject", "ESP", "center", [40, 12], [60, 24], 16, "center", [0.4, 1, 0.4, 1]),
        label("espOffObject", "ESP OFF", "center", [40, 12], [60, 24], 16, "center", [1, 0.4, 0.3, 1], active=False),
        label("gripOnObject", "GRIP TYRES", "center", [125, 12], [110, 24], 16, "center", DIM),
        label("driftOnObject", "DRIFT TYRES", "center", [125, 12], [110, 24], 16, "center", AMBER, active=False),
        label("areaLabel", "CITY", "center", [-120, -14], [110, 24], 16, "center", DIM),
        label("recordsLabel", "", "center", [60, -14], [240, 24], 14, "left", DIM)])
    # Buttons over the live scene keep a near-opaque fill: a lit window or a street lamp behind them must
    # not wash their labels out.
    side_buttons = [button(n, t, "topRight", [-70, -40 - 52 * k], [120, 44], op, font=18, color=OVER_SCENE)
                    for k, (n, t, op) in enumerate([
        ("PauseButton", "PAUSE", "PauseGame"), ("headLightButton", "LIGHTS", "HeadLightsButton"),
        ("AbsButton", "ABS", "AbsButton"), ("EspButton", "ESP", "EspButton"),
        ("DriftGripButton", "DRIFT/GRIP", "DriftGripButton"), ("ResetButton", "RESET", "ResetCar"),
        ("CameraButton", "CAMERA", "ChangeCamera"), ("MirrorButton", "MIRROR", "ToggleMirror"),
        ("CinematicButton", "CINEMATIC", "ToggleCinematicCamera")])]
    manual = dict(name="manualGearShiftingParent", active=False, children=[
        button("GearUpButton", "+", "bottomRight", [-180, 400], [70, 60], "GearUp", font=34, color=OVER_SCENE),
        button("GearDownButton", "-", "bottomRight", [-256, 400], [70, 60], "GearDown", font=34, color=OVER_SCENE)])
    popup = panel("scorePopupParent", "top", [0, -330], [420, 110], [
        label("scoreTypeLabel", "", "center", [0, 26], [400, 44], 34),
        label("scoreLabel", "", "center", [0, -22], [400, 46], 38),
        label("driftMultiplierLabel", "x2", "center", [170, 26], [60, 30], 22, active=False)],
        color=(0, 0, 0, 0.35), active=False)
    bonus = dict(name="cashBonusParent", active=False, children=[dict(name="bonusCashPivot", components=[
        dict(type="UiPanel", anchor="center", size=[10, 10]), dict(type="TweenAlpha", **fade(0.8, 0.2)),
        dict(type="TweenPosition", **{"from": [0, 0, 0], "to": [0, 60, 0], "duration": 0.8, "enabled": False})], children=[
        panel("BonusBack", "top", [0, -232], [240, 44], [label("bonusCashLabel", "0", "center", [50, 0], [130, 40], 28,
                                                               "left", [0.5, 1, 0.55, 1]),
                                                         label("BonusTitle", "BONUS", "center", [-65, 0], [100, 40], 18,
                                                               "right", DIM)], color=(0, 0.15, 0, 0.5))])])
    def banner(name, lab, text, offset, color, op):
        return panel(name, "top", offset, [460, 44], [label(lab, text, "center", [0, 0], [440, 40], 26, color=color)],
                     color=(0, 0, 0, 0.5), active=False, fade=fade(op=op))
    # A new top speed shows under the minimap, clear of the top centre where a running challenge has its
    # title and dashboard, and above the on-screen controls in the corner.
    top_speed = panel("topSpeedParent", "topRight", [-290, -276], [280, 40],
                      [label("topSpeedLabel", "", "center", [0, 0], [264, 36], 22, color=AMBER)],
                      color=(0, 0, 0, 0.5), active=False,
                      fade=fade(op=dict(operation="HideWidget", arg="topSpeedParent")))
    banners = [top_speed,
               banner("bestJumpParent", "bestJumpLabel", "NEW BEST JUMP!", [0, -420], [0.4, 1, 1, 1],
                      dict(operation="HideWidget", arg="bestJumpParent")),
               dict(name="generalCashParent", active=False, children=[dict(name="generalCashPivot", components=[
                   dict(type="UiPanel", anchor="center", size=[10, 10]), dict(type="TweenAlpha", **fade(1.2, 0.6, "DisableGeneralCash"))],
                   children=[label("generalCashLabel", "200", "center", [0, 120], [300, 60], 48, color=[0.5, 1, 0.55, 1])])]),
               banner("diamondCollectParent", "DiamondText", "DIAMOND!", [0, -470], [0.5, 0.85, 1, 1], "DisableDiamond"),
               banner("mapCollectedParent", "MapText", "MAP PIECE FOUND", [0, -470], [1, 0.85, 0.4, 1], "DisableMapCollected"),
               banner("repairedEffect", "RepairText", "CAR REPAIRED", [0, -520], [0.4, 1, 0.5, 1], "DisableEffects"),
               banner("doubleScoreEffect", "DoubleText", "DOUBLE SCORE!", [0, -520], [1, 0.4, 1, 1], "DisableEffects"),
               banner("tireCollectedEffect", "TireText", "TYRES", [0, -520], WHITE, "DisableEffects"),
               banner("extraNosLabel", "ExtraNosText", "+0", [0, -440], [0.4, 0.8, 1, 1], "DisableExtraNosLabel"),
               panel("gravityEffect", "center", [0, 0], [10, 10], color=(0.3, 0.5, 1, 0.5), active=False, stretch=True),
               # A message slides in and fades, its banner with its text, over a time that grows with
               # its length (set when it opens); it goes when faded. It stands under the wallet, above
               # the car in the chase view and the dials of the inside view.
               panel("messageParent", "top", [0, -96], [700, 50], [dict(name="messagePivot", components=[
                   dict(type="UiPanel", anchor="center", size=[10, 10]),
                   {"type": "TweenPosition", "from": [0, -30, 0], "to": [0, 0, 0], "duration": 0.3,
                    "curve": "easeOutCubic", "enabled": False}], children=[
                   label("messageLabel", "", "center", [0, 0], [680, 44], 24)])], active=False,
                   fade={"from": 1, "to": 0, "duration": 4, "curve": "easeInQuad", "enabled": False,
                         "onFinished": "DisableMessage"}),
               panel("lockedMapParent", "center", [0, 120], [640, 150], [
                   label("lockedMapTitle", "", "center", [0, 44], [600, 44], 32, color=AMBER),
                   label("lockedMapInfo", "", "center", [0, -20], [600, 80], 19)], active=False),
               panel("shopEnterParent", "center", [0, -170], [520, 150], [dict(name="shopEnterPivot", children=[
                   label("shopEnterTitle", "CAR SHOP", "center", [0, 46], [500, 40], 30, color=AMBER),
                   label("shopEnterDescriptionLabel", "", "center", [0, 6], [500, 34], 20),
                   button("shopEnterButtonOpener", "ENTER", "center", [0, -44], [180, 48], "EnterShop")])],
                   active=False)]
    # The challenges' slots: the offer shown at a starter and the running challenge's dashboard.
    challenge = [panel("eventTriggerParent", "right", [-230, 0], [400, 260], [
                     label("eventTitleLabel", "", "center", [0, 90], [380, 40], 28, color=AMBER),
                     label("eventInfoLabel", "", "center", [0, 20], [380, 90], 20),
                     button("eventStartButton", "START", "center", [0, -90], [180, 50], "OpenEventMenu")], active=False),
                 panel("challengeDashboardParent", "top", [0, -150], [560, 80], [
                     label("challengeDashboardLabel", "", "center", [0, 0], [540, 70], 30)], active=False)]
    gps = dict(name="GpsCam", components=[dict(type="UiPanel", anchor="topRight", offset=[-250, -150], size=[200, 200]),
                                          dict(type="MiniMap", viewMetres=600)], children=[
        dict(name="MapView", components=[dict(type="UiTexture", anchor="center", size=[200, 200],
                                              texture="Freeroam/MapPicture")]),
        # The running challenge's course, over the map and under the car and the icons.
        dict(name="Course"),
        dict(name="CarMarker", components=[dict(type="UiSprite", anchor="center", size=[10, 10], color=[1, 0.7, 0.2, 1])]),
        dict(name="Starters"), dict(name="Shops")])
    # The on-screen pedals, steering, handbrake, NOS and repair (controls/touch): they show on a touch or
    # the setting, and the stored controller type chooses their steering set.
    touch = dict(template="Controls/TouchControls", name="TouchControls")
    # The rear-view mirror: the back camera's picture, a band of it, mirrored left to right.
    mirror = dict(name="mirrorView", active=False, components=[dict(
        type="UiTexture", anchor="top", offset=[0, -100], size=[420, 100], uvRect=[0.85, 0.35, 0.15, 0.65])])
    game_play = dict(name="gamePlayParent", children=[speedo, dist, status, manual, popup, bonus, gps, nitro_gauge(), mirror] +
                     side_buttons + banners + challenge + [touch])
    pause = panel("pauseParent", "center", [0, 0], [10, 10], [
        label("PauseTitle", "PAUSED", "top", [0, -110], [600, 60], 48, color=AMBER),
        button("pauseGeneralTab", "GENERAL", "top", [-110, -170], [200, 44], "OpenPauseGeneral"),
        button("pauseSettingsTab", "SETTINGS", "top", [110, -170], [200, 44], "OpenPauseSettings"),
        dict(name="pauseGeneralParent", children=[
            # Each total right-aligned, its unit just after it.
            label("pauseDriveLabel", "0.00", "center", [-330, 120], [160, 36], 26, "right"),
            label("pauseDriftLabel", "0.00", "center", [-330, 80], [160, 36], 26, "right"),
            label("pauseJumpLabel", "0.00", "center", [-330, 40], [160, 36], 26, "right"),
            label("DriveTitle", "DRIVEN", "center", [-490, 120], [140, 36], 20, "left", DIM),
            label("DriftTitle", "DRIFTED", "center", [-490, 80], [140, 36], 20, "left", DIM),
            label("JumpTitle", "JUMPED", "center", [-490, 40], [140, 36], 20, "left", DIM),
            label("KMLabel", "KM", "center", [-214, 120], [60, 36], 20, "left", DIM),
            button("ResumeButton", "RESUME", "center", [-380, -40], [260, 56], "PlayGame", font=26),
            button("RestartButton", "RESTART", "center", [-380, -106], [260, 56], "RestartGameButton", font=26),
            button("GarageButton", "GARAGE", "center", [-380, -172], [260, 56], "BackToGarageButton", font=26),
            button("MarketButton", "MARKET", "center", [-380, -238], [260, 56], "OpenMarket", font=26),
            dict(name="pauseMap", components=[dict(type="UiTexture", anchor="center", offset=[230, -40], size=[440, 440],
                                                   texture="Freeroam/MapPicture"), dict(type="WorldMapPanel")], children=[
                dict(name="MapCar", components=[dict(type="UiSprite", anchor="center", size=[12, 12], color=[1, 0.7, 0.2, 1])]),
                dict(name="Cursors"), dict(name="Shops"), map_info_panel()]), map_legend([0, -310]), shop_legend([-380, -310])]),
        dict(name="pauseSettingsParent", active=False, children=[
            slider("audioVolumeSlider", "MUSIC VOLUME", [-240, 90], "SetAudioVolume"),
            slider("cameraViewDistanceSlider", "CAMERA DISTANCE", [-240, 10], "SetCameraViewDistance"),
            slider("guiSizeSlider", "HUD SIZE", [-240, -70], "SetGuiSizeValue"),
            slider("arrowSensitivitySlider", "ARROWS SENSITIVITY", [260, 90], "SetArrowSensitivity"),
            slider("steeringWheelSensitivitySlider", "WHEEL SENSITIVITY", [260, 10], "SetSteeringWheelSensitivity"),
            slider("tiltSensitivitySlider", "TILT SENSITIVITY", [260, -70], "SetTiltSensitivity"),
            button("arrowsActivateButton", "ARROWS", "center", [110, -150], [150, 48], "ActivateArrowsController"),
            button("steeringactivateButton", "WHEEL", "center", [270, -150], [150, 48], "ActivateSteeringController"),
            button("tiltActivateButton", "TILT", "center", [430, -150], [150, 48], "ActivateTiltController"),
            button("kmButton", "KM", "center", [-330, -150], [110, 48], "UseKM"),
            button("mileButton", "MILES", "center", [-200, -150], [110, 48], "UseMile"),
            button("ManualButton", "MANUAL", "center", [-330, -210], [110, 48], "ManualShiftingButton"),
            button("AutomaticButton", "AUTO", "center", [-200, -210], [110, 48], "AutomaticShiftingButton"),
            button("TouchButton", "TOUCH CONTROLS", "center", [270, -210], [310, 48], "ToggleTouchControls")])],
        color=(0.02, 0.03, 0.06, 0.55), active=False, stretch=True)
    offers = [(5, 2500), (12, 7000), (30, 20000), (80, 60000)]
    # The market's dialogs are opaque: nothing of the offers under them shows through.
    MODAL = (0.07, 0.08, 0.13, 1)
    market = panel("marketParent", "center", [0, 0], [10, 10], [
        label("MarketTitle", "MARKET", "top", [0, -110], [600, 60], 48, color=AMBER),
        label("marketCashLabel", "0", "top", [-150, -170], [260, 40], 28, "right", [0.5, 1, 0.55, 1]),
        label("marketDiamondLabel", "0", "top", [150, -170], [260, 40], 28, "right", [0.5, 0.85, 1, 1])] +
        [button("Offer%d" % k, "%d DIAMONDS  >  %s CASH" % (d, format(c, ",")), "center", [0, 90 - 70 * k], [520, 56],
                "MarketOffer", font=22, arg=str(k)) for k, (d, c) in enumerate(offers)] +
        [button("CloseMarketButton", "CLOSE", "bottom", [0, 80], [200, 52], "CloseMarket"),
         panel("confirmationParent", "center", [0, 0], [640, 200], [
             label("confirmationLabel", "", "center", [0, 40], [600, 90], 22),
             button("ConfirmYes", "YES", "center", [-100, -60], [160, 50], "MarketConfirm"),
             button("ConfirmNo", "NO", "center", [100, -60], [160, 50], "MarketCloseConfirmation")],
               color=MODAL, active=False),
         panel("notEnoughDiamondParent", "center", [0, 0], [560, 160], [dict(name="notEnoughDiamondPivot", children=[
             label("NotEnoughText", "Not enough diamonds!", "center", [0, 30], [520, 50], 28, color=[1, 0.5, 0.4, 1]),
             button("NotEnoughOk", "OK", "center", [0, -44], [160, 48], "MarketCloseNotEnough")])],
               color=MODAL, active=False),
         panel("transactionCompletedParent", "center", [0, 0], [560, 160], [
             label("CompletedText", "Transaction completed!", "center", [0, 30], [520, 50], 28, color=[0.5, 1, 0.55, 1]),
             button("CompletedOk", "CONTINUE", "center", [0, -44], [180, 48], "MarketContinue")],
               color=MODAL, active=False)],
        color=(0.02, 0.03, 0.06, 0.9), active=False, stretch=True)
    # The market and its boxes are dialogs: nothing behind them takes input, and back closes the one on
    # top (a box first, then the market itself).
    market["components"].append(dict(type="UiModal", onBack="CloseMarket"))
    for box, back in (("confirmationParent", "MarketCloseConfirmation"),
                      ("notEnoughDiamondParent", "MarketCloseNotEnough"), ("transactionCompletedParent", "MarketContinue")):
        next(c for c in market["children"] if c["name"] == box)["components"].append(dict(type="UiModal", onBack=back))
    # The fader: black layers over everything, each fading in from clear. faderEvent covers a move of
    # the car (a challenge's start grid, a restart zone), flashEventContinue the way out of a result,
    # sceneLoadFade the way out of the world (restart, garage).
    def black(name, seconds):
        return panel(name, "center", [0, 0], [10, 10], color=(0, 0, 0, 1), active=False, stretch=True,
                     fade={"from": 0, "to": 1, "duration": seconds, "enabled": False})
    fader = dict(name="faderpanel", active=False, components=[dict(type="UiPanel", stretch=True)],
                 children=[black("faderEvent", 0.25), black("flashEventContinue", 0.2), black("sceneLoadFade", 0.3)])
    # The paused world's still picture (the main camera's last, blurred frame), drawn under everything.
    still = dict(name="renderTexturePanel", active=False, components=[dict(type="UiPanel", stretch=True)], children=[
        dict(name="renderedTextureObject", components=[dict(type="UiTexture", stretch=True)])])
    # The cinematic camera's cut between two shots: black, fading out.
    cut = panel("finishedEventCinematicFade", "center", [0, 0], [10, 10], color=(0, 0, 0, 1), active=False, stretch=True,
                fade=dict(fade(0.8, 0.2, "DisableCinematicFade")))
    # The arrow over the car towards a running course's next checkpoint (a world object it drives).
    guide = dict(name="checkpointArrow", components=[dict(type="CheckpointArrow")])
    return dict(name="Hud", components=[dict(type="UiPanel", stretch=True)],
                children=[still, game_play, cut, wallet, pause, market, fader, guide], market_offers=offers)

h = hud()
offers = h.pop("market_offers")
write("Freeroam/Hud", h)
write("Freeroam/MarketOffers", dict(offers=[dict(requiredDiamond=d, cashToBuy=c) for d, c in offers]))
