#!/usr/bin/python3
"""Benchmarks of the Windows program under Wine. They print the rows of the README's table and
never fail.

    python3 -m bench.win32.bench_win32 --exe build/win32/Fonika.exe --minimal build/win32-bench/Minimal.exe \
                                        --keep-shell build/win32-bench/KeepShell.exe --probe build/win32/e2e-tools/probe.exe \
                                        [--work DIR] [--runs N] [--starts N] [--idle SECONDS] [--load N]

Wine's shell (explorer.exe /desktop) ends a few seconds after the last window of its desktop is
gone, and the next program to start then waits for a new one (about 200 ms here). A program of
the benchmark's own (KeepShell.exe: one window, never shown) keeps it running from start to end,
so that every start below is a start with the shell up, as on a desktop where the user works.

1. Exe size, with all media compiled in.
2. Start to window mapped: Fonika.exe and the minimal window program (built the same way)
   started alternately, each round in the other order after one that warms the caches, each
   timed from the start of its process to the X server's MapNotify of its first window (read from
   an X event queue, not by polling), then closed with WM_CLOSE.
3. Pointer event to first audio sample in the null sink, from the moment the pointer is moved onto
   a symbol with XTest (the X server's delay in passing it on counts, as for a hand on a mouse),
   the sample's moment taken from when it arrived (figures.ArrivalRecorder):
   - the first sound after start: a fresh start for every round, the pointer on a symbol 0.5 s
     after the window is on the screen, and in rounds of their own (interleaved) 3 s after it,
     moved there as soon as the window is mapped, and already there when the window maps (the
     window comes up under a pointer that does not move; timed from the map);
   - a new symbol later, after 0.3 s and after 2 s of silence (interleaved), and while another
     clip still sounds (it cuts it off).
   With --load N, every sound figure is measured again while N processes of stress-ng keep CPUs
   busy (on the CPUs the benchmark may use: run it under `taskset -c 0-3` for a machine of 4),
   and printed beside the quiet one.
4. Idle: context switches and CPU time of all threads of Fonika.exe (after a sound and a card)
   and of the minimal window over the same 30 s with nothing happening; wineserver's CPU time.
With --dpi N (120, 144, 192) only the start is measured, on a screen of that scale (Wine's
LogPixels, and as many more pixels): the program then decodes the double chart and averages it
down for the first paint.
"""

import argparse
import contextlib
import ctypes
import shutil
import subprocess
import sys
import time
from pathlib import Path

from bench import figures
from tests.e2e.win32 import fonika_e2e as e2e


class X11(figures.MapWatcher):
    """The map watcher with XTest pointer motion."""

    def __init__(self, display):
        super().__init__(display)
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]

    def move_pointer(self, x, y):
        """Moves the pointer; returns the moment it was moved, as a hand moves it (the X server's
        own delay in passing it on counts)."""
        with figures.stamping():
            moved = time.monotonic()
            self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
            self.x.XSync(self.dpy, 0)
        return moved


class Context:
    def __init__(self, desktop, exe):
        self.desktop = desktop
        self.exe = exe
        self.programs = []


def bench_size(args):
    size = args.exe.stat().st_size
    figures.row("exe size, all media compiled in", "at most 3 MB", f"{size / 1048576:.2f} MB ({size} bytes)")


def bench_start(args, desktop, x11):
    folder = desktop.drive_c / "bench-start"
    copies = {"Fonika": folder / "Fonika.exe", "Minimal": folder / "Minimal.exe"}
    for name, copy in copies.items():
        shutil.copy(args.exe if name == "Fonika" else args.minimal, copy)
    times = {"Fonika": [], "Minimal": []}
    captions = {"Fonika": e2e.CAPTION, "Minimal": "Minimal"}
    desktop.move(*e2e.PARK)
    load = figures.Load()
    for run in range(args.runs + 1):
        for name in ("Minimal", "Fonika") if run % 2 else ("Fonika", "Minimal"):
            x11.drain()
            began = time.monotonic()
            process = subprocess.Popen(["wine", f"C:\\bench-start\\{name}.exe"], env=desktop.env(),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                mapped = x11.wait_mapped(process.pid)
                # Closed as a person closes it (a killed program would leave its notification
                # icon behind, and the next start would wait for the shell to notice).
                e2e.wait_until(lambda: desktop.probe("close", captions[name])[0] == 0, 15, f"{name} to close")
                process.wait(15)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
            if run > 0:  # the first round warms the caches
                times[name].append((mapped - began) * 1000)
    screen = "" if args.dpi == 96 else f", on a screen of {args.dpi} dpi"
    figures.ratio_row("start to window mapped, the shell running, against a minimal Win32 window built the same "
                      f"way{screen}", "at most 1.3 times", times["Fonika"], times["Minimal"], load,
                      ("Fonika.exe", "the minimal window"))


class Sound:
    def __init__(self, args, desktop, x11):
        self.args, self.desktop, self.x11 = args, desktop, x11
        self.ctx = Context(desktop, args.exe)
        self.recorder = figures.ArrivalRecorder(desktop.env(), "fonika_sink.monitor")
        self.client = None  # the main window's client origin less its outer corner

    def close(self):
        self.recorder.stop()

    def first_sample(self, target, what):
        """Moves the pointer to `target`; the delay to the first sample of the sound it starts."""
        mark = self.recorder.mark()
        moved = self.x11.move_pointer(*target)
        _sample, arrived = e2e.wait_until(lambda: self.recorder.first_sound(mark), 5, what, interval=0.005)
        return (arrived - moved) * 1000

    def clip_start(self, target, index):
        """The same while another clip sounds: the start of clip `index` found by its waveform."""
        mark = self.recorder.mark()
        moved = self.x11.move_pointer(*target)

        def start():
            first, samples = self.recorder.samples_since(mark)
            found = e2e.clip_starts(samples.astype(float), index)
            return first + found[0] if found else None
        sample = e2e.wait_until(start, 5, f"clip {index}", interval=0.05)
        return (self.recorder.arrival_of(sample) - moved) * 1000

    def first_sound(self, n, delay):
        """The first sound of a fresh start: the pointer arrives `delay` s after the window is on
        the screen, or (None) as soon as the window is mapped, or ("parked") it is on the symbol's
        place before the window maps there, and the delay runs from the map."""
        index = 1 + n % 11
        self.x11.move_pointer(*e2e.PARK)
        self.recorder.quiet()
        self.x11.drain()
        with e2e.launch(self.ctx, "bench-first", wait_main=False) as program:
            if delay in (None, "parked") and self.client is not None:
                x, y = e2e.centre(e2e.symbol_spot(index))
                target = (self.client[0] + x, self.client[1] + y)
                if delay == "parked":
                    # Wine takes a tenth of a second and more to map the window: the pointer is
                    # there first, and the window comes up under it.
                    self.x11.move_pointer(*target)
                    mark = self.recorder.mark()
                    mapped = self.x11.wait_mapped(program.process.pid)
                    _sample, arrived = e2e.wait_until(lambda: self.recorder.first_sound(mark), 5, f"clip {index}",
                                                      interval=0.005)
                    value = (arrived - mapped) * 1000
                else:
                    self.x11.wait_mapped(program.process.pid)
                    value = self.first_sample(target, f"clip {index}")
            else:
                main = program.main()
                self.client = (main.client_x, main.client_y)
                time.sleep(delay or 0.5)
                value = self.first_sample(e2e.point_in(main, *e2e.centre(e2e.symbol_spot(index))), f"clip {index}")
            e2e.wait_until(lambda: self.desktop.probe("close", e2e.CAPTION)[0] == 0, 15, "Fonika to close")
            program.wait_exit()
        return value

    def later_sounds(self, program):
        main = program.main()
        empty = e2e.point_in(main, *e2e.EMPTY_CHART_POINT)
        from_silence, closed, switched = [], [], []
        for n in range(20):
            # Interleaved: 0.3 s of silence and 2 s.
            for silence, values in ((0.3, from_silence), (2.0, closed)):
                index = 1 + n % 11
                self.x11.move_pointer(*empty)
                self.recorder.quiet(silence)
                values.append(self.first_sample(e2e.point_in(main, *e2e.centre(e2e.symbol_spot(index))),
                                                f"clip {index}"))
        for n in range(20):
            # Two symbols of the top row: the first one's card, below the row, covers neither.
            first, second = 1 + n % 8, 1 + (n + 3) % 8
            self.x11.move_pointer(*empty)
            self.recorder.quiet()
            mark = self.recorder.mark()
            self.x11.move_pointer(*e2e.point_in(main, *e2e.centre(e2e.symbol_spot(first))))
            e2e.wait_until(lambda: self.recorder.first_sound(mark), 5, f"clip {first}")
            time.sleep(0.15)  # well inside the first clip
            switched.append(self.clip_start(e2e.point_in(main, *e2e.centre(e2e.symbol_spot(second))), second))
        self.x11.move_pointer(*empty)
        return from_silence, closed, switched


def measure_sound(sound, then=None):
    """Every sound figure once: {name: values}, and the load during the first sounds and the later
    ones. The first sounds come from fresh starts, the later ones from one copy that runs on
    (handed to `then` at the end, whose result goes under "then")."""
    load = figures.Load()
    soon, late, at_once, parked = [], [], [], []
    for n in range(sound.args.starts + 1):
        value = sound.first_sound(n, 0.5)
        if n > 0:  # the first start learns where the window's client area lies
            soon.append(value)
            at_once.append(sound.first_sound(n, None))
            parked.append(sound.first_sound(n, "parked"))
            late.append(sound.first_sound(n, 3.0))
    first_load = str(load)
    with e2e.launch(sound.ctx, "bench-sound") as program:
        load = figures.Load()
        from_silence, closed, switched = sound.later_sounds(program)
        later_load = str(load)
        after = then(program) if then else None
    return {"soon": soon, "late": late, "at once": at_once, "parked": parked, "from silence": from_silence,
            "closed": closed, "switched": switched, "load first": first_load, "load later": later_load, "then": after}


def bench_sound_and_idle(args, desktop, x11, minimal):
    sound = Sound(args, desktop, x11)
    try:
        quiet = measure_sound(sound, then=lambda program: bench_idle(args, desktop, program, minimal))
        loaded, load_text = None, None
        if args.load:
            with figures.cpu_load(args.load) as load_text:
                loaded = measure_sound(sound)
    finally:
        sound.close()

    def cell(name, with_load=None):
        def text(figure):
            return figures.spread(figure[name]) + ("; " + figure[with_load] if with_load else "")
        return figures.beside_load(text(quiet), None if loaded is None else text(loaded), load_text)
    figures.row("pointer to first audio sample, first sound after start (the pointer arrives 0.5 s after "
                "the window shows)", "at most 12 ms", cell("soon", "load first"))
    figures.row("the same, the pointer arriving 3 s after the window shows", "at most 12 ms", cell("late"))
    figures.row("the same, the pointer moved onto the symbol as soon as the window is mapped", "—", cell("at once"))
    figures.row("the same, the pointer on the symbol's place before the window maps there, from the map", "—",
                cell("parked"))
    figures.row("the same, a new symbol later (0.3 s of silence before it)", "at most 8 ms",
                cell("from silence", "load later"))
    figures.row("the same, a new symbol after 2 s of silence", "at most 8 ms", cell("closed"))
    figures.row("the same, a new symbol while another clip sounds", "—", cell("switched"))
    figures.row(*quiet["then"])


def bench_idle(args, desktop, program, minimal):
    """The idle row of a program that has played a sound and shown a card: (what, target, measured)."""
    time.sleep(2)  # the last clip ends and the output settles
    minimal_process = subprocess.Popen(["wine", f"C:\\bench-start\\{minimal.name}"], env=desktop.env(),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        desktop.wait_window("Minimal", classname="minimal.exe")
        time.sleep(2)
        fonika_pid, minimal_pid = program.process.pid, minimal_process.pid
        load = figures.Load()
        before = (figures.thread_switches(fonika_pid), figures.thread_switches(minimal_pid),
                  figures.thread_switches(desktop.wineserver.pid))
        time.sleep(args.idle)
        after = (figures.thread_switches(fonika_pid), figures.thread_switches(minimal_pid),
                 figures.thread_switches(desktop.wineserver.pid))
        fonika, bare, server = (figures.idle_delta(b, a) for b, a in zip(before, after))
        return (f"wake-ups in {args.idle:g} s idle, all threads, after a sound and a card", "0, as a minimal window",
                f"Fonika.exe {figures.idle_text(fonika)}; the minimal window {figures.idle_text(bare)}; "
                f"wineserver {server[1]:.2f} ms CPU; {load}")
    finally:
        minimal_process.kill()
        minimal_process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True, type=Path)
    parser.add_argument("--minimal", required=True, type=Path)
    parser.add_argument("--keep-shell", required=True, type=Path)
    parser.add_argument("--probe", required=True, type=Path)
    parser.add_argument("--work", type=Path, default=e2e.REPO / "build" / "win32" / "bench")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--starts", type=int, default=12)
    parser.add_argument("--idle", type=float, default=30)
    parser.add_argument("--load", type=int, default=0, help="stress-ng CPU workers beside a second sound measurement")
    parser.add_argument("--dpi", type=int, default=96,
                        help="the start on a screen of that scale (Wine's LogPixels) only, beside the minimal window")
    args = parser.parse_args()
    args.exe = args.exe.resolve()
    args.minimal = args.minimal.resolve()
    # The benchmark reads when the recording's chunks arrive: its reader thread must get the
    # interpreter at once.
    sys.setswitchinterval(0.0005)
    try:
        bench_size(args)
        with e2e.Desktop(args.work.resolve() / "desktop", args.probe.resolve()) as desktop, \
                (desktop.scaled_screen(args.dpi) if args.dpi != 96 else contextlib.nullcontext()):
            for name in ("Fonika.exe", "Minimal.exe"):
                desktop.reg_add(fr"Software\Wine\AppDefaults\{name}\X11 Driver", "Managed", "N")
            folder = desktop.drive_c / "bench-start"
            folder.mkdir(exist_ok=True)
            shutil.copy(args.keep_shell, folder / "KeepShell.exe")
            keeper = subprocess.Popen(["wine", "C:\\bench-start\\KeepShell.exe"], env=desktop.env(),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                x11 = X11(desktop.display)
                bench_start(args, desktop, x11)
                if args.dpi == 96:
                    bench_sound_and_idle(args, desktop, x11, folder / "Minimal.exe")
            finally:
                keeper.kill()
                keeper.wait()
    except Exception as error:  # a benchmark reports; it does not fail the build
        print(f"benchmark could not finish: {error}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
