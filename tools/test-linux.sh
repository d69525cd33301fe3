#!/usr/bin/env bash
# Builds the Linux program (preset linux) and runs all of its tests on a Debian 12 machine,
# installing what it needs first:
#   1. the unit tests of the Qt adapters, on the offscreen platform,
#   2. every end-to-end test: the real program on private Xvfb desktops (openbox, trayer and a
#      PulseAudio null sink), driven with xdotool and read from screenshots, the recorded sound,
#      the settings file and the autostart entry.
# Any failure stops the run with a non-zero exit status.
#   FONIKA_E2E_JOBS  test modules run at the same time (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."

step() { printf '\n=== %s\n' "$*"; }

step "installing build and test packages"
tools/install-deps.sh core e2e linux

step "linux: build"
cmake --preset linux
cmake --build --preset linux -j "$(nproc)"

step "linux: unit tests of the Qt adapters (offscreen)"
QT_QPA_PLATFORM=offscreen build/linux/fonika_qt_adapter_tests

step "linux: end-to-end tests"
# Debian's interpreter: it has numpy and Pillow from the packages above.
/usr/bin/python3 tests/e2e/linux/run_e2e.py -j "${FONIKA_E2E_JOBS:-3}"

step "linux: all tests passed"
