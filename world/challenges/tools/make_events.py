#!/usr/bin/env python3
"""Writes every challenge starter and course under content/Events/ for levels 0 to 9, and the shared
markers and icons. Where each challenge stands comes from a data file of sites (challenge_sites.json
beside this script): a start pose and a route along the roads for each challenge. With --from-map
FILE the sites are first chosen on the world map's roads and written back to that file, so placing the
challenges on a changed map is one command:

    world/challenges/tools/make_events.py --from-map content/Freeroam/Map.json

Deterministic: the same sites give the same files. Run from anywhere; the output is committed."""
import argparse, json, math, os, shutil, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_challenge_hud  # noqa: E402  (the HUD lives under Events/ too)
import starter_looks  # noqa: E402  (the starters' rings, posts and badges)
import course_looks  # noqa: E402  (what the courses and their gates are built of)
import smash_props  # noqa: E402  (the street show's props, from world/tools like the starters' kinds)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "content")
SITES = os.path.join(HERE, "challenge_sites.json")
LEVELS = 10
COUNTS = {"TimeTrial": 7, "Parkour": 5, "SpeedCamera": 10, "DriftExtreme": 4, "StreetShow": 3}
FOLDERS = {"TimeTrial": "TimeTrials", "Parkour": "Parkours", "StreetShow": "StreetShows",
           "DriftExtreme": "DriftExtremes"}

# The league tables' stake and cup columns (the economy of the progression rules), by level.
DESIRED_BET = [100, 100, 200, 500, 1000, 1500, 2000, 3000, 4000, 6000]
CUP_REWARD = [3, 7, 11, 21, 52, 55, 80, 105, 125, 150]
STAKE_FACTOR = {"TimeTrial": 1.0, "Parkour": 1.5, "StreetShow": 1.0, "DriftExtreme": 2.0}
# The prizes: level 0 by kind times a factor by level (the career's pace, docs/ECONOMY.md).
with open(os.path.join(HERE, "prize_curve.json")) as _f:
    PRIZE_CURVE = json.load(_f)
# Parkour fall zones need the world's InteractiveTrigger component.
FALL_ZONES = True


def r10(v):
    return int(round(v / 10.0)) * 10


def stake(kind, level):
    return r10(DESIRED_BET[level] * STAKE_FACTOR[kind])


def prize(kind, level):
    return r10(PRIZE_CURVE["prizeAtLevel0"][kind] * PRIZE_CURVE["factorByLevel"][level])


def diamonds(kind, level):
    """The diamond a few course levels pay with the prize; the speed cameras, ten of them settled on
    the way past, pay cash only."""
    return 1 if kind != "SpeedCamera" and level in PRIZE_CURVE["diamondAtLevels"] else 0


def write(path, data):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1, sort_keys=False)
        f.write("\n")


def rnd(v):
    return round(v, 2)


# ---- routes -----------------------------------------------------------------------------------------

def length(route):
    return sum(math.dist(route[i], route[i + 1]) for i in range(len(route) - 1))


def along(route, d):
    """The point d metres along the route and the heading there (degrees about y, 0 = +z)."""
    for i in range(len(route) - 1):
        a, b = route[i], route[i + 1]
        seg = math.dist(a, b)
        if d <= seg or i == len(route) - 2:
            t = min(d / seg, 1.0) if seg > 0 else 0
            x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            return (x, z), math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        d -= seg
    return tuple(route[-1]), 0.0


def first_turn(route, degrees=60):
    """How far along the route its heading has first turned by degrees from the start's (the whole
    length when it never does)."""
    d = 0.0
    h0 = math.degrees(math.atan2(route[1][0] - route[0][0], route[1][1] - route[0][1]))
    for i in range(len(route) - 1):
        a, b = route[i], route[i + 1]
        h = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        if abs((h - h0 + 540) % 360 - 180) >= degrees:
            return d
        d += math.dist(a, b)
    return d


def points_along(route, first, every, upto):
    out, d = [], first
    while d <= upto + 1e-6:
        out.append(along(route, d))
        d += every
    return out


# ---- shared pieces --------------------------------------------------------------------------------

# Height of the ground at x, z: the world map's height map once main() has read it.
GROUND = [lambda x, z: 0.0]
# The road under a point going one way: (half its width, how far right of its centre line the point
# is); the world map's roads once main() has read them.
ROADSIDE = [lambda x, z, yaw: (7.0, 0.0)]


def ground(x, z):
    return rnd(GROUND[0](x, z))


def roadside_post(x, z, yaw, ahead, y0):
    """Where a starter's post stands in the starter's own axes: at the right-hand kerb of its road,
    ahead metres on, on the ground there."""
    half, right_of_centre = ROADSIDE[0](x, z, yaw)
    side = half + 1.3 - right_of_centre
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    rx, rz = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))
    wx, wz = x + fx * ahead + rx * side, z + fz * ahead + rz * side
    return [rnd(side), rnd(ground(wx, wz) - y0), rnd(ahead)], half


def record(kind, no, level, **fields):
    r = {"type": "EventProperties", "eventType": kind, "eventNo": str(no), "eventName": kind,
         "cashReward": 0, "cupReward": 0, "time": 0, "requiredPointsToComplete": 0, "freeMode": False,
         "driftCheckpointMode": False, "lap": 0, "winCash": 0, "loseCash": 0}
    r.update(fields)
    if diamonds(kind, level):
        r["winDiamond"] = diamonds(kind, level)
    return r


def starter(kind, no, level, pose, rec):
    (x, z), yaw = pose
    post_at, _ = roadside_post(x, z, rnd(yaw), starter_looks.POST_AHEAD, ground(x, z))
    write("Events/EventStarters/%d/%s/%d" % (level, kind, no), {
        "name": "%s%d" % (kind, no), "position": [rnd(x), ground(x, z), rnd(z)], "rotation": [0, rnd(yaw), 0],
        "children": [
            {"name": "Trigger", "tag": "event", "position": [0, 0.6, 0], "components": [
                rec, {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [10, 3, 10]}]},
            {"name": "Icon", "position": [0, starter_looks.ICON_HEIGHT, 0], "components": [
                {"type": "EventIconSpawner", "iconNameToSpawn": kind}]},
            starter_looks.glow(kind), starter_looks.post(kind, post_at)]})


def course(kind, no, level, checkpoints, extra=()):
    names = [str(i) for i in range(len(checkpoints))]
    kids = [{"name": n, "position": [rnd(p[0][0]), ground(*p[0]), rnd(p[0][1])], "rotation": [0, rnd(p[1]), 0]}
            for n, p in zip(names, checkpoints)]
    write("Events/%d/%s/%d_%s" % (level, FOLDERS[kind], no, kind), {
        "name": "%s%dCourse" % (kind, no),
        "components": [{"type": "CheckPointKeeper", "checkpoints": ["Checkpoints/" + n for n in names]}],
        "children": [{"name": "Checkpoints", "children": kids}] + list(extra)})


# ---- the kinds ------------------------------------------------------------------------------------

def kmh(v):
    return v / 3.6


def time_trial(no, site, level):
    route = site["route"]
    laps = site.get("laps", 0)
    if laps:
        laps += level // 4
        dist = length(route)
        cps = points_along(route, 60, 80, dist - 10)
        total = dist * laps
    else:
        # At least past the route's first turn, so that no course is won on the throttle alone.
        total = min(length(route), max(500 + 160 * level, first_turn(route) + 60))
        cps = points_along(route, 80, 80, total - 1)
        if not cps or math.dist(cps[-1][0], along(route, total)[0]) > 20:
            cps.append(along(route, total))
    # The clock: the course at an average speed that rises from 40 km/h, with a margin.
    avg = kmh(40 + 8 * level)
    t = math.ceil(total / avg + 12 - level)
    rec = record("TimeTrial", no, level, time=float(t), lap=laps, winCash=prize("TimeTrial", level),
                 loseCash=stake("TimeTrial", level))
    starter("TimeTrial", no, level, (tuple(route[0]), site["heading"]), rec)
    course("TimeTrial", no, level, cps)


def parkour(no, site, level):
    """A ramp up to raised decks on beams along the site's heading, then a ramp down again; from level 2
    the decks have gaps to jump, wider and higher each level, each taken off a kicker and landed on a
    marked deck. Floodlights stand over its start and its end."""
    (sx, sz), yaw = tuple(site["route"][0]), site["heading"]
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    rx, rz = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))
    at = lambda d: (sx + fx * d, sz + fz * d)
    height = 1.5 + 0.3 * level
    gap = 0 if level < 2 else 2 + 1.5 * (level - 2)
    platforms = 3 + level // 3
    pieces, cps, d = [], [], 25.0

    def place(centre_d, y, side=0.0):
        (x, z) = at(centre_d)
        return [rnd(x + rx * side), rnd(y), rnd(z + rz * side)]

    ramp_len = 14.0
    pitch = -math.degrees(math.atan2(height, ramp_len))
    slope = math.hypot(height, ramp_len)
    pieces.append(course_looks.ramp("RampUp", place(d + ramp_len / 2, height / 2 - 0.2), [pitch, yaw, 0],
                                    [8, 0.4, slope]))
    pieces.append(course_looks.floodlight("LightStart", place(d + ramp_len, 0, 5.8), yaw, height))
    d += ramp_len
    kick_len, kick_rise = 3.0, 0.35
    for i in range(platforms):
        plen = 24.0
        jumps_on = gap > 0 and i < platforms - 1
        pieces.append(course_looks.deck("Platform%d" % i, place(d + plen / 2, height - 0.2), yaw, [8, 0.4, plen],
                                        height, landing=gap > 0 and i > 0))
        if jumps_on:
            # The kicker at the deck's end, its top rising from the deck's to kick_rise above it.
            k_pitch = -math.degrees(math.atan2(kick_rise, kick_len))
            k_slope = math.hypot(kick_rise, kick_len)
            pieces.append(course_looks.ramp("Kicker%d" % i, place(d + plen - kick_len / 2, height + 0.026),
                                            [k_pitch, yaw, 0], [6, 0.3, k_slope], arrows=False))
        cps.append((at(d + plen * 0.6), yaw))
        d += plen + (gap if i < platforms - 1 else 0)
    pieces.append(course_looks.ramp("RampDown", place(d + ramp_len / 2, height / 2 - 0.2), [-pitch, yaw, 0],
                                    [8, 0.4, slope]))
    pieces.append(course_looks.floodlight("LightEnd", place(d, 0, -5.8), yaw + 180, height))
    d += ramp_len + 15
    cps.append((at(d), yaw))
    # Below the raised run (from the top of the first ramp on): a fall zone that shows the hint to use
    # the return button (the world's interactive triggers name the operations).
    zone_from, zone_to = 25 + ramp_len, d - 15 - ramp_len
    (cx, cz) = at((zone_from + zone_to) / 2)
    if gap > 0 and FALL_ZONES:
        pieces.append({"name": "FallZone", "tag": "interactiveTrigger", "position": [rnd(cx), 0.5, rnd(cz)],
                       "rotation": [0, rnd(yaw), 0], "components": [
                           {"type": "BoxCollider", "isTrigger": True, "size": [30, 1, rnd(zone_to - zone_from)]},
                           {"type": "InteractiveTrigger", "voidEnterName": "ActivateReturnParkourAdvisor",
                            "voidExitName": "DisableReturnParkourAdvisor"}]})
    rec = record("Parkour", no, level, winCash=prize("Parkour", level), loseCash=stake("Parkour", level))
    starter("Parkour", no, level, ((sx, sz), yaw), rec)
    # Course objects stand where they are meant to: the course is placed at the world origin.
    course("Parkour", no, level, cps, pieces)


def street_show(no, site, level):
    route = site["route"]
    required = 300 * (3 + level)
    boxes = required // 300 + 2
    spacing = 18.0
    end = min(length(route) - 5, 30 + spacing * boxes)
    spacing = (end - 30) / boxes
    extra = []
    for i in range(boxes):
        (x, z), yaw = along(route, 30 + spacing * i)
        side = 1.2 if i % 2 else -1.2  # a weave along the lane
        rx, rz = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))
        extra.append(box("PointBox%d" % i, "pointbox", x + rx * side, z + rz * side, yaw, i + no))
        if i and level:
            (ax, az), _ = along(route, 30 + spacing * (i - 0.5))
            # Anti boxes off the weave, on the other side, to be steered round.
            extra.append(box("AntiBox%d" % i, "antibox", ax - rx * side * 3, az - rz * side * 3, yaw, i + no))
    avg = kmh(30 + 4 * level)
    t = math.ceil(end / avg + 20 - level)
    rec = record("StreetShow", no, level, time=float(t), requiredPointsToComplete=required,
                 winCash=prize("StreetShow", level), loseCash=stake("StreetShow", level))
    starter("StreetShow", no, level, (tuple(route[0]), site["heading"]), rec)
    course("StreetShow", no, level, [along(route, 10)], extra)


def box(name, tag, x, z, yaw, number):
    """A prop to smash (or to miss): the trigger its tag names, and the look of a crate, cartons, a drum,
    a hazard barrel or cones standing on the ground in it."""
    return {"name": name, "tag": tag, "position": [rnd(x), ground(x, z) + smash_props.HALF, rnd(z)],
            "rotation": [0, rnd(yaw), 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.5, 1.5, 1.5]}],
            "children": [smash_props.look(tag, number)]}


def drift_extreme(no, site, level):
    route = site["route"]
    along_mode = bool(site.get("checkpoints"))
    if along_mode:
        total = min(length(route), 400 + 120 * level)
        cps = points_along(route, 70, 70, total - 1)
        required = 80 + 80 * level
        rec = record("DriftExtreme", no, level, requiredPointsToComplete=required, driftCheckpointMode=True,
                     winCash=prize("DriftExtreme", level), loseCash=stake("DriftExtreme", level))
    else:
        cps = [along(route, 12)]
        required = 150 + 110 * level
        rec = record("DriftExtreme", no, level, time=float(75 - 2 * level), requiredPointsToComplete=required,
                     winCash=prize("DriftExtreme", level), loseCash=stake("DriftExtreme", level))
    starter("DriftExtreme", no, level, (tuple(route[0]), site["heading"]), rec)
    course("DriftExtreme", no, level, cps)


def speed_camera(no, site, level):
    (x, z), yaw = tuple(site["route"][0]), site["heading"]
    required = 60 + 8 * level
    reward = prize("SpeedCamera", level)
    rec = record("SpeedCamera", no, level, eventName="SpeedCamera", cashReward=reward,
                 cupReward=CUP_REWARD[level], winCash=reward)
    post_at, half = roadside_post(x, z, rnd(yaw), 0.0, 0.0)
    write("Events/EventStarters/%d/SpeedCamera/%d" % (level, no), {
        "name": "SpeedCamera%d" % no, "position": [rnd(x), 0, rnd(z)], "rotation": [0, rnd(yaw), 0],
        "children": [
            {"name": "Trigger", "tag": "speedCamera", "components": [
                rec, {"type": "SpeedCameraKeeper", "requiredSpeed": float(required)},
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 2, 0], "size": [16, 4, 2]}],
             "children": [
                 {"name": "Info", "tag": "eventInfoTrigger", "components": [
                     {"type": "BoxCollider", "isTrigger": True, "center": [0, 2, -40], "size": [20, 4, 70]}]},
                 {"name": "Icon", "position": [0, starter_looks.ICON_HEIGHT, 0], "components": [
                     {"type": "EventIconRotator"}, {"type": "EventIconKeeper"},
                     starter_looks.icon_renderer("SpeedCamera")]},
                 starter_looks.gate("SpeedCamera", 2 * half), starter_looks.post("SpeedCamera", post_at, True)]}]})


MAKERS = {"TimeTrial": time_trial, "Parkour": parkour, "StreetShow": street_show, "DriftExtreme": drift_extreme,
          "SpeedCamera": speed_camera}


# ---- sites from the world map ---------------------------------------------------------------------

class RoadMap:
    """The world map's road graph ("Freeroam/Map": nodes [x, z], roads {a, b, width, area, surface}),
    its spawn and its countryside height map."""

    def __init__(self, path):
        with open(path) as f:
            m = json.load(f)
        self.nodes = [tuple(n) for n in m["nodes"]]
        self.roads = m["roads"]
        self.areas = m.get("areas", {})
        spawn = m.get("spawn", {})
        p = spawn.get("position", [0, 0, 0])
        self.spawn, self.spawn_yaw = (p[0], p[2]), spawn.get("yaw", 0)
        self.terrain = m.get("terrain")
        self.next = {}
        for r in self.roads:
            self.next.setdefault(r["a"], []).append(r["b"])
            self.next.setdefault(r["b"], []).append(r["a"])

    def area(self, x, z):
        for name, (x0, z0, x1, z1) in sorted(self.areas.items()):
            if x0 <= x <= x1 and z0 <= z <= z1:
                return name
        return ""

    def height(self, x, z):
        t = self.terrain
        if not t:
            return 0.0
        x0, z0, x1, z1 = t["rect"]
        n = t["resolution"]
        if n < 2 or not (x0 <= x <= x1 and z0 <= z <= z1):
            return 0.0
        fx, fz = (x - x0) / (x1 - x0) * (n - 1), (z - z0) / (z1 - z0) * (n - 1)
        xi, zi = min(int(fx), n - 2), min(int(fz), n - 2)
        tx, tz = fx - xi, fz - zi
        h = lambda a, b: t["heights"][b * n + a]
        return ((h(xi, zi) * (1 - tx) + h(xi + 1, zi) * tx) * (1 - tz) +
                (h(xi, zi + 1) * (1 - tx) + h(xi + 1, zi + 1) * tx) * tz) * t["height"]

    def roadside(self, x, z, yaw):
        """(half the width, metres right of the centre line) of the road through (x, z) running
        along yaw either way; a 14 m road through the point when none does."""
        fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        best = None
        for r in self.roads:
            (ax, az), (bx, bz) = self.nodes[r["a"]], self.nodes[r["b"]]
            dx, dz = bx - ax, bz - az
            length = math.hypot(dx, dz)
            if length < 1e-6 or abs(dx * fz - dz * fx) / length > 0.2:
                continue  # not along the heading
            t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (length * length)))
            cx, cz = ax + dx * t, az + dz * t
            d = math.hypot(x - cx, z - cz)
            if d <= r["width"] / 2 and (best is None or d < best[0]):
                best = (d, r["width"] / 2, (x - cx) * fz - (z - cz) * fx)
        return (7.0, 0.0) if best is None else (best[1], best[2])

    def heading(self, a, b):
        (x0, z0), (x1, z1) = self.nodes[a], self.nodes[b]
        return math.degrees(math.atan2(x1 - x0, z1 - z0))

    def walk(self, first, second, metres, turn="straight"):
        """Nodes from first through second onwards for at least metres: straight on where the road
        goes on ("straight"), always the rightmost road ("right", which rounds a block), or straight
        on but right at the first junction past 200 m that has a road to the right ("once")."""
        route, d = [first, second], math.dist(self.nodes[first], self.nodes[second])
        turned = False
        while d < metres:
            a, b = route[-2], route[-1]
            h = self.heading(a, b)
            options = []
            for c in self.next.get(b, []):
                if c == a:
                    continue
                t = (self.heading(b, c) - h + 540) % 360 - 180  # + is a right turn
                options.append((t, c))
            if not options:
                break
            if turn == "once" and not turned and d >= 200 and any(t >= 60 for t, _ in options):
                c = max(options)[1]
                turned = True
            elif turn == "right":
                c = max(options)[1]
            else:
                c = min((abs(t), c) for t, c in options)[1]
            if turn != "right" and c in route:
                break
            route.append(c)
            d += math.dist(self.nodes[b], self.nodes[c])
            if turn == "right" and c == first:
                break
        return route, d

    def straight_run(self, a, b):
        route, d = [a, b], math.dist(self.nodes[a], self.nodes[b])
        while True:
            h = self.heading(route[-2], route[-1])
            ahead = [c for c in self.next.get(route[-1], []) if abs((self.heading(route[-1], c) - h + 540) % 360 - 180) < 5]
            if not ahead or ahead[0] in route:
                return d
            d += math.dist(self.nodes[route[-1]], self.nodes[ahead[0]])
            route.append(ahead[0])


def sites_from_map(path):
    """Chooses a site per challenge on the map's roads: the first time trial just ahead of the spawn,
    in sight of it, the rest spread over the areas in turn, nearest to the spawn first, apart from one
    another."""
    rm = RoadMap(path)
    pts = lambda route: [[rnd(rm.nodes[i][0]), rnd(rm.nodes[i][1])] for i in route]
    # Roads leaving each node, as (node, next), nearest to the spawn first.
    starts = sorted(((a, b) for a in rm.next for b in rm.next[a]),
                    key=lambda ab: (round(math.dist(rm.nodes[ab[0]], rm.spawn), 1), ab))
    used, sites = [], {k: [] for k in COUNTS}

    def free(p, gap=140):
        return math.dist(p, rm.spawn) > 40 and all(math.dist(p, u) > gap for u in used)

    def take(kind, site, at):
        site["area"] = rm.area(*at)
        sites[kind].append(site)
        used.append(at)

    # The first: on the spawn's road, 80 m ahead, going on the way the car faces.
    fx, fz = math.sin(math.radians(rm.spawn_yaw)), math.cos(math.radians(rm.spawn_yaw))
    ahead = min(starts, key=lambda ab: math.dist(rm.nodes[ab[0]], rm.spawn) + 1000 * (
        abs((rm.heading(*ab) - rm.spawn_yaw + 540) % 360 - 180) > 5 or
        (rm.nodes[ab[0]][0] - rm.spawn[0]) * fx + (rm.nodes[ab[0]][1] - rm.spawn[1]) * fz > 0))
    # Right at a junction on the way: even the first course asks for a turn, not just the throttle.
    route, _ = rm.walk(ahead[0], ahead[1], 2300, "once")
    first = [rm.spawn[0] + fx * 80, rm.spawn[1] + fz * 80]
    lead = [p for p in pts(route) if (p[0] - first[0]) * fx + (p[1] - first[1]) * fz > 1 or
            math.dist(p, first) > 200]
    take("TimeTrial", {"route": [[rnd(first[0]), rnd(first[1])]] + lead, "heading": rnd(rm.spawn_yaw)},
         tuple(first))

    order = [(k, i) for i in range(10) for k in COUNTS if i < COUNTS[k] and not (k == "TimeTrial" and i == 0)]
    area_names = sorted(rm.areas) or [""]
    turn = 0
    for kind, i in order:
        placed = False
        for tries in range(len(area_names)):
            area = area_names[(turn + tries) % len(area_names)]
            for a, b in starts:
                p = rm.nodes[a]
                if area and rm.area(*p) != area or not free(p):
                    continue
                site = site_for(rm, kind, i, a, b, pts)
                if site and free(tuple(site["route"][0])):
                    take(kind, site, tuple(site["route"][0]))
                    placed = True
                    break
            if placed:
                break
        turn += 1
        if not placed:
            raise SystemExit("%s: no road left for %s %d" % (path, kind, i))
    return {"source": os.path.relpath(path, os.path.join(ROOT, "..")), "sites": sites}


def site_for(rm, kind, i, a, b, pts):
    """A site for one challenge from the road a -> b, or None when that road does not suit it."""
    heading = rnd(rm.heading(a, b))
    flat = rm.area(*rm.nodes[a]) != "Offroad"
    if kind == "TimeTrial" and i >= 5:
        if not flat:
            return None
        route, d = rm.walk(a, b, 5000, "right")
        if route[-1] != a or d < 400:
            return None
        return {"route": pts(route), "heading": heading, "laps": 2}
    if kind in ("SpeedCamera", "Parkour"):
        if not flat or rm.straight_run(a, b) < (380 if kind == "Parkour" else 360):
            return None
        route, _ = rm.walk(a, b, 400)
        if kind == "SpeedCamera":
            (x, z), yaw = along(pts(route), 260)
            return {"route": [[rnd(x), rnd(z)]], "heading": rnd(yaw), "runUp": pts(route)[0]}
        return {"route": pts(route), "heading": heading}
    if kind in ("StreetShow", "DriftExtreme") and not flat:
        return None
    # A time trial and a drift contest along checkpoints turn on the way, so they ask for cornering.
    cornering = kind == "TimeTrial" or (kind == "DriftExtreme" and i >= 2)
    route, d = rm.walk(a, b, 2300, "once" if cornering else "straight")
    if d < 600:
        return None
    site = {"route": pts(route), "heading": heading}
    if kind == "DriftExtreme" and i >= 2:
        site["checkpoints"] = True
    return site


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--from-map", metavar="FILE", help="choose the sites on this world map's roads first")
    args = ap.parse_args()
    if args.from_map:
        chosen = sites_from_map(args.from_map)  # all or nothing: the old file stays on an error
        with open(SITES, "w") as f:
            json.dump(chosen, f, indent=1)
            f.write("\n")
    with open(SITES) as f:
        data = json.load(f)
    sites = data["sites"]
    source = os.path.join(ROOT, "..", data.get("source", ""))
    if data.get("source", "").endswith(".json") and os.path.exists(source):
        road_map = RoadMap(source)
        GROUND[0], ROADSIDE[0] = road_map.height, road_map.roadside
    for kind, n in COUNTS.items():
        if len(sites.get(kind, [])) < n:
            raise SystemExit("%s: %d %s sites needed, %d given" % (SITES, n, kind, len(sites.get(kind, []))))
    shutil.rmtree(os.path.join(ROOT, "Events"), ignore_errors=True)
    make_challenge_hud.main()
    course_looks.write_all(ROOT, write)
    for m in ("CheckpointCollider", "CheckpointColliderParkour", "DriftCheckpoint"):
        write("Events/" + m, course_looks.gate(m))
    starter_looks.write_all(ROOT, write)
    for kind, n in COUNTS.items():
        for no in range(n):
            for level in range(LEVELS):
                MAKERS[kind](no, sites[kind][no], level)


if __name__ == "__main__":
    main()
