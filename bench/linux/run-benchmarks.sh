#!/usr/bin/env bash
# The Linux program's benchmarks; they print the rows of the README's table and never fail:
# start to window mapped against a minimal Qt Widgets window, resident memory, wake-ups while
# idle, the binary's size (start_memory_idle.py), and pointer event to first audio sample, the
# first sound after start apart from later ones (sound_latency.py). With --soak MINUTES, also the
# long run that compares every clip heard with the mixer's output (soak.py).
# Needs what tools/test-linux.sh installs; builds the linux preset first.
#   bench/linux/run-benchmarks.sh [--soak MINUTES]
set -uo pipefail
cd "$(dirname "$0")/../.."
soak=""
if [ "${1:-}" = "--soak" ]; then soak="${2:-10}"; fi
cmake --preset linux >/dev/null && cmake --build --preset linux -j "$(nproc)" >/dev/null || exit 0
echo "The Linux program ($(nproc) CPUs; load $(cut -d' ' -f1-3 /proc/loadavg) at the start)"
echo
echo "| What | Target | Measured |"
echo "|---|---|---|"
/usr/bin/python3 -W ignore -m bench.linux.start_memory_idle || true
/usr/bin/python3 -W ignore -m bench.linux.sound_latency || true
if [ -n "$soak" ]; then /usr/bin/python3 -W ignore -m bench.linux.soak --minutes "$soak" || true; fi
