#!/usr/bin/env bash
# Builds the 32-bit Windows program and runs its end-to-end tests under Wine, installing what it
# needs first. Exits non-zero on any failure.
#   tools/test-win32.sh [-k TEXT ...] [MODULE ...]   (-k: run only the tests whose name contains TEXT)
# Steps: packages; the win32 preset (build/win32/Fonika.exe); a check that the exe is a
# self-contained PE32 GUI program for i386 that Windows XP SP3 loads; that linked again it is the
# same, byte for byte, and holds no path of the build (tools/check-reproducible.sh); the tests'
# probe.exe; every test of tests/e2e/win32 on one fresh Wine prefix, each module on a private X
# server with a private sound server.
set -euo pipefail
cd "$(dirname "$0")/.."

step() { printf '\n=== [%s] %s\n' "$(date +%T)" "$*"; }

step "installing packages (core, e2e, win32)"
tools/install-deps.sh core e2e win32

step "win32: building build/win32/Fonika.exe"
cmake --preset win32
cmake --build --preset win32 -j "$(nproc)"

step "win32: the exe is one self-contained 32-bit GUI program"
exe=build/win32/Fonika.exe
headers=$(i686-w64-mingw32-objdump -p "$exe")
grep -q 'file format pei-i386' <<<"$headers" || { echo "$exe is not a PE32 file for i386" >&2; exit 1; }
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || { echo "$exe is not a GUI program" >&2; exit 1; }
imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$headers" | sort -u | tr '\n' ' ')
echo "imports: $imports"
for dll in $imports; do
  case "$dll" in
    advapi32.dll|gdi32.dll|kernel32.dll|msvcrt.dll|ole32.dll|oleaut32.dll|shell32.dll|shlwapi.dll|user32.dll|winmm.dll) ;;
    *) echo "$exe needs $dll beside it: the runtime must be linked in" >&2; exit 1 ;;
  esac
done
echo "size: $(stat -c %s "$exe") bytes"

step "win32: Windows XP SP3 loads the exe (versions in its header, every import as old as XP; the list agrees with windows.h built for XP)"
/usr/bin/python3 tests/platform/win32/check_xp_imports.py --headers "$exe"

step "win32: linked again, the exe is the same, and it holds no path of this build"
tools/check-reproducible.sh win32 "$exe"

step "win32: the tests' probe.exe"
mkdir -p build/win32/e2e-tools
i686-w64-mingw32-g++-posix -std=c++20 -O1 -Wall -Wextra -Werror -municode -static -s \
  -o build/win32/e2e-tools/probe.exe tests/e2e/win32/probe/probe.cpp -lgdi32

step "win32: end-to-end tests under Wine (a fresh prefix is made first)"
/usr/bin/python3 -m unittest tests.e2e.common.test_harness
work=build/win32/e2e
rm -rf "$work"
timeout 1200 /usr/bin/python3 -m tests.e2e.win32 --exe "$exe" --probe build/win32/e2e-tools/probe.exe \
  --work "$work" "$@"
