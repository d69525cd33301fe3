"""The end-to-end tests of the Linux program (python3 -m tests.e2e.linux)."""
