#!/usr/bin/env bash
# Builds Fonika.exe, the minimal window program and the tests' probe.exe, then runs the Windows
# program's benchmarks under Wine (bench_win32.py). Prints the figures; never fails on them.
#   bench/win32/run-bench.sh [--runs N] [--starts N] [--idle SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."

tools/install-deps.sh core e2e win32 >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" >/dev/null
# The yardstick, built the same way: the same toolchain file, build type and static runtime.
cmake -S bench/win32 -B build/win32-bench -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/win32-bench >/dev/null
mkdir -p build/win32/e2e-tools
i686-w64-mingw32-g++-posix -std=c++20 -O1 -Wall -Wextra -municode -static -s \
  -o build/win32/e2e-tools/probe.exe tests/e2e/win32/probe/probe.cpp
rm -rf build/win32/bench
echo "The Windows program under Wine ($(nproc) CPUs; load $(cut -d' ' -f1-3 /proc/loadavg) at the start)"
echo
echo "| What | Target | Measured |"
echo "|---|---|---|"
/usr/bin/python3 -m bench.win32.bench_win32 --exe build/win32/Fonika.exe --minimal build/win32-bench/Minimal.exe \
  --keep-shell build/win32-bench/KeepShell.exe --probe build/win32/e2e-tools/probe.exe --work build/win32/bench "$@"
