#!/usr/bin/env bash
# Builds the browser version into build-web/web (index.html, cargotown.js, .wasm, .data).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# Debian's emscripten finds its JavaScript helpers among the system's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if [ ! -f "$root/build-web/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
fi
cmake --build "$root/build-web" >&2
echo "$root/build-web/web"
