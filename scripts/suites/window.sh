#!/usr/bin/env bash
# The studio window on a private Xvfb display (e2e/window.test.mjs); xdotool
# answers its dialogs. Its maximised state under the cwm window manager
# (e2e/maximised.test.mjs), maximised through wmctrl.
# Last line: "SUITE: N passed, M failed".
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
export TARVIK_PRINT="${TARVIK_PRINT:-$root/build/tarvik-print}"
source "$root/scripts/suites/lib/node_test_counts.sh"

cd "$root/e2e" || { echo "SUITE: 0 passed, 1 failed"; exit 1; }
for tool in Xvfb xdotool cwm wmctrl; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (Debian packages xvfb, xdotool, cwm, wmctrl)"
    echo "SUITE: 0 passed, 1 failed"
    exit 1
  fi
done
run_node_tests window.test.mjs maximised.test.mjs stored-data.test.mjs
