#!/usr/bin/env bash
# Installs what is missing, builds (assets included) and runs every test.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
tavrolux_install_packages
tavrolux_build
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"
