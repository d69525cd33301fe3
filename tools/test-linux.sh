#!/usr/bin/env bash
# Builds the Linux program (preset linux) and runs all of its tests on a Debian 12 machine,
# installing what it needs first:
#   1. the unit tests of the Qt adapters, on the offscreen platform,
#   2. every end-to-end test: the real program on private Xvfb desktops (openbox, trayer and a
#      PulseAudio null sink, or PipeWire's: pipewire, wireplumber and pipewire-pulse unpacked
#      into build/pipewire; weston for Wayland), driven with xdotool and read from screenshots,
#      the recorded sound, the settings file and the autostart entry,
#   3. the program built with AddressSanitizer + UndefinedBehaviorSanitizer and with
#      ThreadSanitizer: the adapter tests and a few end-to-end tests under each
#      (tools/test-linux-sanitizers.sh, about two minutes),
#   4. the Debian package: built with CPack, checked with lintian (no errors, and with its
#      informational tags shown, none about hardening or maintainer scripts), its files and the
#      program checked for this build's paths (and the program linked again, to the same bytes:
#      tools/check-reproducible.sh), and installed, run and removed on a fresh Debian 12 root
#      (tools/check-deb.sh; as root only, about two minutes, most of it apt).
# Any failure stops the run with a non-zero exit status.
#   tools/test-linux.sh [-k TEXT ...] [MODULE ...]   (passed on to the end-to-end tests: only the tests
#                                                    whose name contains TEXT, only those modules)
#   FONIKA_E2E_JOBS             test modules run at the same time (default 3)
#   FONIKA_SKIP_PACKAGE_CHECK   set to 1 to leave out the fresh-root check of the package
set -euo pipefail
cd "$(dirname "$0")/.."

step() { printf '\n=== [%s] %s\n' "$(date +%T)" "$*"; }

step "installing build and test packages"
tools/install-deps.sh core e2e linux pipewire

step "linux: build"
cmake --preset linux
cmake --build --preset linux -j "$(nproc)"

step "linux: unit tests of the Qt adapters (offscreen)"
QT_QPA_PLATFORM=offscreen build/linux/fonika_qt_adapter_tests

step "linux: end-to-end tests"
# Debian's interpreter: it has numpy and Pillow from the packages above. First the tests of what
# the end-to-end tests judge with (frames, clips, the runner), a second.
/usr/bin/python3 -m unittest tests.e2e.common.test_harness
/usr/bin/python3 -m tests.e2e.linux -j "${FONIKA_E2E_JOBS:-3}" "$@"

step "linux: the program and the adapter tests under AddressSanitizer + UndefinedBehaviorSanitizer and ThreadSanitizer"
tools/test-linux-sanitizers.sh

step "linux: the Debian package"
rm -f build/linux/fonika_*.deb
cmake --build build/linux --target package
deb=$(ls build/linux/fonika_*.deb)
lintian_out=$(lintian -I --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
printf '%s\n' "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then echo "lintian reports errors" >&2; exit 1; fi
# Debian's hardening flags in every binary, and no maintainer scripts (they would keep a removed
# package in dpkg's records until it is purged).
if grep -E ': (hardening-|maintscript-)' <<<"$lintian_out"; then
  echo "lintian finds the package unhardened or with maintainer scripts" >&2; exit 1
fi
# Linked again, the program is the same; neither it nor anything in the package holds this build's path.
tools/check-reproducible.sh linux build/linux/fonika build/linux/fonika-pulse.so "$deb"
if [ "${FONIKA_SKIP_PACKAGE_CHECK:-0}" = 1 ]; then
  echo "the fresh-root check of the package is left out (FONIKA_SKIP_PACKAGE_CHECK=1)"
elif [ "$(id -u)" != 0 ]; then
  echo "the fresh-root check of the package needs root (chroot): left out"
else
  tools/check-deb.sh "$deb"
fi

step "linux: all tests passed"
