#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (configured once).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ ! -f "$root/build-fuzz/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCARGOTOWN_FUZZ=ON >&2
fi
cmake --build "$root/build-fuzz" --target fuzzers "$@" >&2
