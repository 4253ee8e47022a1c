#!/usr/bin/env bash
# Builds the browser version with emscripten into build-web/web, then the deployable site into
# build-web/site: hashed file names, a service worker, a manifest with icons drawn from the
# game's models, and .br and .gz beside each large file. Prints the site's folder.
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
# The icons follow the models and their drawing; redrawn only when one of them changed.
icons="$root/build-web/icons"
renderer="$root/tools/icons/render_icons.py"
if [ ! -f "$icons/favicon.ico" ] || [ -n "$(find "$root/content/models" "$renderer" "$root/tools/models/vectors.py" -newer "$icons/favicon.ico" | head -1)" ]; then
  python3 "$renderer" "$icons"
fi
site="$root/build-web/site"
python3 "$root/tools/web/package_site.py" "$root/build-web/web" "$icons" "$site"
echo "$site"
