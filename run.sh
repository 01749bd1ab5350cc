#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: a window when a display is there,
# otherwise a short headless demo that writes screenshots.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
tavrolux_install_packages
TAVROLUX_QUIET_BUILD=1 tavrolux_build
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD_DIR/tavrolux" "$@"
fi
out="$BUILD_DIR/demo"
mkdir -p "$out"
echo "No display found: playing the headless demo."
"$BUILD_DIR/tavrolux" --headless --script "$TOP/tests/e2e/demo.script" \
  --data-dir "$out/data" --trace "$out/trace.jsonl" --shot-dir "$out" "$@"
echo "Its screenshots are in $out/ (the log: $out/data/tavrolux.log)"
