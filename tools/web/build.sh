#!/usr/bin/env bash
# Builds the browser version into build-web/web (index.html, cargotown.js, .wasm, .data).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# Debian's emscripten finds its JavaScript helpers among the system's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# In CI configured every time, with warnings as errors.
werror=OFF
[ -n "${CI:-}" ] && werror=ON
if [ ! -f "$root/build-web/build.ninja" ] || [ -n "${CI:-}" ]; then
  emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCARGOTOWN_WERROR="$werror" >&2
fi
cmake --build "$root/build-web" -j5 >&2
# What a phone downloads, compressed as a web server sends it.
web="$root/build-web/web"
total=0
for file in cargotown.wasm cargotown.js cargotown.data index.html; do
  size=$(gzip -9c "$web/$file" | wc -c)
  total=$((total + size))
  printf 'bundle: %-15s %8d bytes gzip\n' "$file" "$size" >&2
done
awk -v t="$total" 'BEGIN { printf "bundle: total %d bytes gzip (%.2f MB; target 1.5 MB)\n", t, t / 1048576 }' >&2
echo "$web"
