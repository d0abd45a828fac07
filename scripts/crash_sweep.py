#!/usr/bin/env python3
"""Kills the game at every write it makes to the profile and checks the wallet after each kill.

For each scenario (a career driven by the autopilot up to its third win, a win at a level that pays a
diamond, a market trade, diamond pickups, a garage purchase of each kind) the game runs once to count
its writes (pwrite64 calls), then once more for each write N, killed with SIGKILL as it makes its N-th
write:

    strace -f -qq -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=KILL:when=N nightline ...

Every run starts from the same profile and the game is deterministic headless, so the profiles left by
kills 1, 2, 3, ... are the states the run passes through, in order, and two neighbours differ by at
most one kept change. Each such step must be whole: a prize comes with its level and its win count, a
stake with its start count and its run marker, traded cash with its diamonds, a diamond with its
collected mark, a won level's diamond with its prize, and a bought item with its charge; nothing is
charged for nothing and nothing is paid twice. The market is also run with the disk full from the
trade's first write on: the run must end non-zero, say so, and leave the wallet as it was.

    scripts/crash_sweep.py [--bin build/nightline] [--quick] [--jobs 4] [--keep DIR]

--quick (the suite's size) sweeps the career to its first win only; every scenario has every one of
its writes visited. Exits 1 on any fault, naming the scenario, the
write and the keys; the profiles stay in the work folder with --keep.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

LEVEL_KEY = re.compile(r"^(TimeTrial|Parkour|StreetShow|DriftExtreme|SpeedCamera)Level(\d+)$")
CONTENT = os.environ.get("NIGHTLINE_CONTENT") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                                "content")
MARKER = "ChallengeInProgress"
CHALLENGES = {"TimeTrial": 7, "Parkour": 5, "StreetShow": 3, "DriftExtreme": 4, "SpeedCamera": 10}
# Keys a garage visit writes that are no purchase: the visit count, the car on show, settings.
FREE_KEYS = {"MainGarageOpenedNew", "CurrentCarID", "DistanceUnit", "CurrentMapID"}


class Game:
    def __init__(self, binary, work):
        self.binary = binary
        self.work = work

    def run(self, db, args, script=None, inject=None, count_to=None):
        """Runs the game on db; returns (exit status, output). inject is strace's inject= value."""
        cmd = [self.binary, "--headless", "--profile", db] + args
        if script is not None:
            path = db + ".input.txt"
            with open(path, "w") as f:
                f.write(script)
            cmd += ["--input", path]
        if inject or count_to:
            trace = ["strace", "-f", "-qq", "-o", count_to or "/dev/null", "-e", "trace=pwrite64"]
            if inject:
                trace += ["-e", "inject=pwrite64:" + inject]
            cmd = trace + cmd
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
        return p.returncode, p.stdout

    def tool(self, db, *words):
        p = subprocess.run([self.binary, "profile", "--profile", db] + list(words), stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True, errors="replace")
        if p.returncode != 0:
            raise RuntimeError("profile " + " ".join(words) + " on " + db + ": " + p.stderr.strip())
        return p.stdout

    def dump(self, db):
        if not os.path.exists(db):
            return {}
        return {k: (v["kind"], v["value"]) for k, v in json.loads(self.tool(db, "dump")).items()}


def copy_profile(src, dst):
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(dst + suffix):
            os.remove(dst + suffix)
        if os.path.exists(src + suffix):
            shutil.copyfile(src + suffix, dst + suffix)


def whole(s, key):
    v = s.get(key)
    return v[1] if v and v[0] == "int" else 0


def text(s, key):
    v = s.get(key)
    return v[1] if v and v[0] == "text" else ""


def records_in(value):
    if isinstance(value, dict):
        if value.get("type") == "EventProperties":
            yield value
        for v in value.values():
            yield from records_in(v)
    elif isinstance(value, list):
        for v in value:
            yield from records_in(v)


_level_diamonds = {}


def level_diamonds(key, level):
    """The diamonds a win at this level of the challenge of level key pays with its prize (its
    starter's winDiamond; 0 where there is none)."""
    if (key, level) not in _level_diamonds:
        kind, no = LEVEL_KEY.match(key).groups()
        path = os.path.join(CONTENT, "Events", "EventStarters", str(level), kind, no + ".json")
        paid = 0
        if os.path.exists(path):
            with open(path) as f:
                paid = sum(r.get("winDiamond", 0) for r in records_in(json.load(f)))
        _level_diamonds[key, level] = paid
    return _level_diamonds[key, level]


def step_faults(a, b, offers, purchases):
    """What is not whole in the change from profile a to profile b (both as dumps). purchases: the
    run is in the garage, where any other key that changes is something bought."""
    changed = {k for k in set(a) | set(b) if a.get(k) != b.get(k)}
    if not changed:
        return []
    d = {k: whole(b, k) - whole(a, k) for k in changed}
    cash, diamonds = d.get("Cash", 0), d.get("Diamond", 0)
    faults = []
    levels = sum(d[k] for k in changed if LEVEL_KEY.match(k))
    wins, starts = d.get("TotalWin", 0), d.get("TotalLose", 0)
    before, after = text(a, MARKER), text(b, MARKER)
    staked = after != "" and after != before
    settled = before != "" and after == ""

    # A won challenge: its level, its win count and its prize at once.
    if levels or wins:
        if levels != wins:
            faults.append(f"levels raised by {levels} but TotalWin by {wins}")
        if levels > 0 and cash <= 0:
            faults.append("a level raised without its prize")
        if levels > 0 and settled and starts != -1:
            faults.append("a staked run won without its start moving from TotalLose")
    # A stake: its cash, its start count and its marker at once.
    if staked:
        stake = int(after.rsplit(" ", 1)[-1])
        if cash != -stake:
            faults.append(f"run marker \"{after}\" set with Cash changed by {cash}")
        if starts != 1:
            faults.append(f"run marker \"{after}\" set with TotalLose changed by {starts}")
    elif starts > 0:
        faults.append("a start counted without its stake")
    if starts < 0 and not (levels > 0 and settled):
        faults.append("a start taken back without a win")

    # Diamonds: one per collected mark or the won level's, or traded for cash, or one spent on a boost.
    marks = [k for k in changed if k.startswith("DiamondCollected") and whole(b, k) == 1 and whole(a, k) != 1]
    won = sum(level_diamonds(k, whole(a, k)) for k in changed if LEVEL_KEY.match(k) and d[k] > 0)
    if (marks or won or diamonds > 0) and diamonds != len(marks) + won:
        faults.append(f"Diamond changed by {diamonds} with {len(marks)} collected marks set and {won} won")
    if diamonds < 0 and not (diamonds == -1 and cash == 0):
        trade = [c for need, c in offers if need == -diamonds]
        if not trade:
            faults.append(f"{-diamonds} diamonds taken for no offer")
        elif not any(cash == c or (cash < c and whole(b, "Cash") == 2**31 - 1) for c in trade):
            faults.append(f"{-diamonds} diamonds traded with Cash changed by {cash}")

    # A purchase: what it bought and its charge at once; nothing charged for nothing.
    items = {k for k in changed if k not in FREE_KEYS and k not in ("Cash", "Diamond", MARKER, "TotalLose",
                                                                   "TotalWin", "LevelPoint", "CurrentEventLevel")
             and not LEVEL_KEY.match(k) and not k.startswith("DiamondCollected") and not k.startswith("Collectible")
             and not k.startswith("Ghost")}
    charged = (cash < 0 and not staked) or (diamonds < 0 and cash <= 0)
    if charged and not items:
        faults.append(f"charged (Cash {cash}, Diamond {diamonds}) for nothing")
    if purchases and items and not charged and cash >= 0:
        faults.append("changed without a charge: " + ", ".join(sorted(items)[:6]))
    return faults


def self_check(offers):
    """The steps a half-written change leaves are caught: each of these must give a fault."""
    i = lambda **kv: {k: ("int", v) for k, v in kv.items()}
    t = lambda k, v: {k: ("text", v)}
    half_written = [
        ("a level without its prize", i(Cash=1230), i(Cash=1230, ParkourLevel1=1, TotalWin=1), False),
        ("a win not counted", i(Cash=0), i(Cash=230, ParkourLevel1=1), False),
        ("a stake without its marker", i(Cash=1000), i(Cash=900, TotalLose=1), False),
        ("a marker without its stake", i(Cash=1000), {**i(Cash=1000, TotalLose=1), **t(MARKER, "P stake 100")}, False),
        ("diamonds without their cash", i(Cash=3500, Diamond=60), i(Cash=3500, Diamond=55), False),
        ("a diamond without its mark", i(Diamond=0), i(Diamond=1), False),
        ("a mark without its diamond", i(Diamond=0), i(Diamond=0, DiamondCollectedW05=1), False),
        ("an item without its charge", i(Cash=500), i(Cash=500, **{"020": 1}), True),
        ("a charge without its item", i(Cash=500), i(Cash=0), True),
    ]
    missed = []
    # A level that pays a diamond, as the content has one.
    paying = next(((kind, no, level) for kind in ("TimeTrial", "Parkour", "StreetShow", "DriftExtreme")
                   for level in range(10) for no in range(10) if level_diamonds(f"{kind}Level{no}", level)), None)
    if paying is None:
        missed.append("a challenge level that pays a diamond: the content has none")
    else:
        key, level = f"{paying[0]}Level{paying[1]}", paying[2]
        before = i(Cash=0, Diamond=0, TotalWin=0, **{key: level})
        half_written.append(("a diamond level won without its diamond", before,
                             i(Cash=500, Diamond=0, TotalWin=1, **{key: level + 1}), False))
        if step_faults(before, i(Cash=500, Diamond=1, TotalWin=1, **{key: level + 1}), offers, False):
            missed.append("a diamond level won whole is taken for a fault")
    missed += [what for what, a, b, garage in half_written if not step_faults(a, b, offers, garage)]
    whole_changes = [i(Cash=1000, Diamond=60), i(Cash=3500, Diamond=55)]
    if step_faults(*whole_changes, offers, False):
        missed.append("a whole trade is taken for a fault")
    return ["the check misses " + m for m in missed]


def describe(a, b):
    keys = sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k))
    return "; ".join(f"{k}: {a.get(k, ('', 'absent'))[1]!r} -> {b.get(k, ('', 'absent'))[1]!r}" for k in keys[:12])


class Scenario:
    def __init__(self, name, prepare, args, script, expect):
        self.name, self.prepare, self.args, self.script = name, prepare, args, script
        self.expect = expect  # the int keys the run without a kill ends with (at least, for "TotalWin")
        self.purchases = name == "garage"


def garage_script():
    # Each purchase steps back to the menu it was chosen from. The vinyl is asked for a second time
    # once fitted: that must open nothing and charge nothing.
    lines = ["click OpenCarsButton", "click OpenUpgradeButton", "click UpgradeEngineButton",
             "click BackButtonObject", "click OpenVisualButton", "click OpenPaintListButton",
             "click OpenFullPaintButton", "click ColorPreset5", "click InstallButton", "click BuyYes",
             "click BackButtonObject", "click OpenRimsButton", "click RimSelectorDownArrow",
             "click RimInstallButton", "click BuyYes", "click OpenPartsButton", "click SpoilersButton",
             "click PartSelectorDownArrow", "click PartInstallButton", "click BuyYes", "click BackButtonObject",
             "click VinylsButton", "call SelectorArrow 1",
             "call ConfirmationAskCustomization", "click BuyYes", "click VinylsButton",
             "call ConfirmationAskCustomization", "call ConfirmYes", "call BackButton", "click LedsButton",
             "call LedSwatch 2", "call ConfirmationAskCustomization", "click BuyYes", "click WindowTintButton",
             "call TintSwatch 0", "call SetWindowTint 0.5", "call ConfirmationAskCustomization", "click BuyYes",
             "click StanceButton", "call SetRideHeight 0", "click StanceInstallButton", "click BuyYes",
             "click BackButtonObject", "click BackButtonObject", "click OpenCarsButton",
             "click RightArrowCars", "click BuyCarButton", "click BuyYes", "click ClosePurchased",
             "call OpenMaps", "click RightMapArrow", "click RightMapArrow", "click UnlockMapButton",
             "click BuyYes", "click CloseMapUnlocked", "quit"]
    return "".join(f"{0.5 + 0.6 * i:.2f} {line}\n" for i, line in enumerate(lines))


def scenarios(quick):
    first_garage = [["--frames", "10"]]
    wallet = lambda cash, diamonds: [("set", "Cash", "int", str(cash)), ("set", "Diamond", "int", str(diamonds))]
    market = "".join(f"{t} {l}\n" for t, l in [(0.5, "call OpenMarket"), (0.6, "call MarketOffer 0"),
                                                (0.7, "call MarketConfirm"), (0.8, "call MarketContinue"),
                                                (0.9, "call MarketOffer 1"), (1.0, "call MarketConfirm"),
                                                (1.1, "call MarketContinue"), (1.2, "call CloseMarket"),
                                                (1.4, "quit")])
    diamonds = "0.5 call PlaceCarAt Diamond5\n1.5 call PlaceCarAt Diamond0\n2.5 quit\n"
    # Every challenge at level 1, which pays a diamond with its prize: the autopilot's first win there.
    level_one = [("set", f"{kind}Level{no}", "int", "1") for kind, count in CHALLENGES.items() for no in range(count)]
    return [
        # A fresh career: the autopilot watches the 30 s video for its first stake, wins its first
        # challenge by 62 s (its second follows at 64 s) and its third by 135 s.
        Scenario("career", [], ["--scene", "Freeroam", "--autopilot", "--seconds", "62" if quick else "135"], None,
                 {"TotalWin": 1 if quick else 3}),
        Scenario("diamond-prize", first_garage + wallet(1000, 0) + level_one,
                 ["--scene", "Freeroam", "--autopilot", "--seconds", "60"], None, {"TotalWin": 1, "Diamond": 1}),
        Scenario("market", first_garage + wallet(1000, 60), ["--scene", "Freeroam"], market,
                 {"Cash": 1000 + 2500 + 7000, "Diamond": 60 - 5 - 12}),
        Scenario("diamonds", first_garage + wallet(0, 3), ["--scene", "Freeroam"], diamonds,
                 {"Diamond": 5, "DiamondCollectedW05": 1, "DiamondCollectedW00": 1}),
        # Engine level, body paint, rim, spoiler, vinyl, LEDs, tint, stance, car "020", map "030".
        Scenario("garage", first_garage + wallet(200000, 0), [], garage_script(),
                 {"Cash": 200000 - (500 + 500 + 1200 + 1200 + 700 + 500 + 200 + 1200 + 25000 + 2000),
                  "010CurrentEngineLevel": 1, "020": 1, "Map030": 1}),
    ]


def prepare(game, sc, base):
    for step in sc.prepare:
        if isinstance(step, tuple):
            game.tool(base, *step)
        else:
            status, out = game.run(base, step)
            if status != 0:
                raise RuntimeError(f"{sc.name}: preparing the profile failed ({status}):\n{out[-2000:]}")


def count_writes(game, sc, base, folder):
    ref = os.path.join(folder, "reference.db")
    copy_profile(base, ref)
    log = os.path.join(folder, "writes.txt")
    status, out = game.run(ref, sc.args, sc.script, count_to=log)
    if status != 0:
        raise RuntimeError(f"{sc.name}: the run without a kill failed ({status}):\n{out[-3000:]}")
    with open(log) as f:
        writes = sum(1 for line in f if "pwrite64(" in line)
    return ref, writes, out


def killed_at(game, sc, base, folder, n):
    db = os.path.join(folder, f"kill{n:04d}.db")
    copy_profile(base, db)
    status, out = game.run(db, sc.args, sc.script, inject=f"signal=KILL:when={n}")
    if status != -9 and status != 137:
        return n, None, f"not killed at write {n} (exit {status}):\n{out[-1500:]}"
    try:
        return n, game.dump(db), None
    except RuntimeError as e:
        return n, None, f"after the kill at write {n} the profile cannot be read: {e}"


def sweep(game, sc, work, jobs, offers):
    folder = os.path.join(work, sc.name)
    os.makedirs(folder, exist_ok=True)
    base = os.path.join(folder, "base.db")
    prepare(game, sc, base)
    ref, writes, out = count_writes(game, sc, base, folder)
    if "no active, enabled button" in out:
        raise RuntimeError(f"{sc.name}: the script clicked a button that is not there:\n{out[-3000:]}")
    end = game.dump(ref)
    for key, want in sc.expect.items():
        got = whole(end, key)
        if got != want and not (key == "TotalWin" and got > want):
            raise RuntimeError(f"{sc.name}: the run without a kill ends with {key} {got}, not {want}:\n{out[-3000:]}")
    points = list(range(1, writes + 1))
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = sorted(pool.map(lambda n: killed_at(game, sc, base, folder, n), points))
    faults = [f"{sc.name}: {why}" for _, _, why in results if why]
    states = [("the start", game.dump(base))] + [(f"the kill at write {n}", s) for n, s, _ in results if s is not None]
    states.append(("the end of the run", game.dump(ref)))
    for (na, a), (nb, b) in zip(states, states[1:]):
        for f in step_faults(a, b, offers, sc.purchases):
            faults.append(f"{sc.name}: from {na} to {nb}: {f} ({describe(a, b)})")
    print(f"{sc.name}: {writes} writes, {len(points)} kills, {len(faults)} faults", flush=True)
    return faults


def disk_full_trade(game, work, offers):
    """The market trade with the disk full from its first write on."""
    folder = os.path.join(work, "market-disk-full")
    os.makedirs(folder, exist_ok=True)
    base = os.path.join(folder, "base.db")
    sc = next(s for s in scenarios(False) if s.name == "market")
    prepare(game, sc, base)
    before_trade = sc.script.split("0.7 call MarketConfirm")[0] + "0.7 quit\n"
    probe = os.path.join(folder, "probe.db")
    copy_profile(base, probe)
    status, out = game.run(probe, sc.args, before_trade, count_to=os.path.join(folder, "writes.txt"))
    with open(os.path.join(folder, "writes.txt")) as f:
        first = sum(1 for line in f if "pwrite64(" in line) + 1
    db = os.path.join(folder, "full.db")
    copy_profile(base, db)
    status, out = game.run(db, sc.args, sc.script, inject=f"error=ENOSPC:when={first}+")
    faults = []
    if status == 0:
        faults.append("market with the disk full: the run exited 0")
    if "could not be saved" not in out:
        faults.append("market with the disk full: the run did not say the trade could not be saved:\n" + out[-1500:])
    after = game.dump(db)
    if (whole(after, "Cash"), whole(after, "Diamond")) != (1000, 60):
        faults.append(f"market with the disk full: the wallet is Cash {whole(after, 'Cash')}, "
                      f"Diamond {whole(after, 'Diamond')}, not 1000 and 60")
    print(f"market, disk full from write {first}: exit {status}, {len(faults)} faults", flush=True)
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", default=os.path.join(here, "..", "build", "nightline"))
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--keep", help="work folder to keep (default: a temporary one, removed)")
    parser.add_argument("--only", help="one scenario: career, diamond-prize, market, diamonds or garage")
    o = parser.parse_args()
    if not shutil.which("strace"):
        print("crash_sweep: strace is missing: run make deps", file=sys.stderr)
        return 1
    with open(os.path.join(here, "..", "content", "Freeroam", "MarketOffers.json")) as f:
        offers = [(x["requiredDiamond"], x["cashToBuy"]) for x in json.load(f)["offers"]]
    work = o.keep or tempfile.mkdtemp(prefix="nl-crash-sweep-")
    os.makedirs(work, exist_ok=True)
    game = Game(os.path.abspath(o.bin), work)
    faults = self_check(offers)
    try:
        for sc in scenarios(o.quick):
            if not o.only or o.only == sc.name:
                faults += sweep(game, sc, work, o.jobs, offers)
        if not o.only or o.only == "market":
            faults += disk_full_trade(game, work, offers)
    except RuntimeError as e:
        faults.append(str(e))
    for f in faults:
        print("FAULT " + f)
    if not o.keep:
        shutil.rmtree(work, ignore_errors=True)
    print("crash sweep: " + ("no faults" if not faults else f"{len(faults)} faults"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
