#!/usr/bin/env bash
# Builds Fonika.exe, the minimal window program and the tests' probe.exe, then runs the Windows
# program's benchmarks under Wine (bench_win32.py). Prints the figures; never fails on them.
#   --load N     the sound figures measured again while N processes of stress-ng keep CPUs busy,
#                and printed beside the quiet ones (tools/install-deps.sh bench)
#   --cpus LIST  everything (the benchmark, Wine, the program, PulseAudio, the load) on these CPUs
#                only (taskset -c LIST): --cpus 0-3 --load 4 is a machine of 4 CPUs, all busy
#   --dpi N      only the start, on a screen scaled to N dots per inch (120, 144, 192)
#   bench/win32/run-bench.sh [--runs N] [--starts N] [--idle SECONDS] [--load N] [--cpus LIST] [--dpi N]
set -euo pipefail
cd "$(dirname "$0")/../.."
args=() cpus=""
while [ $# -gt 0 ]; do
  case "$1" in
    --cpus) cpus="$2"; shift 2 ;;
    --load) command -v stress-ng >/dev/null || { echo "run-bench: --load needs stress-ng (tools/install-deps.sh bench)" >&2; exit 2; }
            args+=("$1" "$2"); shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
python=(/usr/bin/python3)
if [ -n "$cpus" ]; then python=(taskset -c "$cpus" "${python[@]}"); fi

tools/install-deps.sh core e2e win32 >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" >/dev/null
# The yardstick, built the same way: the same toolchain file, build type and static runtime.
cmake -S bench/win32 -B build/win32-bench -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/win32-bench >/dev/null
mkdir -p build/win32/e2e-tools
i686-w64-mingw32-g++-posix -std=c++20 -O1 -Wall -Wextra -municode -static -s \
  -o build/win32/e2e-tools/probe.exe tests/e2e/win32/probe/probe.cpp -lgdi32
rm -rf build/win32/bench
machine=$("${python[@]}" -c 'from bench import figures; print(figures.machine())')
echo "The Windows program under Wine ($machine; load $(cut -d' ' -f1-3 /proc/loadavg) at the start)"
echo
echo "| What | Target | Measured |"
echo "|---|---|---|"
"${python[@]}" -m bench.win32.bench_win32 --exe build/win32/Fonika.exe --minimal build/win32-bench/Minimal.exe \
  --keep-shell build/win32-bench/KeepShell.exe --probe build/win32/e2e-tools/probe.exe --work build/win32/bench ${args[@]+"${args[@]}"}
