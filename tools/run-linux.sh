#!/usr/bin/env bash
# Runs the Linux program on a Debian 12 machine: installs what it needs, builds the linux preset
# and starts build/linux/fonika (arguments are passed on: tools/run-linux.sh 隐藏 starts hidden).
# Without a display (neither $DISPLAY nor $WAYLAND_DISPLAY set) it runs the program on a private
# Xvfb instead, drives a short tour (hover a symbol, press a category, open the menu) and writes
# screenshots and the recorded sound into a folder that it names at the end.
#   FONIKA_TOUR_DIR  the tour's folder (default build/linux/tour)
set -euo pipefail
cd "$(dirname "$0")/.."

desktop=${DISPLAY:-${WAYLAND_DISPLAY:-}}
if [ -n "$desktop" ]; then
  tools/install-deps.sh linux-run
else
  # With the private desktop of the tour: a virtual X server, a window manager, a tray host and
  # a sound server whose output is recorded. Only on a machine without a display: a desktop
  # keeps its own sound server.
  tools/install-deps.sh linux-run linux-tour
fi

cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)"

if [ -n "$desktop" ]; then
  exec build/linux/fonika "$@"
fi
exec /usr/bin/python3 -m bench.linux.tour "${FONIKA_TOUR_DIR:-build/linux/tour}"
