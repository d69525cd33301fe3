"""Runs the end-to-end tests of the Linux program, a few modules at a time (each has private
desktops of its own), and prints each module's report in full as it ends.

    /usr/bin/python3 -m tests.e2e.linux [-j N] [--work DIR] [-k TEXT ...] [MODULE ...]

The program is build/linux/fonika (FONIKA_PROGRAM names another); the work folder (build/linux/e2e)
keeps the screenshots and program output of failed tests. tests/e2e/common/runner.py tells how a
run reports.
"""

import os
import sys

from ..common import runner
from ..common.chart import ROOT


def main():
    parser = runner.arguments("tests.e2e.linux", __doc__.split("\n")[0], 3, os.path.join(ROOT, "build", "linux", "e2e"))
    return runner.run_suite("tests.e2e.linux", parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
