"""The benchmarks of both programs (python3 -m bench.linux.<name>, python3 -m bench.win32.bench_win32)."""
