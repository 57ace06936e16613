#!/usr/bin/env bash
# Installs what is missing, builds, and starts the studio.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

tarvik_ensure_packages "${TARVIK_BUILD_PACKAGES[@]}"
tarvik_ensure_frontend_packages
tarvik_build >/dev/null

exec ./build/tarvik-print --help
