#!/usr/bin/env bash
# The Linux program's benchmarks; they print the rows of the README's table and never fail:
# start to window mapped against a minimal Qt Widgets window, resident memory, wake-ups while
# idle, the binary's size (start_memory_idle.py), and pointer event to first audio sample, the
# first sound after start apart from later ones, under PulseAudio and under PipeWire
# (sound_latency.py). With --soak MINUTES, also the long run that compares every clip heard with
# the mixer's output (soak.py).
#   --load N     the sound figures measured again while N processes of stress-ng keep CPUs busy,
#                and printed beside the quiet ones (tools/install-deps.sh bench)
#   --cpus LIST  everything (the benchmarks, the program, its servers, the load) on these CPUs
#                only (taskset -c LIST): --cpus 0-3 --load 4 is a machine of 4 CPUs, all busy
# Needs what tools/test-linux.sh installs; builds the linux preset first.
#   bench/linux/run-benchmarks.sh [--soak MINUTES] [--load N] [--cpus LIST]
set -uo pipefail
cd "$(dirname "$0")/../.."
soak="" load=0 cpus=""
while [ $# -gt 0 ]; do
  case "$1" in
    --soak) soak="${2:-10}"; shift 2 ;;
    --load) load="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    *) echo "run-benchmarks: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ "$load" != 0 ] && ! command -v stress-ng >/dev/null; then
  echo "run-benchmarks: --load needs stress-ng (tools/install-deps.sh bench)" >&2
  exit 2
fi
cmake --preset linux >/dev/null && cmake --build --preset linux -j "$(nproc)" >/dev/null || exit 0
python=(/usr/bin/python3 -W ignore)
if [ -n "$cpus" ]; then python=(taskset -c "$cpus" "${python[@]}"); fi
machine=$("${python[@]}" -c 'from bench import figures; print(figures.machine())')
echo "The Linux program ($machine; load $(cut -d' ' -f1-3 /proc/loadavg) at the start)"
echo
echo "| What | Target | Measured |"
echo "|---|---|---|"
"${python[@]}" -m bench.linux.start_memory_idle || true
"${python[@]}" -m bench.linux.sound_latency --sound-server both --load "$load" || true
if [ -n "$soak" ]; then "${python[@]}" -m bench.linux.soak --minutes "$soak" || true; fi
