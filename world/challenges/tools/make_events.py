#!/usr/bin/env python3
"""Writes every challenge starter and course under content/Events/ for levels 0 to 9, and the shared
markers and icons. Where each challenge stands comes from a data file of sites (challenge_sites.json
beside this script): a start pose and a route along the roads for each challenge. With --from-lanes
FILE the sites are first chosen from the world's lane graph and written back to that file, so placing
the challenges on a changed map is one command:

    world/challenges/tools/make_events.py --from-lanes content/World/Lanes.json

Deterministic: the same sites give the same files. Run from anywhere; the output is committed."""
import argparse, json, math, os, shutil, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_challenge_hud  # noqa: E402  (the HUD lives under Events/ too)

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
PRIZE_FACTOR = 2.5
# Parkour fall zones need the world's InteractiveTrigger component.
FALL_ZONES = False  # a won level pays its stake back and one and a half more, rising by level below


def r10(v):
    return int(round(v / 10.0)) * 10


def stake(kind, level):
    return r10(DESIRED_BET[level] * STAKE_FACTOR[kind])


def prize(kind, level):
    return r10(stake(kind, level) * (PRIZE_FACTOR + 0.1 * level))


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


def points_along(route, first, every, upto):
    out, d = [], first
    while d <= upto + 1e-6:
        out.append(along(route, d))
        d += every
    return out


# ---- shared pieces --------------------------------------------------------------------------------

def materials():
    write("Events/Materials/Marker", {"shader": "Transparent", "colors": {"_Color": [0, 1, 1, 0.35]}})
    write("Events/Materials/MarkerPost", {"shader": "Emissive", "colors": {"_Color": [0.2, 0.9, 1, 1]},
                                          "floats": {"_Intensity": 2}})
    write("Events/Materials/Ramp", {"shader": "Standard", "colors": {"_Color": [0.75, 0.55, 0.1, 1]},
                                    "floats": {"_Glossiness": 0.2}})
    write("Events/Materials/Platform", {"shader": "Standard", "colors": {"_Color": [0.35, 0.37, 0.42, 1]},
                                        "floats": {"_Glossiness": 0.3, "_Metallic": 0.4}})
    write("Events/Materials/PointBox", {"shader": "Emissive", "colors": {"_Color": [0.1, 1, 0.2, 1]},
                                        "floats": {"_Intensity": 1.5}})
    write("Events/Materials/AntiBox", {"shader": "Emissive", "colors": {"_Color": [1, 0.15, 0.1, 1]},
                                       "floats": {"_Intensity": 1.5}})
    for kind, colour in (("TimeTrial", [0.2, 0.8, 1]), ("Parkour", [0.6, 0.3, 1]), ("StreetShow", [1, 0.5, 0.1]),
                         ("DriftExtreme", [0.2, 1, 0.3]), ("SpeedCamera", [1, 0.9, 0.2])):
        write("Events/Materials/Icon" + kind, {"shader": "Emissive", "colors": {"_Color": colour + [1]},
                                               "floats": {"_Intensity": 2.5}})


def marker(name):
    """A gate across the road: two glowing posts and a translucent band, the trigger between them."""
    post = lambda x: {"name": "Post" + ("L" if x < 0 else "R"), "position": [x, 2.5, 0], "components": [
        {"type": "MeshRenderer", "mesh": {"generator": "box", "size": [0.4, 5, 0.4]}, "castShadows": False,
         "materials": ["Events/Materials/MarkerPost"]}]}
    write("Events/" + name, {
        "name": name, "tag": "checkpoint",
        "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 3, 0], "size": [16, 6, 4]},
                       {"type": "CheckpointRotator"}],
        "children": [post(-7), post(7),
                     {"name": "Panel", "position": [0, 4.2, 0], "components": [
                         {"type": "MeshRenderer", "mesh": {"generator": "box", "size": [14, 1.2, 0.1]},
                          "castShadows": False, "materials": ["Events/Materials/Marker"]}]}]})


def icons():
    for kind in COUNTS:
        write("Events/Icons/" + kind, {"name": kind + "Icon", "components": [
            {"type": "EventIconRotator"},
            {"type": "MeshRenderer", "mesh": {"generator": "box", "size": [2.4, 2.4, 0.1]}, "castShadows": False,
             "materials": ["Events/Materials/Icon" + kind]}]})


def record(kind, no, level, **fields):
    r = {"type": "EventProperties", "eventType": kind, "eventNo": str(no), "eventName": kind,
         "cashReward": 0, "cupReward": 0, "time": 0, "requiredPointsToComplete": 0, "freeMode": False,
         "driftCheckpointMode": False, "lap": 0, "winCash": 0, "loseCash": 0}
    r.update(fields)
    return r


def starter(kind, no, level, pose, rec):
    (x, z), yaw = pose
    write("Events/EventStarters/%d/%s/%d" % (level, kind, no), {
        "name": "%s%d" % (kind, no), "position": [rnd(x), 0, rnd(z)], "rotation": [0, rnd(yaw), 0],
        "children": [
            {"name": "Trigger", "tag": "event", "position": [0, 0.6, 0], "components": [
                rec, {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [10, 3, 10]}]},
            {"name": "Icon", "position": [0, 6, 0], "components": [
                {"type": "EventIconSpawner", "iconNameToSpawn": kind}]},
            {"name": "Pad", "position": [0, 0.02, 0], "components": [
                {"type": "MeshRenderer", "mesh": {"generator": "box", "size": [9, 0.04, 9]},
                 "castShadows": False, "materials": ["Events/Materials/Icon" + kind]}]}]})


def course(kind, no, level, checkpoints, extra=()):
    names = [str(i) for i in range(len(checkpoints))]
    kids = [{"name": n, "position": [rnd(p[0][0]), 0, rnd(p[0][1])], "rotation": [0, rnd(p[1]), 0]}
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
        total = min(length(route), 500 + 160 * level)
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
    """Ramps up to raised platforms along the site's heading, then down again; from level 2 the
    platforms have gaps to jump, wider and higher each level."""
    (sx, sz), yaw = tuple(site["route"][0]), site["heading"]
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    at = lambda d: (sx + fx * d, sz + fz * d)
    height = 1.5 + 0.3 * level
    gap = 0 if level < 2 else 2 + 1.5 * (level - 2)
    platforms = 3 + level // 3
    pieces, cps, d = [], [], 25.0

    def block(name, centre_d, size, pitch=0.0, y=0.0, mat="Platform"):
        (x, z) = at(centre_d)
        pieces.append({"name": name, "position": [rnd(x), rnd(y), rnd(z)], "rotation": [rnd(pitch), rnd(yaw), 0],
                       "components": [{"type": "BoxCollider", "size": size},
                                      {"type": "MeshRenderer", "mesh": {"generator": "box", "size": size},
                                       "materials": ["Events/Materials/" + mat]}]})

    ramp_len = 14.0
    pitch = -math.degrees(math.atan2(height, ramp_len))
    slope = math.hypot(height, ramp_len)
    block("RampUp", d + ramp_len / 2, [8, 0.4, slope], pitch, height / 2 - 0.2, "Ramp")
    d += ramp_len
    for i in range(platforms):
        plen = 24.0
        block("Platform%d" % i, d + plen / 2, [8, 0.4, plen], 0, height - 0.2)
        cps.append((at(d + plen * 0.6), yaw))
        d += plen + (gap if i < platforms - 1 else 0)
    block("RampDown", d + ramp_len / 2, [8, 0.4, slope], -pitch, height / 2 - 0.2, "Ramp")
    d += ramp_len + 15
    cps.append((at(d), yaw))
    # Below the course: a fall zone that pulses the return button and shows the hint (the world's
    # interactive triggers name the operations).
    (cx, cz) = at(25 + (d - 25) / 2)
    if gap > 0 and FALL_ZONES:
        pieces.append({"name": "FallZone", "tag": "interactiveTrigger", "position": [rnd(cx), 0.5, rnd(cz)],
                   "rotation": [0, rnd(yaw), 0], "components": [
                       {"type": "BoxCollider", "isTrigger": True, "size": [30, 1, d]},
                       {"type": "InteractiveTrigger", "voidEnterName": "FalledFromParkour",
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
        side = 1.8 if i % 2 else -1.8
        rx, rz = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))
        extra.append(box("PointBox%d" % i, "pointbox", x + rx * side, z + rz * side, yaw))
        if i and level:
            (ax, az), _ = along(route, 30 + spacing * (i - 0.5))
            extra.append(box("AntiBox%d" % i, "antibox", ax - rx * side, az - rz * side, yaw))
    avg = kmh(30 + 4 * level)
    t = math.ceil(end / avg + 20 - level)
    rec = record("StreetShow", no, level, time=float(t), requiredPointsToComplete=required,
                 winCash=prize("StreetShow", level), loseCash=stake("StreetShow", level))
    starter("StreetShow", no, level, (tuple(route[0]), site["heading"]), rec)
    course("StreetShow", no, level, [along(route, 10)], extra)


def box(name, tag, x, z, yaw):
    mat = "PointBox" if tag == "pointbox" else "AntiBox"
    return {"name": name, "tag": tag, "position": [rnd(x), 0.6, rnd(z)], "rotation": [0, rnd(yaw), 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.2, 1.2, 1.2]},
                           {"type": "MeshRenderer", "mesh": {"generator": "box", "size": [1.2, 1.2, 1.2]},
                            "materials": ["Events/Materials/" + mat]}]}


def drift_extreme(no, site, level):
    route = site["route"]
    along_mode = bool(site.get("checkpoints"))
    if along_mode:
        total = min(length(route), 400 + 120 * level)
        cps = points_along(route, 70, 70, total - 1)
        required = 120 + 90 * level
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
    reward = 150 + 100 * level
    rec = record("SpeedCamera", no, level, eventName="SpeedCamera", cashReward=reward,
                 cupReward=CUP_REWARD[level], winCash=reward)
    write("Events/EventStarters/%d/SpeedCamera/%d" % (level, no), {
        "name": "SpeedCamera%d" % no, "position": [rnd(x), 0, rnd(z)], "rotation": [0, rnd(yaw), 0],
        "children": [
            {"name": "Trigger", "tag": "speedCamera", "components": [
                rec, {"type": "SpeedCameraKeeper", "requiredSpeed": float(required)},
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 2, 0], "size": [16, 4, 2]}],
             "children": [
                 {"name": "Info", "tag": "eventInfoTrigger", "components": [
                     {"type": "BoxCollider", "isTrigger": True, "center": [0, 2, -40], "size": [20, 4, 70]}]},
                 {"name": "Icon", "position": [0, 6, 0], "components": [
                     {"type": "EventIconRotator"}, {"type": "EventIconKeeper"},
                     {"type": "MeshRenderer", "mesh": {"generator": "box", "size": [2.4, 2.4, 0.1]},
                      "castShadows": False, "materials": ["Events/Materials/IconSpeedCamera"]}]},
                 {"name": "Pole", "position": [8.5, 3, 0], "components": [
                     {"type": "MeshRenderer", "mesh": {"generator": "box", "size": [0.3, 6, 0.3]},
                      "materials": ["Events/Materials/Platform"]}]}]}]})


MAKERS = {"TimeTrial": time_trial, "Parkour": parkour, "StreetShow": street_show, "DriftExtreme": drift_extreme,
          "SpeedCamera": speed_camera}


# ---- sites from the lane graph ----------------------------------------------------------------------

def sites_from_lanes(path):
    """Chooses a site per challenge from a lane graph {"nodes": [[x, y, z], ...], "edges": [[a, b], ...]}:
    walks forward from nodes spread over the map, nearest to the spawn first, so the first challenge
    stands close to where the car starts."""
    with open(path) as f:
        lanes = json.load(f)
    nodes = [(n[0], n[2]) for n in lanes["nodes"]]
    nxt = {}
    for a, b in lanes["edges"]:
        nxt.setdefault(a, []).append(b)
    spawn = tuple(lanes.get("spawn", [0, 0, 0]))
    spawn = (spawn[0], spawn[2])

    def walk(start, metres):
        route, cur, seen, d = [nodes[start]], start, {start}, 0.0
        while d < metres and nxt.get(cur):
            options = [n for n in nxt[cur] if n not in seen] or nxt[cur]
            n = options[0]
            d += math.dist(nodes[cur], nodes[n])
            route.append(nodes[n])
            seen.add(n)
            cur = n
        return route, d

    order = sorted(range(len(nodes)), key=lambda i: math.dist(nodes[i], spawn))
    used, sites = [], {k: [] for k in COUNTS}
    need = [(k, i) for i in range(10) for k in COUNTS if i < COUNTS[k]]
    for idx in order:
        if not need:
            break
        # Not on top of the spawn, and not crowding another challenge.
        if math.dist(nodes[idx], spawn) < 50 or any(math.dist(nodes[idx], u) < 120 for u in used):
            continue
        route, d = walk(idx, 2200)
        if d < 400:
            continue
        kind, i = need.pop(0)
        (x0, z0), (x1, z1) = route[0], route[1]
        site = {"route": [[rnd(x), rnd(z)] for x, z in route], "heading": rnd(math.degrees(math.atan2(x1 - x0, z1 - z0)))}
        if kind == "TimeTrial" and i >= 5:
            site["laps"] = 2
        if kind == "DriftExtreme" and i >= 2:
            site["checkpoints"] = True
        sites[kind].append(site)
        used.append(nodes[idx])
    if need:
        raise SystemExit("the lane graph %s has room for only part of the challenges; %d left" % (path, len(need)))
    return {"source": os.path.relpath(path, os.path.join(ROOT, "..")), "sites": sites}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--from-lanes", metavar="FILE", help="choose the sites from this lane graph first")
    args = ap.parse_args()
    if args.from_lanes:
        with open(SITES, "w") as f:
            json.dump(sites_from_lanes(args.from_lanes), f, indent=1)
            f.write("\n")
    with open(SITES) as f:
        sites = json.load(f)["sites"]
    for kind, n in COUNTS.items():
        if len(sites.get(kind, [])) < n:
            raise SystemExit("%s: %d %s sites needed, %d given" % (SITES, n, kind, len(sites.get(kind, []))))
    shutil.rmtree(os.path.join(ROOT, "Events"), ignore_errors=True)
    make_challenge_hud.main()
    materials()
    for m in ("CheckpointCollider", "CheckpointColliderParkour", "DriftCheckpoint"):
        marker(m)
    icons()
    for kind, n in COUNTS.items():
        for no in range(n):
            for level in range(LEVELS):
                MAKERS[kind](no, sites[kind][no], level)


if __name__ == "__main__":
    main()
