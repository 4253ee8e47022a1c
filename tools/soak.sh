#!/usr/bin/env bash
# A long run outside CI: many kills of the real game mid-play, and a long play with the game's
# invariants checked after every step, side by side in at most four processes.
#
#   tools/soak.sh                   1000 kills, 100 simulated hours in 10 launches
#   KILLS=300 HOURS=20 tools/soak.sh
#
# Kills: the kill test (tests/apps/kill_test.cpp) with CARGOTOWN_KILL_RUNS=$KILLS in three
# parallel chains; after each kill the save must pass SQLite's integrity check and hold every
# value the game acknowledged. Play: the bot from a new save on disk through all six
# locations, prestige and on, with --invariants, relaunched from its save $LAUNCHES times
# (each launch a few hours of wall clock after the last, so that the welcome-back pays).
# Prints a summary; exits non-zero when anything failed. BUILD names the build folder.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build}"
kills="${KILLS:-1000}"
hours="${HOURS:-100}"
launches="${LAUNCHES:-10}"
game="$build/cargotown"
tests="$build/tests/cargotown_tests"
for binary in "$game" "$tests"; do
  [ -x "$binary" ] || { echo "soak: $binary is missing; build first" >&2; exit 1; }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/cargotown-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
start=$SECONDS

# Kills in the background: three chains, the fourth process is the play below.
(
  CARGOTOWN_KILL_RUNS="$kills" CARGOTOWN_KILL_JOBS=3 \
    "$tests" --gtest_filter='KillTest.*' >"$work/kills.txt" 2>&1
  echo $? >"$work/kills.status"
  echo $((SECONDS - start)) >"$work/kills.seconds"
) &
killer=$!

# The long play, relaunched from its save; each launch plays its share of the hours.
mkdir -p "$work/save"
share=$(awk -v h="$hours" -v n="$launches" 'BEGIN { printf "%.4f", h / n }')
play_status=0
for ((launch = 0; launch < launches; ++launch)); do
  epoch=$(date -u -d "2026-01-05 10:00:00 UTC + $((launch * (${share%.*} + 3))) hours" \
    +%Y-%m-%dT%H:%M:%S)
  "$game" --headless --bot roi --bot-prestige --invariants --bot-hours "$share" \
    --data-dir "$work/save" --seed "$launch" --epoch "$epoch" \
    >"$work/play-$launch.txt" 2>"$work/play-$launch.err"
  status=$?
  if [ "$status" -ne 0 ]; then
    play_status=$status
    break
  fi
done
play_seconds=$((SECONDS - start))
wait "$killer"

echo "== soak summary"
echo "kills:"
grep -E '^[0-9]+ kills' "$work/kills.txt" | sed 's/^/  /'
kill_status=$(cat "$work/kills.status")
if [ "$kill_status" -ne 0 ]; then
  echo "  FAILED (status $kill_status):"
  grep -E 'lost|integrity|ended|reported|relaunch|Failure|SEED' "$work/kills.txt" | head -40 |
    sed 's/^/    /'
fi
echo "  wall time: $(cat "$work/kills.seconds") s"
echo "play: $hours simulated hours in $launches launches of the bot with --invariants"
checks=0
locations=0
nodes=0
for file in "$work"/play-*.txt; do
  c=$(sed -n 's/^invariants held after each of \([0-9]*\) steps.*/\1/p' "$file")
  n=$(sed -n 's/.*nodes at most \([0-9]*\).*/\1/p' "$file")
  checks=$((checks + ${c:-0}))
  [ "${n:-0}" -gt "$nodes" ] && nodes=$n
  locations=$((locations + $(grep -c '^location ' "$file")))
done
# Where the play ended, as the game loads it.
printf 'step 1\ntap marker\nstep 2\ndump\n' >"$work/where.txt"
where=$("$game" --headless --data-dir "$work/save" --script "$work/where.txt" 2>/dev/null |
  python3 -c 'import json, sys
p = json.loads(sys.stdin.read().strip().splitlines()[-1])["playerData"]
print("location %d, prestige %d, money %.0f" % (p["currentLevel"], p["prestige"], p["moneyAmount"]))')
[ -n "$where" ] || where="a save the game could not enter"
echo "  ended in $where; first $(grep -h '^prestige:' "$work"/play-0.txt)"
echo "  location tables printed: $locations (a relaunch starts its location's table again)"
echo "  invariants checked after $checks steps; nodes at most $nodes"
echo "  wall time: $play_seconds s"
if [ "$play_status" -ne 0 ]; then
  echo "  FAILED (status $play_status):"
  cat "$work"/play-*.err | head -20 | sed 's/^/    /'
fi
[ "$kill_status" -eq 0 ] && [ "$play_status" -eq 0 ]
