#!/usr/bin/python3
"""Runs every end-to-end scenario of the Windows program under Wine.

    run_e2e.py --exe build/win32/Fonika.exe --probe build/win32/e2e/probe.exe [--work DIR] [-k TEXT]

The scenarios live in the test_*.py files beside this one: every function whose name starts with
"scenario_" runs once, in file order, against one shared desktop (X server, Wine prefix, sound).
A failed scenario leaves a screenshot and the program's output in the work folder. The exit
status is 1 when any scenario failed.
"""

import argparse
import importlib
import sys
import time
import traceback
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import fonika_e2e  # noqa: E402

MODULES = ["test_window", "test_pointer", "test_settings", "test_tray", "test_about_help", "test_faults",
           "test_window_manager", "test_scaling"]


class Context:
    def __init__(self, desktop, exe, work):
        self.desktop = desktop
        self.exe = exe
        self.work = work
        self.programs = []


def scenarios(selection):
    for name in MODULES:
        module = importlib.import_module(name)
        for attribute, function in module.__dict__.items():
            if attribute.startswith("scenario_") and callable(function):
                full = f"{name}.{attribute}"
                if not selection or any(text in full for text in selection):
                    yield full, function


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True, type=Path)
    parser.add_argument("--probe", required=True, type=Path)
    parser.add_argument("--work", type=Path, default=HERE.parents[2] / "build" / "win32" / "e2e")
    parser.add_argument("-k", action="append", default=[], help="run only scenarios whose name contains this")
    args = parser.parse_args()

    work = args.work.resolve()
    work.mkdir(parents=True, exist_ok=True)
    failures = []
    skipped = []
    ran = 0
    started = time.monotonic()
    print(f"e2e: desktop in {work} (the Wine prefix is made once, about 10 s)", flush=True)
    with fonika_e2e.Desktop(work / "desktop", args.probe.resolve()) as desktop:
        print(f"e2e: desktop ready in {time.monotonic() - started:.1f} s", flush=True)
        for name, function in scenarios(args.k):
            ctx = Context(desktop, args.exe.resolve(), work)
            began = time.monotonic()
            print(f"--- {name}", flush=True)
            try:
                function(ctx)
                print(f"PASS {name} ({time.monotonic() - began:.1f} s)", flush=True)
            except fonika_e2e.Skip as reason:
                skipped.append(name)
                print(f"SKIP {name}: {reason}", flush=True)
            except Exception as error:  # a failed check or a broken step: both fail the scenario
                failures.append(name)
                shot = work / f"{name}.png"
                desktop.save_screenshot(shot)
                print(f"FAIL {name} ({time.monotonic() - began:.1f} s): {error}", flush=True)
                if isinstance(error, fonika_e2e.Failure):
                    # Where in the scenario: its own lines of the traceback.
                    for frame in traceback.extract_tb(error.__traceback__):
                        if Path(frame.filename).name.startswith("test_"):
                            print(f"     at {Path(frame.filename).name}:{frame.lineno}: {frame.line}", flush=True)
                else:
                    traceback.print_exc()
                print(f"     screenshot: {shot}", flush=True)
                print(f"     windows: {desktop.win32_windows()}", flush=True)
                for program in ctx.programs:
                    state = "running" if program.running() else f"ended with {program.process.returncode}"
                    print(f"     program {program.windows_exe}: {state}, output in {program.log_path}", flush=True)
            finally:
                for program in ctx.programs:
                    program.kill()
            ran += 1
    passed = ran - len(failures) - len(skipped)
    print(f"e2e: {passed} of {ran} scenarios passed, {len(skipped)} skipped, {len(failures)} failed "
          f"in {time.monotonic() - started:.0f} s")
    for name in skipped:
        print(f"  skipped: {name}")
    for name in failures:
        print(f"  failed: {name}")
    return 1 if failures or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
