#!/usr/bin/env bash
# The Windows edition under Wine: cross-builds build-windows/ (make rebuilds only
# what changed), runs the unit tests built for Windows in a fresh Wine prefix,
# then e2e/windows.test.mjs (tarvik-print.exe against the capture printer, a
# pseudo-terminal COM port, a private cupsd, the registry, and the Edge window).
# Needs the Linux build (the tests compare with it). Prints the time of each step.
# Last line: "SUITE: N passed, M failed".
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/scripts/setup.sh"
build="$root/build-windows"
started=$(date +%s)
mkdir -p "$build"

finish() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  echo "windows suite: $(( $(date +%s) - started )) s"
  echo "SUITE: $1 passed, $2 failed"
  exit $(( $2 > 0 ))
}

step=$(date +%s)
tarvik_ensure_packages "${TARVIK_WINDOWS_PACKAGES[@]}" socat xvfb || finish 0 1
echo "windows packages: $(( $(date +%s) - step )) s"
if [ -d "$root/build/frontend-dist" ]; then export TARVIK_FRONTEND_DIST="$root/build/frontend-dist"; fi
step=$(date +%s)
"$root/scripts/build-windows.sh" "$build" --tests > "$build/build.log" 2>&1 \
  || { tail -40 "$build/build.log"; echo "the Windows build failed"; finish 0 1; }
echo "windows build: $(( $(date +%s) - step )) s"

# A fresh prefix every run, outside the build folder's cache.
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wineserver -k 2>/dev/null
rm -rf "$WINEPREFIX"
step=$(date +%s)
wineboot -i >/dev/null 2>&1 </dev/null
wineserver -w
echo "new Wine prefix: $(( $(date +%s) - step )) s"

passed=0
failed=0

# Unit tests: GoogleTest's own totals.
step=$(date +%s)
unit_log="$build/unit-tests.log"
(cd "$build" && nice -n 10 wine ./tarvik_unit_tests.exe --gtest_brief=1 </dev/null) >"$unit_log" 2>&1
unit_status=$?
wineserver -w
grep -E '^\[  (FAILED|PASSED)  \]|Failure' "$unit_log" | head -60
p=$(grep -oE '^\[  PASSED  \] [0-9]+' "$unit_log" | grep -oE '[0-9]+$' | tail -1)
f=$(grep -oE '^\[  FAILED  \] [0-9]+ tests?, listed below' "$unit_log" | grep -oE '[0-9]+' | head -1)
p=${p:-0}; f=${f:-0}
if [ "$p" -eq 0 ] && [ "$f" -eq 0 ]; then tail -20 "$unit_log"; f=1; fi
if [ "$unit_status" -ne 0 ] && [ "$f" -eq 0 ]; then f=1; fi
echo "unit tests under Wine: $p passed, $f failed ($(( $(date +%s) - step )) s)"
passed=$((passed + p)); failed=$((failed + f))

# Integration through tarvik-print.exe.
step=$(date +%s)
export TARVIK_PRINT_EXE="$build/tarvik-print.exe"
export TARVIK_PRINT="${TARVIK_PRINT:-$root/build/tarvik-print}"
source "$root/scripts/suites/lib/node_test_counts.sh"
node_log="$build/integration.log"
(cd "$root/e2e" && run_node_tests windows.test.mjs) >"$node_log" 2>&1
cat "$node_log"
out=$(grep -E '^SUITE: [0-9]+ passed, [0-9]+ failed$' "$node_log" | tail -1)
p=$(echo "$out" | grep -oE '[0-9]+ passed' | grep -oE '[0-9]+'); f=$(echo "$out" | grep -oE '[0-9]+ failed' | grep -oE '[0-9]+')
echo "integration under Wine: $(( $(date +%s) - step )) s"
passed=$((passed + ${p:-0})); failed=$((failed + ${f:-1}))
finish "$passed" "$failed"
