#!/usr/bin/env bash
# A long headless drive with random input: the game must keep its memory flat, its telemetry free of NaN,
# and the car on the ground (a jump comes down again; a fall that never ends is a fault).
#   usage: scripts/soak.sh [GAME_SECONDS] [SEED]       (defaults: 600 s of game time, a random seed)
# Environment: NIGHTLINE_BIN (default build/nightline), SOAK_SCENE (default Freeroam, the
# world; Arena is the test ground), SOAK_DIR (kept
# output: script, telemetry, RSS samples; default a temporary folder), SOAK_SAMPLE (seconds between RSS
# samples, default 2). Prints a summary; exits 0 when every check held, 1 otherwise, 2 on a usage error.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
seed="${2:-$(( (RANDOM << 15) | RANDOM ))}"
bin="${NIGHTLINE_BIN:-$root/build/nightline}"
scene="${SOAK_SCENE:-Freeroam}"
sample="${SOAK_SAMPLE:-2}"
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -ge 10 ]] || { echo "soak: GAME_SECONDS must be a whole number >= 10"; exit 2; }
[[ "$seed" =~ ^[0-9]+$ ]] || { echo "soak: SEED must be a whole number"; exit 2; }
[ -x "$bin" ] || { echo "soak: $bin is missing (make build)"; exit 2; }
dir="${SOAK_DIR:-$(mktemp -d /tmp/nightline-soak.XXXXXX)}"
mkdir -p "$dir"
script="$dir/input.txt" telemetry="$dir/telemetry.csv" rss="$dir/rss.txt" log="$dir/run.log"

# The random drive: mostly forward, steering, braking, reversing, handbrake and NOS bursts, a change every
# 0.5 to 4 s; the same seed gives the same script.
awk -v seed="$seed" -v end="$seconds" 'BEGIN {
    srand(seed); t = 0; printf "# soak drive, seed %d\n", seed;
    printf "%.2f axis Vertical 1\n", t;
    while (t < end) {
        t += 0.5 + rand() * 3.5; if (t >= end) break;
        r = rand();
        if (r < 0.45)      printf "%.2f axis Vertical %.2f\n", t, (rand() < 0.8 ? 0.3 + rand() * 0.7 : -rand());
        else if (r < 0.80) printf "%.2f axis Horizontal %.2f\n", t, rand() * 2 - 1;
        else if (r < 0.90) printf "%.2f key space %s\n", t, (rand() < 0.5 ? "down" : "up");
        else               printf "%.2f key nos %s\n", t, (rand() < 0.5 ? "down" : "up");
    }
}' > "$script"

start=$(date +%s)
"$bin" --headless --scene "$scene" --seconds "$seconds" --profile "$dir/profile.db" --input "$script" \
    --telemetry "$telemetry" >"$log" 2>&1 &
pid=$!
: > "$rss"
while kill -0 "$pid" 2>/dev/null; do
    kb=$(ps -o rss= -p "$pid" 2>/dev/null | tr -d ' ' || true)
    [ -n "$kb" ] && echo "$(( $(date +%s) - start )) $kb" >> "$rss"
    sleep "$sample"
done
set +e
wait "$pid"
code=$?
set -e
wall=$(( $(date +%s) - start ))

fail=0
say() { echo "soak: $*"; }
say "scene $scene, $seconds s of game time in $wall s, seed $seed, output in $dir/"
if [ "$code" -ne 0 ]; then say "FAIL: the game exited with $code"; tail -5 "$log"; fail=1; fi

# Memory: the median of the first quarter of samples (after start-up) against the last quarter.
if [ "$(wc -l < "$rss")" -ge 4 ]; then
    n=$(wc -l < "$rss"); q=$(( n / 4 )); [ "$q" -lt 1 ] && q=1
    median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
    early=$(sed -n "2,$(( q + 1 ))p" "$rss" | awk '{ print $2 }' | median)
    late=$(tail -n "$q" "$rss" | awk '{ print $2 }' | median)
    peak=$(awk '$2 > m { m = $2 } END { print m }' "$rss")
    say "RSS early $(( early / 1024 )) MB, late $(( late / 1024 )) MB, peak $(( peak / 1024 )) MB ($(wc -l < "$rss") samples)"
    if [ "$late" -gt $(( early + early / 10 + 8192 )) ]; then say "FAIL: memory grew"; fail=1; fi
else
    say "RSS: too few samples for a trend (the run took $wall s; SOAK_SAMPLE=1 samples more often)"
fi

# Telemetry: no NaN or infinity anywhere; the car (column y) on or near the ground. Below -10 m for more
# than 10 s of game time is a fall through or off the ground that never ends.
awk -F, -v out="$dir/telemetry-summary.txt" '
    NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; if (!("y" in col)) { print "no y column"; bad = 1; exit } next }
    { rows++ }
    !nanAt { for (i = 1; i <= NF; i++) if (i != col["scene"] && tolower($i) ~ /^[-+]?(nan|inf)/) { nanAt = $2; nanRow = $0; break } }
    {
        y = $(col["y"]) + 0; t = $2 + 0;
        if (y > maxY) maxY = y; if (rows == 1 || y < minY) minY = y;
        if (y < -10) { if (!below) { below = 1; since = t; sx = $(col["x"]); sz = $(col["z"]) }
                       if (t - since > 10 && !lost) { lost = 1; lostAt = since; lx = sx; lz = sz } }
        else below = 0;
    }
    END {
        if (bad) exit 1;
        printf "%d rows, y from %.2f to %.2f m\n", rows, minY, maxY > out;
        if (nanAt) printf "NaN at t=%s: %s\n", nanAt, nanRow >> out;
        if (lost) printf "left the ground for good at t=%.1f s near (%s, %s)\n", lostAt, lx, lz >> out;
        exit (nanAt || lost) ? 1 : 0;
    }' "$telemetry" && tele=0 || tele=1
while read -r line; do say "telemetry: $line"; done < "$dir/telemetry-summary.txt"
[ "$tele" -ne 0 ] && { say "FAIL: telemetry"; fail=1; }
[ "$fail" -eq 0 ] && say "PASS" || say "FAILED"
exit "$fail"
