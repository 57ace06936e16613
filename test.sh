#!/usr/bin/env bash
# Installs what is missing, builds, runs every suite, and ends with one line
# "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

tarvik_ensure_packages "${TARVIK_BUILD_PACKAGES[@]}" "${TARVIK_TEST_PACKAGES[@]}" || exit 1
tarvik_ensure_frontend_packages || exit 1
tarvik_build || { echo "0 passed, 1 failed"; exit 1; }

passed=0
failed=0
mkdir -p build/test-logs

# Host tests: unit and integration through CTest.
ctest_log=build/test-logs/ctest.log
ctest --test-dir build --output-on-failure --timeout 300 2>&1 | tee "$ctest_log"
total=$(grep -oE 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$ctest_log" | grep -oE '[0-9]+$' | tail -1)
bad=$(grep -oE '[0-9]+ tests? failed out of' "$ctest_log" | grep -oE '^[0-9]+' | tail -1)
if [ -n "$total" ]; then
  passed=$((passed + total - bad)); failed=$((failed + bad))
else
  failed=$((failed + 1))
fi

# Front-end, end-to-end and window suites end with "SUITE: N passed, M failed".
for suite in scripts/suites/*.sh; do
  [ -f "$suite" ] || continue
  log="build/test-logs/$(basename "$suite" .sh).log"
  bash "$suite" >"$log" 2>&1
  cat "$log"
  out=$(grep -E '^SUITE: [0-9]+ passed, [0-9]+ failed$' "$log" | tail -1)
  if [ -z "$out" ]; then
    echo "suite $suite reported no counts"; failed=$((failed + 1)); continue
  fi
  p=$(echo "$out" | grep -oE '[0-9]+ passed' | grep -oE '[0-9]+')
  f=$(echo "$out" | grep -oE '[0-9]+ failed' | grep -oE '[0-9]+')
  passed=$((passed + p)); failed=$((failed + f))
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
