"""The Linux program's benchmarks (bench/linux/run-benchmarks.sh runs them)."""
