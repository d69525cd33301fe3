"""Runs every end-to-end test module of the Linux program, a few at a time (each module has its own
private desktops), and prints each module's report in full. Exits with 1 when any test failed.

    /usr/bin/python3 tests/e2e/linux/run_e2e.py [-j N] [module ...]
"""

import argparse
import glob
import os
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
MODULE_TIMEOUT = 600  # seconds; a module that takes longer has hung


def run_module(module):
    started = time.monotonic()
    try:
        result = subprocess.run([sys.executable, "-W", "ignore::ResourceWarning", "-m", "unittest", "-v", module],
                                cwd=HERE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                timeout=MODULE_TIMEOUT)
        return module, result.returncode, result.stdout, time.monotonic() - started
    except subprocess.TimeoutExpired as e:
        output = e.stdout.decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")
        return module, 1, output + "\n%s did not finish within %d s\n" % (module, MODULE_TIMEOUT), MODULE_TIMEOUT


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-j", "--jobs", type=int, default=3)
    parser.add_argument("modules", nargs="*")
    args = parser.parse_args()
    modules = args.modules or sorted(os.path.basename(p)[:-3] for p in glob.glob(os.path.join(HERE, "test_*.py")))
    failed = []
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for module, code, output, seconds in pool.map(run_module, modules):
            print("===== %s (%.0f s)" % (module, seconds))
            print(output.rstrip())
            if code != 0:
                failed.append(module)
    if failed:
        print("\nend-to-end tests FAILED in: %s" % ", ".join(failed))
        return 1
    print("\nall end-to-end test modules passed: %s" % ", ".join(modules))
    return 0


if __name__ == "__main__":
    sys.exit(main())
