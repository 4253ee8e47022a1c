#!/usr/bin/env bash
# Installs the game into a temporary DESTDIR with the install rules and plays the installed
# game, headless and in a window, with the source and build trees hidden from it: it must
# find everything it reads beside its own binary.
#   installed_game_test.sh SOURCE_DIR BUILD_DIR VERSION APP_ID
set -euo pipefail
src="$(realpath "$1")" build="$(realpath "$2")" version="$3" app_id="$4"
skip=77

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
case "$tmp/" in "$src"/* | "$build"/*)
  echo "the temporary folder $tmp lies inside the trees the test hides" >&2
  exit 1 ;;
esac
DESTDIR="$tmp/root" "${CMAKE:-cmake}" --install "$build" --prefix /usr --strip >/dev/null
usr="$tmp/root/usr"
game="$usr/games/cargotown"

fail() { echo "FAIL: $*" >&2; exit 1; }

# What the menu and the software centre read.
desktop-file-validate "$usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  fail "appstreamcli rejects the metainfo"
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w $h" = "$size $size" ] || fail "$icon is ${w}x$h"
done
[ -f "$usr/share/man/man6/cargotown.6.gz" ] || fail "no manual page"

# Runs a command in a mount namespace where empty folders cover the source and build trees,
# whoever may read them. Needs the right to make one (root, or user namespaces).
hidden() {
  local ns=(unshare --mount --propagation private)
  [ "$(id -u)" -ne 0 ] && ns=(unshare --user --map-root-user --mount --propagation private)
  # The build tree first: when it lies inside the source tree, covering that hides both.
  "${ns[@]}" bash -c 'mount -t tmpfs none "$1" &&
    { [[ "$2/" == "$1"/* ]] || mount -t tmpfs none "$2"; } && shift 2 && exec "$@"' \
    hide "$build" "$src" "$@"
}
if ! hidden true 2>/dev/null; then
  echo "cannot make a mount namespace to hide the trees in (unshare); skipped" >&2
  exit $skip
fi
hidden test ! -e "$src/CMakeLists.txt" -a ! -e "$build/CMakeCache.txt" ||
  fail "the trees are still visible"

[ "$(hidden "$game" --version)" = "cargotown $version" ] || fail "--version is not $version"

# Buy the first factory and let it deliver, then relaunch from the save.
printf 'tap marker\nstep 2\nclick factory:0/BuyBtn\nwait 30\n' |
  hidden "$game" --headless --strict --data-dir "$tmp/data" --epoch 2026-01-01T00:00:00 >/dev/null
printf 'step 2\n' | hidden "$game" --headless --strict --data-dir "$tmp/data" \
  --epoch 2026-01-01T00:01:00 >/dev/null
query() { sqlite3 "$tmp/data/SaveData.db" "select value from save where key = '$1'"; }
[ "$(query ownFactories)" = "[0]" ] || fail "the bought factory is not in the save"
[ "$(query timesLaunched)" = "2" ] || fail "the relaunch did not read the save"
[ "$(query deliveriesAmount)" -gt 0 ] || fail "no delivery was made"

# The window draws with the installed fonts. (In a sanitizer build the GL driver's own
# allocations, kept to the end, are not the game's leaks.)
if command -v xvfb-run >/dev/null; then
  printf 'tap marker\nstep 2\nscreenshot %s\n' "$tmp/shot.png" >"$tmp/shot.txt"
  ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null hidden xvfb-run -a -s '-screen 0 1024x1024x24' "$game" \
    --script "$tmp/shot.txt" --data-dir :memory: --window 270x480 >"$tmp/window.log" 2>&1 ||
    { cat "$tmp/window.log" >&2; fail "the installed game did not draw"; }
  [ -s "$tmp/shot.png" ] || fail "no screenshot from the installed game"
fi
echo "the installed game played with the trees out of reach"
