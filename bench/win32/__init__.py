"""The Windows program's benchmarks under Wine (bench/win32/run-bench.sh runs them)."""
