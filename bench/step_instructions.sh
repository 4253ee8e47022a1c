#!/bin/sh
# Instructions a step of the heavy town's active play, counted by callgrind: one whole timed
# game of BM_HeavySceneStepsInMemory (5500 steps, 60 s to 170 s), for both adDue arguments.
# Usage: bench/step_instructions.sh [BUILD_DIR]   (default: build)
set -eu
build=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for due in 0 1; do
    # A profile part begins at each new game; the part with a whole game's 5500 timed steps
    # is the figure (earlier parts are the benchmark's shorter trial runs).
    valgrind --tool=callgrind --callgrind-out-file="$out/due$due.%p" --compress-strings=no \
        --collect-atstart=no --toggle-collect='*ActivePlayStep*' \
        --dump-before='(anonymous namespace)::StartGame*' \
        "$build/cargotown_bench" --benchmark_filter="HeavySceneStepsInMemory/adDue:$due\$" \
        --benchmark_min_time=0.5 >/dev/null 2>&1
    for part in "$out"/due$due.*; do
        awk -v due="$due" '
            /^summary:/ { total = $2 }
            /^cfn=.*ActivePlayStep/ { counting = 1; next }
            counting && /^calls=/ { split($1, c, "="); steps += c[2] }
            { counting = 0 }
            END { if (steps == 5500) printf "adDue:%s  %.0f instructions a step\n", due, total / steps }
        ' "$part"
    done | head -n 1
done
