"""The runner of both programs' end-to-end suites: every test module of a suite (its test_*.py
files, unittest test cases) runs in a process of its own, a few at a time or one after another,
and the run ends with one report and one exit status:

    python3 -m tests.e2e.linux [-j N] [-k TEXT ...] [MODULE ...]
    python3 -m tests.e2e.win32 [--exe EXE] [--probe EXE] [-k TEXT ...] [MODULE ...]

-k runs only the tests whose full name (module.Class.test_name) contains TEXT, or matches it as a
shell pattern when it holds a wildcard (as unittest's own -k). Each test prints PASS, FAIL, ERROR
or SKIP with its time; a failed test's report says where its screenshot and its programs' output
were kept. The exit status is 1 when any test failed or none ran.
"""

import argparse
import concurrent.futures
import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import traceback
import unittest

from .waiting import stop_process

MODULE_TIMEOUT = 1200  # seconds; a module that takes longer has hung


def arguments(package, description, default_jobs, default_work):
    """The options every suite (the package `package`) takes; a suite adds its own."""
    parser = argparse.ArgumentParser(prog="python3 -m " + package, description=description)
    parser.add_argument("modules", nargs="*", help="test modules to run (default: every test_*.py), or a class or "
                                                   "test of one (test_chart.HoverTest)")
    parser.add_argument("-k", dest="patterns", action="append", default=[],
                        help="run only the tests whose name contains this (may be given again)")
    parser.add_argument("-j", "--jobs", type=int, default=default_jobs, help="modules run at the same time")
    parser.add_argument("--work", default=default_work, help="where failed tests leave their screenshots")
    return parser


def short_name(test_id, package):
    """A test's name within its suite: tests.e2e.linux.test_chart.HoverTest.test_x is
    test_chart.HoverTest.test_x in tests.e2e.linux."""
    return test_id[len(package) + 1:] if test_id.startswith(package + ".") else test_id


def run_suite(package, args, env=None, prepare=None):
    """Runs the modules of `package` (such as "tests.e2e.linux") as `args` asks; returns the exit
    status. `env`: variables every module's process gets; `prepare`: called once before the
    first module, for what the whole run shares."""
    started = time.monotonic()
    folder = os.path.dirname(sys.modules[package].__file__)
    modules = args.modules or sorted(name[:-3] for name in os.listdir(folder)
                                     if name.startswith("test_") and name.endswith(".py"))
    child_env = dict(os.environ, FONIKA_E2E_WORK=os.path.abspath(args.work), **(env or {}))
    os.makedirs(args.work, exist_ok=True)
    if prepare is not None:
        try:
            prepare()
        except Exception as problem:  # what every module needs: no module can run
            print("e2e: the run could not be prepared: %s: %s" % (type(problem).__name__, problem), flush=True)
            return 1
    live = args.jobs <= 1
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(args.jobs, 1)) as pool:
        runs = [pool.submit(_run_module, package, module, args.patterns, child_env, live) for module in modules]
        for module, future in zip(modules, runs):
            outcomes, output, seconds = future.result()
            if not live:
                print("===== %s (%.0f s)" % (module, seconds))
                print(output.rstrip(), flush=True)
            results += outcomes
    return _report(results, time.monotonic() - started)


def _run_module(package, module, patterns, env, live):
    """Runs one module in a process of its own; (its outcomes, its output, its seconds)."""
    began = time.monotonic()
    with tempfile.NamedTemporaryFile(prefix="fonika-e2e-", suffix=".json", delete=False) as f:
        results_path = f.name
    command = [sys.executable, "-W", "ignore::ResourceWarning", "-m", __name__, "--child", "%s.%s" % (package, module),
               "--package", package, "--results", results_path] + [arg for pattern in patterns for arg in ("-k", pattern)]
    if live:
        print("===== %s" % module, flush=True)
    process = subprocess.Popen(command, env=env, stdout=None if live else subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, start_new_session=True)
    try:
        output, _ = process.communicate(timeout=MODULE_TIMEOUT)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)  # the module's programs and servers with it
        output, _ = process.communicate()
        output = (output or "") + "\n%s did not finish within %d s\n" % (module, MODULE_TIMEOUT)
    finally:
        if process.poll() is None:
            stop_process(process)
    outcomes = []
    try:
        with open(results_path) as f:
            outcomes = json.load(f)
    except (OSError, ValueError):
        pass
    os.unlink(results_path)
    if process.returncode != 0 and not any(o["outcome"] in ("fail", "error") for o in outcomes):
        # The process ended without a report of what failed (it crashed, hung or was killed).
        outcomes.append({"name": module, "outcome": "error", "seconds": time.monotonic() - began,
                         "reason": "the module's process ended with status %s" % process.returncode})
    return outcomes, output or "", time.monotonic() - began


def _report(results, seconds):
    count = {outcome: [r for r in results if r["outcome"] == outcome] for outcome in ("pass", "skip", "fail", "error")}
    failed = count["fail"] + count["error"]
    ran = len(results)
    print("\ne2e: %d of %d tests passed, %d skipped, %d failed in %.0f s" % (
        len(count["pass"]), ran, len(count["skip"]), len(failed), seconds))
    for r in count["skip"]:
        print("  skipped: %s: %s" % (r["name"], r["reason"]))
    for r in failed:
        print("  failed: %s" % r["name"])
    return 1 if failed or ran == 0 else 0


# ---------------------------------------------------------------------------------------------
# Inside a module's process.

class _Result(unittest.TestResult):
    """Prints each test as it ends (PASS, FAIL, ERROR, SKIP, with its time) and the tracebacks of
    the failed ones at the end; keeps the outcomes for the runner."""

    def __init__(self, stream, package):
        super().__init__(stream=stream)
        self.out = stream
        self.package = package
        self.outcomes = []
        self.reports = []

    def startTest(self, test):
        super().startTest(test)
        self.began = time.monotonic()
        self.out.write("--- %s\n" % short_name(test.id(), self.package))
        self.out.flush()

    def _end(self, test, outcome, reason="", report=None):
        seconds = time.monotonic() - getattr(self, "began", time.monotonic())
        name = short_name(test.id(), self.package)
        self.outcomes.append({"name": name, "outcome": outcome, "seconds": seconds, "reason": reason})
        word = {"pass": "PASS", "skip": "SKIP", "fail": "FAIL", "error": "ERROR"}[outcome]
        self.out.write("%s %s (%.1f s)%s\n" % (word, name, seconds, ": " + reason if reason else ""))
        if report:
            self.reports.append("%s: %s\n%s" % (word, name, report))
        self.out.flush()

    def _failed(self, test, err, outcome):
        report = "".join(traceback.format_exception(*err))
        self._end(test, outcome, str(err[1]).splitlines()[0] if str(err[1]) else err[0].__name__, report)

    def addSuccess(self, test):
        super().addSuccess(test)
        self._end(test, "pass")

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._failed(test, err, "fail")

    def addError(self, test, err):
        super().addError(test, err)
        self._failed(test, err, "error")

    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        self._end(test, "skip", reason)

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            self._failed(subtest, err, "fail" if issubclass(err[0], test.failureException) else "error")

    def addExpectedFailure(self, test, err):
        super().addExpectedFailure(test, err)
        self._end(test, "pass", "failed as expected")

    def addUnexpectedSuccess(self, test):
        super().addUnexpectedSuccess(test)
        self._end(test, "fail", "passed, but was expected to fail")

    def print_reports(self):
        for report in self.reports:
            self.out.write("\n" + "=" * 100 + "\n" + report)
        self.out.flush()


def _child(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--child", required=True)
    parser.add_argument("--package", required=True)
    parser.add_argument("--results", required=True)
    parser.add_argument("-k", dest="patterns", action="append", default=[])
    args = parser.parse_args(argv)
    loader = unittest.TestLoader()
    if args.patterns:
        loader.testNamePatterns = [p if "*" in p else "*%s*" % p for p in args.patterns]
    suite = loader.loadTestsFromName(args.child)
    result = _Result(sys.stdout, args.package)
    suite.run(result)
    result.print_reports()
    with open(args.results, "w") as f:
        json.dump(result.outcomes, f)
    return 0 if result.wasSuccessful() and not any(o["outcome"] == "fail" for o in result.outcomes) else 1


if __name__ == "__main__":
    sys.exit(_child(sys.argv[1:]))
