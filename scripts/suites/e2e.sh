#!/usr/bin/env bash
# End-to-end tests: `tarvik-print serve` driven in Debian's Chromium through
# playwright-core (every e2e/**/*.test.mjs but the window's own tests, which
# scripts/suites/window.sh runs, and the Windows build's, which
# scripts/suites/windows.sh runs under Wine).
# Last line: "SUITE: N passed, M failed".
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
export TARVIK_PRINT="${TARVIK_PRINT:-$root/build/tarvik-print}"
source "$root/scripts/suites/lib/node_test_counts.sh"

cd "$root/e2e" || { echo "SUITE: 0 passed, 1 failed"; exit 1; }
[ -d node_modules/playwright-core ] && [ -d node_modules/zpl-renderer-js ] || npm ci --no-audit --no-fund --loglevel=error
mapfile -t files < <(find . -path ./node_modules -prune -o -name '*.test.mjs' -print | grep -vE '^./(windows?|stored-data)\.test\.mjs$' | sort)
run_node_tests "${files[@]}"
