#!/usr/bin/env bash
# The studio window under Xvfb (e2e/window.test.mjs).
# Last line: "SUITE: N passed, M failed".
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
export TARVIK_PRINT="${TARVIK_PRINT:-$root/build/tarvik-print}"
source "$root/scripts/suites/lib/node_test_counts.sh"

cd "$root/e2e" || { echo "SUITE: 0 passed, 1 failed"; exit 1; }
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (Debian package xvfb)"
  echo "SUITE: 0 passed, 1 failed"
  exit 1
fi
run_node_tests window.test.mjs
