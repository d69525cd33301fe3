#!/usr/bin/env bash
# Runs the Linux program on a Debian 12 machine: installs what it needs, builds the linux preset
# and starts build/linux/fonika (arguments are passed on: tools/run-linux.sh 隐藏 starts hidden).
# Without a display (neither $DISPLAY nor $WAYLAND_DISPLAY set) it runs the program on a private
# Xvfb instead, drives a short tour (hover a symbol, press a category, open the menu) and writes
# screenshots and the recorded sound into a folder that it names at the end.
#   FONIKA_TOUR_DIR  the tour's folder (default build/linux/tour)
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh core linux
desktop=${DISPLAY:-${WAYLAND_DISPLAY:-}}
if [ -z "$desktop" ]; then
  # The private desktop of the tour: a virtual X server, a window manager, a tray host and a
  # sound server whose output is recorded. Only on a machine without a display: a desktop keeps
  # its own sound server.
  tour_pkgs=(xvfb xdotool imagemagick x11-utils openbox trayer pulseaudio pulseaudio-utils)
  missing=()
  for p in "${tour_pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
fi

cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)"

if [ -n "$desktop" ]; then
  exec build/linux/fonika "$@"
fi
exec /usr/bin/python3 -m bench.linux.tour "${FONIKA_TOUR_DIR:-build/linux/tour}"
