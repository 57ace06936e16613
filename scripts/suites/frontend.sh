#!/usr/bin/env bash
# Front-end unit and component tests (Vitest in jsdom) and the lint. Last line: "SUITE: N passed, M failed".
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root/frontend" || { echo "SUITE: 0 passed, 1 failed"; exit 1; }

report="$(mktemp)"
trap 'rm -f "$report"' EXIT
npm test --silent -- --reporter=default --reporter=json --outputFile.json="$report"
status=$?

counts=$(node -e '
  const fs = require("fs");
  try {
    const r = JSON.parse(fs.readFileSync(process.argv[1], "utf8"));
    // A file that fails to load counts as one failure on top of its tests.
    const broken = r.testResults.filter((f) => f.status === "failed" && f.assertionResults.length === 0).length;
    console.log(`${r.numPassedTests} ${r.numFailedTests + broken}`);
  } catch {
    console.log("0 1");
  }
' "$report")
read -r passed failed <<<"$counts"
if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
# ESLint with the React hooks rules over src/, one case of its own.
if npm run lint --silent; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
echo "SUITE: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
