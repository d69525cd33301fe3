#!/usr/bin/env bash
# The Linux program's benchmarks: start to window mapped against a minimal Qt Widgets window, the
# resident memory after start, idle CPU over 10 s, and pointer event to first audio sample in a
# PulseAudio null sink (median of 20). They print numbers and never fail.
# Needs what tools/test-linux.sh installs; builds the linux preset first.
set -uo pipefail
cd "$(dirname "$0")/../.."
cmake --preset linux >/dev/null && cmake --build --preset linux -j "$(nproc)" >/dev/null || exit 0
/usr/bin/python3 -W ignore bench/linux/start_memory_idle.py || true
/usr/bin/python3 -W ignore bench/linux/sound_latency.py || true
