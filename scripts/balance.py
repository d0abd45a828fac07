#!/usr/bin/env python3
"""Measures the career's pace: plays the world autopilot headless from a fresh career for N minutes
and prints what it earned, won and lost, and when the first cars became affordable.

    scripts/balance.py [MINUTES] [--binary build/nightline] [--keep DIR]

The autopilot plays as a steady, modest player; rewarded videos are watched when a stake is out of
reach, each costing its full length. Minutes are the player's minutes (the clock that runs on while
a dialog pauses the game)."""
import argparse
import csv
import json
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def car_prices():
    """Cash prices of the cars for sale, cheapest first, from the car templates."""
    prices = []
    for path in sorted((ROOT / "content" / "CarPlexas").glob("*_Car.json")):
        def walk(node):
            if isinstance(node, dict):
                if node.get("type") == "StockCarProperties":
                    yield node
                for v in node.values():
                    yield from walk(v)
            elif isinstance(node, list):
                for v in node:
                    yield from walk(v)
        for props in walk(json.loads(path.read_text())):
            if props.get("price", 0) > 0 and not props.get("diamondPrice", False):
                prices.append((props["price"], props.get("carID", path.stem)))
    return sorted(prices)


def stored(dump, key):
    entry = dump.get(key)
    return entry["value"] if entry else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("minutes", nargs="?", type=float, default=30)
    ap.add_argument("--binary", default=str(ROOT / "build" / "nightline"))
    ap.add_argument("--keep", help="a folder for the run's profile, telemetry and log")
    a = ap.parse_args()
    if a.minutes <= 0:
        sys.exit("balance: MINUTES must be above 0")
    if not os.access(a.binary, os.X_OK):
        sys.exit(f"balance: {a.binary}: no game binary there (make build)")
    work = pathlib.Path(a.keep or tempfile.mkdtemp(prefix="nl-balance-"))
    work.mkdir(parents=True, exist_ok=True)
    profile, telemetry, log = work / "profile.db", work / "telemetry.csv", work / "run.log"
    for f in (profile, telemetry):
        f.unlink(missing_ok=True)
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    with open(log, "w") as out:
        rc = subprocess.call([a.binary, "--headless", "--scene", "Freeroam", "--autopilot", "--seconds",
                              str(a.minutes * 60), "--profile", str(profile), "--telemetry", str(telemetry)],
                             stdout=out, stderr=subprocess.STDOUT, env=env)
    if rc != 0:
        sys.exit(f"balance: the run failed ({rc}); see {log}")
    dump = json.loads(subprocess.check_output([a.binary, "profile", "--profile", str(profile), "dump"], env=env))

    prices = car_prices()
    affordable = {}
    lowest = None
    with open(telemetry, newline="") as f:
        for row in csv.DictReader(f):
            if row.get("scene") != "Freeroam" or not row.get("cash"):
                continue
            cash, minute = int(float(row["cash"])), float(row["unscaled_time"]) / 60
            lowest = cash if lowest is None else min(lowest, cash)
            for price, car in prices:
                if cash >= price and car not in affordable:
                    affordable[car] = minute
    videos = log.read_text(errors="replace").count("watched; reward granted")

    print(f"minutes played    {a.minutes:g}")
    print(f"cash              {stored(dump, 'Cash'):,}")
    print(f"diamonds          {stored(dump, 'Diamond')}")
    print(f"challenges won    {stored(dump, 'TotalWin')}")
    print(f"challenges lost   {stored(dump, 'TotalLose')}")
    print(f"videos watched    {videos}")
    print(f"lowest cash       {lowest if lowest is not None else '-'}")
    for price, car in prices:
        when = f"minute {affordable[car]:.1f}" if car in affordable else "not in this run"
        print(f"car {car} ({price:,})  {when}")
    if not a.keep:
        for f in (profile, telemetry, log):
            f.unlink(missing_ok=True)
        for f in work.glob("profile.db*"):
            f.unlink()
        work.rmdir()


if __name__ == "__main__":
    main()
