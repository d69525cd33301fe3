"""Runs the end-to-end tests of the Windows program under Wine, one module after another: every
module has a desktop of its own (an X server, a sound server, a wineserver) on the run's one Wine
prefix, which is made first (about 10 s).

    /usr/bin/python3 -m tests.e2e.win32 [--exe EXE] [--probe EXE] [--work DIR] [-k TEXT ...] [MODULE ...]

The work folder (build/win32/e2e) holds the prefix, each copy's folder and output, and the
screenshots of failed tests. tests/e2e/common/runner.py tells how a run reports.
"""

import os
import sys
import time

from ..common import runner
from . import fonika_e2e


def main():
    parser = runner.arguments("tests.e2e.win32", __doc__.split("\n")[0], 1, str(fonika_e2e.WORK))
    parser.add_argument("--exe", default=str(fonika_e2e.EXE), help="the Fonika.exe to test")
    parser.add_argument("--probe", default=str(fonika_e2e.PROBE), help="the tests' probe.exe")
    args = parser.parse_args()
    if args.jobs != 1:
        parser.error("the modules share one Wine prefix: they run one at a time")
    work = os.path.abspath(args.work)
    probe = os.path.abspath(args.probe)

    def make_prefix():
        started = time.monotonic()
        print(f"e2e: the Wine prefix in {work}/desktop (made once, about 10 s)", flush=True)
        with fonika_e2e.Desktop(os.path.join(work, "desktop"), probe):
            pass
        print(f"e2e: the prefix is ready in {time.monotonic() - started:.1f} s", flush=True)

    env = {"FONIKA_EXE": os.path.abspath(args.exe), "FONIKA_PROBE": probe}
    return runner.run_suite("tests.e2e.win32", args, env, make_prefix)


if __name__ == "__main__":
    sys.exit(main())
