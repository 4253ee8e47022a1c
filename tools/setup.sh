#!/usr/bin/env bash
# Installs what the build needs (Debian 12) and builds into build/. Sourced by ./run and ./test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
packages=(build-essential cmake ninja-build pkg-config sqlite3 libsqlite3-dev nlohmann-json3-dev
          libgtest-dev libgmock-dev libbenchmark-dev libglfw3-dev libgles-dev libstb-dev
          fonts-dejavu-core xvfb xauth emscripten node-acorn chromium)
packages+=(xdotool)  # presses a window under Xvfb through the X server, as a mouse does
packages+=(fonts-quicksand fonts-material-design-icons-iconfont fonttools)  # the interface fonts
packages+=(libtinygltf-dev)  # reads the glTF models (header only; also in the browser build)
packages+=(libopenal-dev)  # sound: OpenAL Soft on the desktop, its null and wave-file outputs headless
packages+=(brotli)  # the browser site's files, compressed as a server sends them
packages+=(clang)  # builds the fuzz targets (tools/fuzz) and the Release check
packages+=(libclang-rt-dev)  # libFuzzer and the sanitizer runtimes for clang
packages+=(lintian desktop-file-utils appstream)  # check the Debian package and its metadata
packages+=(ccache)  # every build tree compiles through it (CMakeLists.txt)
# The browser tests run on Node.js; the machine's own is used when it has one.
command -v node >/dev/null 2>&1 || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >&2
fi
werror=OFF
[ -n "${CI:-}" ] && werror=ON
# In CI the tree is configured every time, so warnings are errors even in an old build folder.
if [ ! -f "$root/build/build.ninja" ] || [ -n "${CI:-}" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCARGOTOWN_WERROR="$werror" >&2
fi
cmake --build "$root/build" >&2
