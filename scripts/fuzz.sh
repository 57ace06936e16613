#!/usr/bin/env bash
# Fuzzes the whole path of a page's call (call parsing, argument JSON, the
# compiled job, delivery to fakes, the answer) and, with the same input read as
# a TSPL job, the virtual printer's path (immediate commands, the renderer, PNG),
# as a ZPL job the ZPL virtual printer's, and as what a browser-mode connection
# sent, the reading of a request's head; with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, starting from tests/fuzz/corpus (seeds made from
# the test fixtures and compiled jobs, nested and oversized documents, request
# heads). Prints the inputs run, the coverage reached and the crashes found; a
# crash input is copied to tests/fuzz/crashes/, where every test run replays it
# (tests/unit/fuzz_corpus.test.cpp).
#
#   scripts/fuzz.sh [RUNS [SECONDS]]   default 10000000 inputs, no time limit
#
# Long: run it in the background under nice, not as part of ./test.sh.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
runs=${1:-10000000}
seconds=${2:-0}

tarvik_ensure_packages "${TARVIK_BUILD_PACKAGES[@]}" "${TARVIK_FUZZ_PACKAGES[@]}" || exit 1
build=build-fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_FUZZ=ON -DTARVIK_TESTS=OFF \
    >/dev/null || exit 1
fi
# At most 8 jobs: the machine is shared with other builds.
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
nice cmake --build "$build" -j"$jobs" --target fuzz_bridge_input >/dev/null || exit 1

# The fuzzer adds what it finds to a working copy, never to the committed seeds.
work="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$work" "$artifacts"
cp -n tests/fuzz/corpus/* "$work"/ 2>/dev/null || true
log="$build/fuzz.log"
started=$(date +%s)
"$build/fuzz_bridge_input" "$work" -runs="$runs" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" >"$log" 2>&1
status=$?
took=$(( $(date +%s) - started ))

done_runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1)
cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
crashes=$(find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
mkdir -p tests/fuzz/crashes
find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) \
  -exec cp {} tests/fuzz/crashes/ \;
echo "inputs run: ${done_runs:-0} in ${took} s"
echo "coverage: ${cov:-unknown} (edges covered, features)"
echo "corpus: $(ls "$work" | wc -l) inputs"
echo "crashes: $crashes"
[ "$crashes" -eq 0 ] && [ $status -eq 0 ]
