#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (configured once; in CI every time, with
# warnings as errors).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
if [ ! -f "$root/build-fuzz/build.ninja" ] || [ -n "${CI:-}" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCARGOTOWN_FUZZ=ON \
    -DCARGOTOWN_WERROR="$werror" >&2
fi
cmake --build "$root/build-fuzz" --target fuzzers "$@" >&2
