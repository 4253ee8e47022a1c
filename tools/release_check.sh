#!/usr/bin/env bash
# Compiles the whole tree as a Release build with warnings as errors, once with GCC and once
# with clang, side by side (optimisers warn about things a debug build never sees). Nothing
# is run. JOBS (default 4; in CI every core) is split between the two.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$([ -n "${CI:-}" ] && nproc || echo 4)}"
half=$(( jobs > 1 ? jobs / 2 : 1 ))
build() {  # compiler folder
  local cxx=$1 cc=$2 dir="$root/build-release-$3"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARGOTOWN_WERROR=ON \
        -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" >/dev/null
  cmake --build "$dir" -j "$half" -- -k 0 >"$dir.log" 2>&1 || { cat "$dir.log" >&2; return 1; }
}
build g++ gcc gcc & gcc_pid=$!
build clang++ clang clang & clang_pid=$!
status=0
wait "$gcc_pid" || { echo "Release build with GCC failed" >&2; status=1; }
wait "$clang_pid" || { echo "Release build with clang failed" >&2; status=1; }
[ "$status" -eq 0 ] && echo "Release builds with GCC and clang: no warnings" >&2
exit "$status"
