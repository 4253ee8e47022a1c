#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a few seconds on its corpus, all at once (the
# length is the cache variable CARGOTOWN_FUZZ_SECONDS, 20 by default). Part of ./test.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/tools/fuzz/build.sh"
cd "$root/build-fuzz"
exec ctest --output-on-failure -j 3 -R '^Fuzz\.'
