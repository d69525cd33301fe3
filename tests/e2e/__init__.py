"""End-to-end tests of the real programs: tests.e2e.linux (the Qt program) and tests.e2e.win32 (the
Windows program under Wine), on what both share (tests.e2e.common). Run from the repository's root:

    /usr/bin/python3 -m tests.e2e.linux [-k TEXT] [MODULE ...]
    /usr/bin/python3 -m tests.e2e.win32 [-k TEXT] [MODULE ...]
"""
