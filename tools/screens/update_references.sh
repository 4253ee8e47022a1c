#!/usr/bin/env bash
# Draws every reference screen again and stores it, in the window (tests/screens/window) and in
# headless Chromium (tests/screens/web), so that a deliberate change of the look is one commit.
# Builds first; `--window-only` skips the browser.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cmake --build "$root/build" -j5 >&2
rm -rf "$root/tests/screens/window"
CARGOTOWN_UPDATE_REFERENCES=1 "$root/build/tests/cargotown_tests" \
  --gtest_filter='ScreensTest.EveryScreenLooksAsItsReference'
[ "${1:-}" = "--window-only" ] && exit 0
"$root/tools/web/build.sh" >/dev/null
rm -rf "$root/tests/screens/web"
cd "$root/tests/web"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error
CARGOTOWN_UPDATE_REFERENCES=1 node --test --test-name-pattern='reference' screens.test.js
