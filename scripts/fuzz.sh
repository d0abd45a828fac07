#!/usr/bin/env bash
# Runs each libFuzzer target of BUILD (made by `make fuzz`) for SECONDS, starting from the seed corpus in
# fuzz/corpus/NAME with the dictionary fuzz/dict/NAME.dict; the targets that read content also start from
# seeds and a dictionary made from content/ as it stands (fuzz/make_seeds.py, into BUILD/fuzz-seeds/).
# New inputs go to BUILD/fuzz-corpus/NAME (the tree's seeds stay as they are); a crash is written to BUILD/fuzz-crashes/NAME/ and ends the run with 1.
# Copy a crash into fuzz/corpus/NAME/ once it is fixed, so the regression run of `make test` keeps it.
#   usage: scripts/fuzz.sh BUILD [SECONDS] [NAME...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: scripts/fuzz.sh BUILD [SECONDS] [NAME...]}"
seconds="${2:-60}"
shift $(( $# >= 2 ? 2 : 1 ))
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(stored_values input_script template world_map market_offers config_tables)
export NIGHTLINE_CONTENT="${NIGHTLINE_CONTENT:-$root/content}"
seeds="$build/fuzz-seeds"
rm -rf "$seeds"
python3 "$root/fuzz/make_seeds.py" "$seeds"
status=0
for name in "${names[@]}"; do
    bin="$build/fuzz/fuzz_$name"
    [ -x "$bin" ] || { echo "fuzz: $bin is missing (make fuzz builds it)"; exit 2; }
    work="$build/fuzz-corpus/$name"
    crashes="$build/fuzz-crashes/$name"
    mkdir -p "$work" "$crashes"
    dict="$root/fuzz/dict/$name.dict"
    extra=()
    if [ -d "$seeds/$name" ]; then
        dict="$seeds/$name.dict"
        extra=("$seeds/$name")
    fi
    echo "fuzz: $name for ${seconds}s"
    if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -dict="$dict" -artifact_prefix="$crashes/" -print_final_stats=1 \
        "$work" "$root/fuzz/corpus/$name" "${extra[@]}" 2>"$build/fuzz-$name.log"; then
        echo "fuzz: $name found a fault; see $build/fuzz-$name.log and $crashes/"
        tail -30 "$build/fuzz-$name.log"
        status=1
    else
        grep -E "stat::number_of_executed_units|cov:" "$build/fuzz-$name.log" | tail -2
    fi
done
exit $status
