#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the repository differs from what clang-format-14
# makes of it under the repo's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/../.."
report=$(git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run 2>&1)
unformatted=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error)' <<<"$report" | cut -d: -f1 | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "Not formatted (clang-format-14 -i FILE...):" >&2
  sed 's/^/  /' <<<"$unformatted" >&2
  exit 1
fi
echo "Format: every C++ file follows .clang-format" >&2
