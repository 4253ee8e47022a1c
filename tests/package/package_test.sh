#!/usr/bin/env bash
# Makes the Debian package with cpack into a temporary folder and checks it as Debian would:
# its name, the libraries it depends on, and no error or warning from lintian.
#   package_test.sh BUILD_DIR VERSION
set -euo pipefail
build="$(realpath "$1")" version="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb="$tmp/cargotown_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$tmp")"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libglfw3 libgles2 libopenal1 libsqlite3-0; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
lintian --fail-on error,warning "$deb" >&2 || fail "lintian"
echo "$(basename "$deb"): $depends"
