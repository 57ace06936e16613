# Sourced by the suites that run node's test runner: runs the given test files,
# shows the output, and ends with "SUITE: N passed, M failed" from the runner's
# "# pass N" / "# fail N" totals. A run that reports no totals counts as one failure.
run_node_tests() {
  if [ ! -x "$TARVIK_PRINT" ]; then
    echo "no executable at $TARVIK_PRINT (build first, or set TARVIK_PRINT)"
    echo "SUITE: 0 passed, 1 failed"
    return 1
  fi
  if [ "$#" -eq 0 ]; then
    echo "no test files"
    echo "SUITE: 0 passed, 1 failed"
    return 1
  fi
  local log
  log="$(mktemp)"
  # A test that hangs fails after ten minutes instead of holding up the whole run.
  node --test --test-concurrency=1 --test-timeout=600000 "$@" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local passed failed
  passed=$(grep -E '^# pass [0-9]+$' "$log" | tail -1 | grep -oE '[0-9]+$')
  failed=$(grep -E '^# fail [0-9]+$' "$log" | tail -1 | grep -oE '[0-9]+$')
  rm -f "$log"
  if [ -z "$passed" ] || [ -z "$failed" ]; then
    passed=${passed:-0}; failed=$(( ${failed:-0} + 1 ))
  elif [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
    failed=1
  fi
  echo "SUITE: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
