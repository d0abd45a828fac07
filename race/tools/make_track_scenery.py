#!/usr/bin/env python3
"""Writes the race track's scenery, content/Race/TrackScenery.json, and its materials under
content/Race/Materials/: barriers along both sides of the circuit (a concrete wall with a rail on posts,
one collider for all of it), floodlight masts on the side the street lamps leave dark, a lit pit
building along the start straight, a second grandstand, and trees scattered beyond the barriers. The
pieces follow the route of content/Race/Track.json as the game samples it (Catmull-Rom through the
waypoints, the chord lengths as distance), and are laid out in world coordinates: the race places the
template at the route's start, which stands at the origin facing +z. Deterministic; run from anywhere,
the files are committed."""
import json, math, os, random, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import content_files  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

ROAD_HALF = 7.0            # half the road's width (RaceTrack roadWidth 14)
BARRIER_SIDE = 16.0        # metres from the centre line to the barrier's face
SECTION = 150.0            # metres of barrier drawn as one piece (culled and lit on its own)
RAIL_STEP = 6.0            # metres per rail length
COLLIDER_STEP = 12.0       # metres per collider block (straight chords of the curve)
MAST_SIDE = -20.0          # the floodlight masts stand left of the route, behind the barrier
MAST_EVERY, MAST_FIRST = 160.0, 80.0
TREE_COUNT, TREE_CLEAR, TREE_FAR = 260, 26.0, 135.0
GROUND_MARGIN = 150.0      # RaceTrack groundMargin: the ground ends this far beyond the route's bounds


def r(v, n=3):
    return round(v + 0.0, n)


def vec(v, n=3):
    return [r(x, n) for x in v]


class Route:
    """The route as WaypointManager samples it: chord distances, Catmull-Rom between the nodes, closed."""

    def __init__(self, points):
        self.p = points
        self.n = len(points)
        self.d = [0.0]
        for k in range(self.n):
            a, b = points[k], points[(k + 1) % self.n]
            self.d.append(self.d[-1] + math.hypot(b[0] - a[0], b[2] - a[2]))
        self.length = self.d[-1]

    def at(self, s):
        s %= self.length
        k = 0
        while k + 1 < self.n and self.d[k + 1] <= s:
            k += 1
        seg = self.d[k + 1] - self.d[k]
        t = (s - self.d[k]) / seg if seg > 0 else 0
        p0, p1, p2, p3 = (self.p[(k + i) % self.n] for i in (-1, 0, 1, 2))
        t2, t3 = t * t, t * t * t
        return [0.5 * (2 * p1[i] + (p2[i] - p0[i]) * t + (2 * p0[i] - 5 * p1[i] + 4 * p2[i] - p3[i]) * t2 +
                       (3 * p1[i] - p0[i] - 3 * p2[i] + p3[i]) * t3) for i in range(3)]

    def pose(self, s, side):
        """Point `side` metres right of the route at distance s, and the route's heading there (degrees
        about y, 0 along +z)."""
        a, b = self.at(s - 0.5), self.at(s + 0.5)
        dx, dz = b[0] - a[0], b[2] - a[2]
        l = math.hypot(dx, dz) or 1
        dx, dz = dx / l, dz / l
        c = self.at(s)
        # Right of a heading (dx, dz) is (dz, -dx), as the race's PoseOnRoute has it.
        return [c[0] + dz * side, 0.0, c[2] - dx * side], math.degrees(math.atan2(dx, dz))

    def distance_to(self, x, z, step=4.0):
        best, s = 1e9, 0.0
        while s < self.length:
            c = self.at(s)
            best = min(best, math.hypot(c[0] - x, c[2] - z))
            s += step
        return best


def box(size, position, yaw=0.0, sub=False):
    part = dict(mesh=dict(generator="box", size=vec(size)), position=vec(position))
    if yaw:
        part["rotation"] = [0, r(yaw, 2), 0]
    if sub:
        part["subMesh"] = True
    return part


def barrier_sections(route):
    """The barrier in pieces of SECTION metres per side: a concrete base, then (as a second sub-mesh) a
    rail on posts, each length laid along the curve."""
    out = []
    for side in (-1, 1):
        s0 = 0.0
        while s0 < route.length - 1e-6:
            s1 = min(s0 + SECTION, route.length)
            base, rail = [], []
            s = s0
            while s < s1 - 1e-6:
                e = min(s + RAIL_STEP, s1)
                a, _ = route.pose(s, side * (BARRIER_SIDE + 0.3))
                b, _ = route.pose(e, side * (BARRIER_SIDE + 0.3))
                mid = [(a[0] + b[0]) / 2, 0, (a[2] + b[2]) / 2]
                length = math.hypot(b[0] - a[0], b[2] - a[2]) + 0.25  # lengths overlap round a bend
                yaw = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
                base.append(box([0.6, 0.7, length], [mid[0], 0.35, mid[2]], yaw))
                rail.append(box([0.08, 0.28, length], [mid[0], 1.02, mid[2]], yaw))
                post, _ = route.pose(s, side * (BARRIER_SIDE + 0.3))
                rail.append(box([0.1, 0.5, 0.1], [post[0], 0.85, post[2]]))
                s = e
            rail[0]["subMesh"] = True
            out.append(dict(name="Barrier %s %04d" % ("Left" if side < 0 else "Right", int(s0)), components=[
                dict(type="MeshRenderer", castShadows=False,
                     mesh=dict(generator="compound", parts=base + rail),
                     materials=["Race/Materials/BarrierConcrete", "Race/Materials/Metal"])]))
            s0 = s1
    return out


def barrier_collider(route):
    """One triangle mesh for every barrier: a block 1.2 m tall and 0.6 m thick per chord."""
    verts, idx = [], []
    for side in (-1, 1):
        n = max(8, int(math.ceil(route.length / COLLIDER_STEP)))
        for k in range(n):
            s, e = route.length * k / n, route.length * (k + 1) / n
            a0, _ = route.pose(s, side * BARRIER_SIDE)
            b0, _ = route.pose(e, side * BARRIER_SIDE)
            a1, _ = route.pose(s, side * (BARRIER_SIDE + 0.6))
            b1, _ = route.pose(e, side * (BARRIER_SIDE + 0.6))
            base = len(verts)
            for p in (a0, b0, b1, a1):
                verts.append([r(p[0], 2), 0.0, r(p[2], 2)])
            for p in (a0, b0, b1, a1):
                verts.append([r(p[0], 2), 1.2, r(p[2], 2)])
            # Every face of the block; Bullet meets a triangle from either side.
            for q in ((0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7), (4, 5, 6, 7)):
                a, b, c, d = (base + i for i in q)
                idx += [a, b, c, a, c, d]
    return dict(name="Barrier Collider", components=[dict(type="MeshCollider", vertices=verts, indices=idx)])


def masts(route):
    """Floodlight masts behind the left barrier, their arms over the track."""
    out = []
    s, k = MAST_FIRST, 0
    while s < route.length - 40:
        p, yaw = route.pose(s, MAST_SIDE)
        # The lamp's arm points along its local -x: turned round, towards the track on the left.
        out.append(dict(template="Race/StreetLamp", name="Mast %02d" % k, position=vec(p, 2),
                        rotation=[0, r(yaw + 180, 2), 0]))
        s += MAST_EVERY
        k += 1
    return out


def pit_building(route):
    """A long pit building right of the start straight: dark garage doors, lit windows above, a roof
    slab and a lit sign along its front."""
    p, yaw = route.pose(-10, 30)
    w, h, length = 10.0, 7.0, 120.0
    front = -w / 2  # local -x faces the track
    shell = [box([w, h, length], [0, h / 2, 0]), box([w + 1.6, 0.35, length + 1], [-0.4, h + 0.17, 0])]
    doors = [box([0.1, 3.2, 5.2], [front - 0.05, 1.6, -length / 2 + 6 + 8 * i], sub=(i == 0)) for i in range(14)]
    windows = [box([0.1, 1.1, length - 4], [front - 0.06, 5.0, 0], sub=True),
               box([0.12, 0.5, length * 0.6], [front - 0.9, h + 0.75, 0])]
    return dict(name="Pit Building", position=vec(p, 2), rotation=[0, r(yaw, 2), 0], children=[
        dict(name="Shell", components=[dict(
            type="MeshRenderer", mesh=dict(generator="compound", parts=shell + doors + windows),
            materials=["Race/Materials/Concrete", "Race/Materials/PitDoor", "Race/Materials/PitWindow"])]),
        dict(name="Collider", position=[0, h / 2, 0], components=[dict(type="BoxCollider", size=[w, h, length])]),
        dict(name="Light", position=[front - 3, 6.2, 0], components=[dict(
            type="Light", lightType="Point", color=[1, 0.92, 0.8, 1], intensity=2.2, range=30)])])


def keep_out(route, race):
    """Circles (x, z, radius) trees keep clear of: the other scenery of the race and this file's own."""
    zones = []
    for item in race.get("scenery", []):
        if item.get("template") == "Race/NightSky":
            continue
        p, _ = route.pose(item.get("along", 0), item.get("side", 0))
        radius = 45 if item.get("template") == "Race/Grandstand" else 14
        if item.get("template") == "Props/Hill":
            radius = 40
        zones.append((p[0], p[2], radius))
    p, _ = route.pose(-10, 30)
    zones.append((p[0], p[2], 70))  # the pit building
    p, _ = route.pose(STAND_ALONG, STAND_SIDE)
    zones.append((p[0], p[2], 40))
    return zones


STAND_ALONG, STAND_SIDE = 1010.0, -30.0  # the second grandstand, by the long diagonal


def trees(route, race):
    """Trees beyond the barriers, in clumps of up to 40, each clump one draw of trunks and crowns."""
    rnd = random.Random(25)
    xs = [p[0] for p in route.p]
    zs = [p[2] for p in route.p]
    lo_x, hi_x = min(xs) - GROUND_MARGIN + 12, max(xs) + GROUND_MARGIN - 12
    lo_z, hi_z = min(zs) - GROUND_MARGIN + 12, max(zs) + GROUND_MARGIN - 12
    zones = keep_out(route, race)
    placed = []
    attempts = 0
    while len(placed) < TREE_COUNT and attempts < TREE_COUNT * 40:
        attempts += 1
        # Near the route: along it at a random distance out, either side.
        s = rnd.uniform(0, route.length)
        side = rnd.choice((-1, 1)) * rnd.uniform(TREE_CLEAR, TREE_FAR)
        p, _ = route.pose(s, side)
        x, z = p[0] + rnd.uniform(-6, 6), p[2] + rnd.uniform(-6, 6)
        if not (lo_x < x < hi_x and lo_z < z < hi_z):
            continue
        if route.distance_to(x, z, 6.0) < TREE_CLEAR:
            continue
        if any(math.hypot(x - zx, z - zz) < zr for zx, zz, zr in zones):
            continue
        if any(math.hypot(x - tx, z - tz) < 5 for tx, tz, _, _ in placed):
            continue
        placed.append((x, z, rnd.uniform(0.8, 1.35), rnd.random() < 0.45))
    # Clumps by a 200 m grid, in the order of the grid.
    clumps = {}
    for t in placed:
        clumps.setdefault((int(math.floor(t[0] / 200)), int(math.floor(t[1] / 200))), []).append(t)
    out = []
    for key in sorted(clumps):
        trunks, crowns = [], []
        for x, z, k, conifer in clumps[key]:
            h = 2.2 * k
            trunks.append(dict(mesh=dict(generator="cylinder", radius=r(0.22 * k), width=r(h), segments=6),
                               position=vec([x, h / 2, z], 2), rotation=[0, 0, 90]))
            if conifer:
                # A fir: three stacked tiers, narrower up the tree.
                for i, (rad, y) in enumerate(((1.9, 3.0), (1.45, 4.4), (0.95, 5.6))):
                    crowns.append(dict(mesh=dict(generator="sphere", radius=r(rad * k), segments=7),
                                       position=vec([x, y * k, z], 2), scale=[1, 0.75, 1]))
            else:
                crowns.append(dict(mesh=dict(generator="sphere", radius=r(2.3 * k), segments=8),
                                   position=vec([x, 4.2 * k, z], 2), scale=[1, 1.15, 1]))
        crowns[0]["subMesh"] = True
        out.append(dict(name="Trees %d %d" % key, components=[dict(
            type="MeshRenderer", castShadows=False, mesh=dict(generator="compound", parts=trunks + crowns),
            materials=["Race/Materials/TreeBark", "Race/Materials/TreeLeaves"])]))
    return out


def material(shader, color, floats=None):
    m = dict(shader=shader, colors={"_Color": color})
    if floats:
        m["floats"] = floats
    return m


def write(path, data):
    content_files.write_json(os.path.join(ROOT, path + ".json"), data, indent=None)


def main():
    with open(os.path.join(ROOT, "Race", "Track.json")) as f:
        track = json.load(f)
    with open(os.path.join(ROOT, "Race", "Race.json")) as f:
        race = json.load(f)
    waypoints = next(c for c in track["components"] if c["type"] == "WaypointManager")["waypoints"]
    route = Route(waypoints)
    p, yaw = route.pose(STAND_ALONG, STAND_SIDE + 8)
    stand = dict(template="Race/Grandstand", name="Grandstand Far", position=vec(p, 2),
                 rotation=[0, r(yaw, 2), 0])
    children = barrier_sections(route) + [barrier_collider(route)] + masts(route) + [pit_building(route), stand]
    children += trees(route, race)
    write("Race/TrackScenery", dict(name="TrackScenery", children=children))
    write("Race/Materials/BarrierConcrete", material("Standard", [0.62, 0.62, 0.6, 1], {"_Glossiness": 0.2}))
    write("Race/Materials/PitDoor", material("Standard", [0.12, 0.13, 0.15, 1], {"_Glossiness": 0.5}))
    write("Race/Materials/PitWindow", material("Emissive", [1, 0.86, 0.6, 1], {"_Intensity": 1.2}))
    write("Race/Materials/TreeBark", material("Standard", [0.22, 0.15, 0.09, 1], {"_Glossiness": 0.1}))
    write("Race/Materials/TreeLeaves", material("Standard", [0.1, 0.3, 0.1, 1], {"_Glossiness": 0.15}))


if __name__ == "__main__":
    main()
