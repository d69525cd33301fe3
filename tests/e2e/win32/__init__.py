"""The end-to-end tests of the Windows program under Wine (python3 -m tests.e2e.win32)."""
