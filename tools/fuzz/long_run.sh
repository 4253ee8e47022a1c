#!/usr/bin/env bash
# Runs the fuzz targets for a long stretch, outside CI. Each target gets CPU_MINUTES of CPU time,
# shared among its jobs (parallel processes on one corpus): `content=2` runs two. A job stops
# when it has used its share, however busy the machine; FUZZ_WALL_MINUTES, when set, stops every
# job after that much wall time instead. New inputs and findings go to build-fuzz/long-run/;
# the summary lists each target's executions, CPU time and findings.
# Usage: tools/fuzz/long_run.sh [CPU_MINUTES] [TARGET=JOBS ...]
#        (default: 30 CPU-minutes, content=1 save_value=1 command=1)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
minutes="${1:-30}"
shift || true
declare -A jobs=([content]=1 [save_value]=1 [command]=1)
for arg in "$@"; do jobs[${arg%%=*}]=${arg##*=}; done
targets=(content save_value command)
"$root/tools/fuzz/build.sh"
out="$root/build-fuzz/long-run"
mkdir -p "$out/artifacts"
tick=$(getconf CLK_TCK)
declare -A budget cpu
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$out/$target"
  for job in $(seq 1 "${jobs[$target]}"); do
    "$root/build-fuzz/${target}_fuzzer" "$out/$target" "$root/fuzz/corpus/$target" \
      -dict="$root/fuzz/$target.dict" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 \
      -print_final_stats=1 -artifact_prefix="$out/artifacts/$target-" \
      >"$out/$target-$job.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    budget[$pid]=$((minutes * 60 * tick / jobs[$target]))
    cpu[$pid]="$target 0"
  done
done
echo "fuzzing for $minutes CPU-minutes per target; logs in $out" >&2
# Stopped by an interrupt, the jobs are interrupted too and the summary still printed.
trap 'kill -INT "${pids[@]}" 2>/dev/null || true' INT TERM
started=$SECONDS
while :; do
  alive=0
  for pid in "${pids[@]}"; do
    [ -r "/proc/$pid/stat" ] || continue
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
    read -r -a fields <<<"${stat##*) }"
    used=$((fields[11] + fields[12]))
    cpu[$pid]="${cpu[$pid]%% *} $used"
    alive=1
    if [ "$used" -ge "${budget[$pid]}" ] ||
       { [ -n "${FUZZ_WALL_MINUTES:-}" ] && [ $((SECONDS - started)) -ge $((FUZZ_WALL_MINUTES * 60)) ]; }; then
      kill -INT "$pid" 2>/dev/null || true
    fi
  done
  [ "$alive" -eq 1 ] || break
  sleep 5
done
wait || true
printf '%-12s %5s %14s %12s %s\n' target jobs executions CPU-minutes findings
for target in "${targets[@]}"; do
  runs=$(cat "$out/$target"-*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
         awk '{s += $1} END {print s + 0}')
  used=0
  for pid in "${pids[@]}"; do
    set -- ${cpu[$pid]}
    [ "$1" = "$target" ] && used=$((used + $2))
  done
  findings=$(find "$out/artifacts" -name "$target-*" | wc -l)
  printf '%-12s %5s %14s %12s %s\n' "$target" "${jobs[$target]}" "$runs" \
         "$(awk -v t="$used" -v k="$tick" 'BEGIN {printf "%.1f", t / k / 60}')" "$findings"
done
find "$out/artifacts" -type f
