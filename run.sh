#!/usr/bin/env bash
# Installs what is missing, builds, and opens the studio window (or, with no
# display, serves the studio to a browser and prints its address).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

tarvik_ensure_packages "${TARVIK_BUILD_PACKAGES[@]}"
tarvik_ensure_frontend_packages
tarvik_build >/dev/null

# Without a display the studio is served to a browser instead; the address is printed.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/tarvik-print
fi
echo "No display found: serving the studio to a browser on this machine instead."
exec ./build/tarvik-print serve
