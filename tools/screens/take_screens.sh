#!/usr/bin/env bash
# Plays each scripted scene in the window on a virtual display and writes its screenshots,
# full size, into OUT: take_screens.sh BINARY OUT. Everything is pinned so that two runs draw
# the same pictures: the seed, the wall clock, the culture, the window's size, and the game's
# time, which moves only with the scripts' own steps.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
binary="$(realpath "$1")"
out="$(mkdir -p "$2" && realpath "$2")"
sqlite3 "$out/mid_game.db" < "$here/../scripts/heavy_save.sql"
sqlite3 "$out/mid_game.db" "INSERT OR REPLACE INTO save VALUES ('moneyAmount', 'double', 1e15)"

play() {  # SCRIPT [options...]; a later --window overrides the phone's 540x960
  local script="$1"
  shift
  (cd "$out" && CARGOTOWN_CULTURE=en ALSOFT_DRIVERS=null \
    xvfb-run -a -s "-screen 0 1280x1280x24" "$binary" --script "$here/$script" \
    --window 540x960 --data-dir :memory: --seed 7 --epoch 2026-06-01T12:00:00 --strict "$@" \
    >"$out/${script%.txt}.log" 2>&1) || { cat "$out/${script%.txt}.log" >&2; return 1; }
}

play new_game.txt
play mid_game.txt --save-from "$out/mid_game.db"
play german.txt --save-from "$out/mid_game.db"
play location_complete.txt --debug
CARGOTOWN_ADS_CONSENT=applies play consent.txt
play tall_phone.txt --save-from "$out/mid_game.db" --window 540x1170 --safe-area 66,0,50,0
rm -f "$out/mid_game.db"
