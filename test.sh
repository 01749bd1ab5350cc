#!/usr/bin/env bash
# Installs what is missing, builds (assets included) and runs every test; then builds again
# with the sanitizers (build-san/) and runs every test once more there, the fuzzers included,
# each for a few seconds. TAVROLUX_SANITIZERS=0 skips the second run. Arguments go to ctest.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
tavrolux_install_packages
tavrolux_build
jobs="$(nproc 2>/dev/null || echo 2)"
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$jobs" "$@")
if [ "${TAVROLUX_SANITIZERS:-1}" != "0" ]; then
  tavrolux_build_sanitized
  (cd "$SAN_BUILD_DIR" && ctest --output-on-failure -j "$jobs" "$@")
fi
