#!/usr/bin/env bash
# Builds the Windows edition on this Linux machine: BUILD_DIR/tarvik-print.exe
# (runtime linked in, front end compiled in), BUILD_DIR/resources/printer-driver-installer.exe
# and the installer BUILD_DIR/tarvik-print-setup.exe; with --tests also the unit
# tests and the test tools for Wine.
#   scripts/build-windows.sh [BUILD_DIR] [--tests]      (BUILD_DIR: build-windows)
# TARVIK_FRONTEND_DIST may name an already built front end to embed (the test run
# passes the Linux build's); otherwise the front end is built here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/setup.sh"
build="$root/build-windows"
targets=(tarvik-print installer)
for arg in "$@"; do
  case "$arg" in
    --tests) targets+=(tarvik_unit_tests fake-msedge) ;;
    *) build="$arg" ;;
  esac
done

tarvik_ensure_packages "${TARVIK_WINDOWS_PACKAGES[@]}" cmake make
[ -n "${TARVIK_FRONTEND_DIST:-}" ] || tarvik_ensure_frontend_packages
tarvik_ensure_windows_sources "$build/deps" || { echo "cannot get Debian's source packages"; exit 1; }

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTARVIK_FRONTEND_DIST="${TARVIK_FRONTEND_DIST:-}" \
        -DTARVIK_DEPS_DIR="$build/deps" >/dev/null
elif [ -n "${TARVIK_FRONTEND_DIST:-}" ]; then
  cmake "$build" -DTARVIK_FRONTEND_DIST="$TARVIK_FRONTEND_DIST" >/dev/null
fi
nice -n 10 cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
echo "built: $build/tarvik-print.exe and $build/tarvik-print-setup.exe"
