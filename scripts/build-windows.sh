#!/usr/bin/env bash
# Builds the Windows edition on this Linux machine: build-windows/tarvik-print.exe
# (runtime linked in, front end compiled in), build-windows/resources/printer-driver-installer.exe,
# the installer build-windows/tarvik-print-setup.exe, and the unit tests for Wine.
#   scripts/build-windows.sh [BUILD_DIR]
# TARVIK_FRONTEND_DIST may name an already built front end to embed (the test run
# passes the Linux build's); otherwise the front end is built here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/setup.sh"
build="${1:-$root/build-windows}"

tarvik_ensure_packages "${TARVIK_WINDOWS_PACKAGES[@]}" cmake make
[ -n "${TARVIK_FRONTEND_DIST:-}" ] || tarvik_ensure_frontend_packages
tarvik_ensure_httplib_source "$build/deps" || { echo "cannot get cpp-httplib's source package"; exit 1; }
httplib_dir="$(dirname "$(ls "$build"/deps/cpp-httplib-*/httplib.h | head -1)")"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTARVIK_FRONTEND_DIST="${TARVIK_FRONTEND_DIST:-}" \
        -DTARVIK_HTTPLIB_DIR="$httplib_dir" >/dev/null
elif [ -n "${TARVIK_FRONTEND_DIST:-}" ]; then
  cmake "$build" -DTARVIK_FRONTEND_DIST="$TARVIK_FRONTEND_DIST" >/dev/null
fi
nice -n 10 cmake --build "$build" -j"$(nproc)" --target tarvik-print installer tarvik_unit_tests fake-msedge
echo "built: $build/tarvik-print.exe and $build/tarvik-print-setup.exe"
