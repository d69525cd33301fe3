#!/usr/bin/python3
"""Benchmarks of the Windows program under Wine. They print the rows of the README's table and
never fail.

    python3 -m bench.win32.bench_win32 --exe build/win32/Fonika.exe --minimal build/win32-bench/Minimal.exe \
                                        --keep-shell build/win32-bench/KeepShell.exe --probe build/win32/e2e-tools/probe.exe \
                                        [--work DIR] [--runs N] [--starts N] [--idle SECONDS]

Wine's shell (explorer.exe /desktop) ends a few seconds after the last window of its desktop is
gone, and the next program to start then waits for a new one (about 200 ms here). A program of
the benchmark's own (KeepShell.exe: one window, never shown) keeps it running from start to end,
so that every start below is a start with the shell up, as on a desktop where the user works.

1. Exe size, with all media compiled in.
2. Start to window mapped: Fonika.exe and the minimal window program (built the same way)
   started alternately, each round in the other order after one that warms the caches, each
   timed from the start of its process to the X server's MapNotify of its first window (read from
   an X event queue, not by polling), then closed with WM_CLOSE.
3. Pointer event to first audio sample in the null sink, the pointer moved onto a symbol with
   XTest, the sample's moment taken from when it arrived (figures.ArrivalRecorder):
   - the first sound after start: a fresh start for every round, the pointer on a symbol 0.5 s
     after the window is on the screen, and in rounds of their own (interleaved) 3 s after it
     and as soon as the window is mapped;
   - a new symbol later, after 0.3 s and after 2 s of silence (interleaved), and while another
     clip still sounds (it cuts it off).
4. Idle: context switches and CPU time of all threads of Fonika.exe (after a sound and a card)
   and of the minimal window over the same 30 s with nothing happening; wineserver's CPU time.
"""

import argparse
import ctypes
import select
import shutil
import subprocess
import sys
import time
from pathlib import Path

from bench import figures
from tests.e2e.win32 import fonika_e2e as e2e


class X11:
    """Just enough Xlib through ctypes: map events of the root's children, their _NET_WM_PID, and
    XTest pointer motion."""

    MAP_NOTIFY = 19
    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

    class MapEvent(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                    ("override_redirect", ctypes.c_int)]

    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display}")
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self.pid_atom = self.x.XInternAtom(self.dpy, b"_NET_WM_PID", 0)
        self.x.XSelectInput(self.dpy, self.root, self.SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XFlush(self.dpy)
        self.fd = self.x.XConnectionNumber(self.dpy)
        self.event = (ctypes.c_long * 24)()

    def window_pid(self, window):
        kind, fmt, items, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self.x.XGetWindowProperty(self.dpy, window, self.pid_atom, 0, 1, 0, 6, ctypes.byref(kind),
                                           ctypes.byref(fmt), ctypes.byref(items), ctypes.byref(after),
                                           ctypes.byref(data))
        if status != 0 or not data.value or items.value == 0:
            return None
        pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0]
        self.x.XFree(data)
        return int(pid)

    def drain(self):
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, self.event)

    def wait_map(self, pid, timeout=30):
        """The time (time.monotonic()) at which a window of process `pid` was mapped."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, self.event)
                when = time.monotonic()
                mapped = ctypes.cast(self.event, ctypes.POINTER(self.MapEvent)).contents
                if mapped.type == self.MAP_NOTIFY and self.window_pid(mapped.window) == pid:
                    return when
            select.select([self.fd], [], [], 0.5)
        raise RuntimeError("no window was mapped")

    def move_pointer(self, x, y):
        """Moves the pointer; returns the moment the X server had it there."""
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x.XSync(self.dpy, 0)
        return time.monotonic()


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
                mapped = x11.wait_map(process.pid)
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
    figures.ratio_row("start to window mapped, the shell running, against a minimal Win32 window built the same way",
                      "at most 1.3 times", times["Fonika"], times["Minimal"], load,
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
        the screen, or (None) as soon as the window is mapped."""
        index = 1 + n % 11
        self.x11.move_pointer(*e2e.PARK)
        self.recorder.quiet()
        self.x11.drain()
        with e2e.launch(self.ctx, "bench-first", wait_main=False) as program:
            if delay is None and self.client is not None:
                self.x11.wait_map(program.process.pid)
                x, y = e2e.centre(e2e.symbol_spot(index))
                target = (self.client[0] + x, self.client[1] + y)
            else:
                main = program.main()
                self.client = (main.client_x, main.client_y)
                time.sleep(delay or 0.5)
                target = e2e.point_in(main, *e2e.centre(e2e.symbol_spot(index)))
            value = self.first_sample(target, f"clip {index}")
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


def bench_sound_and_idle(args, desktop, x11, minimal):
    sound = Sound(args, desktop, x11)
    try:
        load = figures.Load()
        soon, late, at_once = [], [], []
        for n in range(args.starts + 1):
            value = sound.first_sound(n, 0.5)
            if n > 0:  # the first start learns where the window's client area lies
                soon.append(value)
                at_once.append(sound.first_sound(n, None))
                late.append(sound.first_sound(n, 3.0))
        first_load = str(load)
        with e2e.launch(sound.ctx, "bench-sound") as program:
            load = figures.Load()
            from_silence, closed, switched = sound.later_sounds(program)
            later_load = str(load)
            figures.row("pointer to first audio sample, first sound after start (the pointer arrives 0.5 s after "
                        "the window shows)", "at most 12 ms", f"{figures.spread(soon)}; {first_load}")
            figures.row("the same, the pointer arriving 3 s after the window shows",
                        "at most 12 ms", figures.spread(late))
            figures.row("the same, the pointer there as soon as the window is mapped", "—", figures.spread(at_once))
            figures.row("the same, a new symbol later (0.3 s of silence before it)", "at most 8 ms",
                        f"{figures.spread(from_silence)}; {later_load}")
            figures.row("the same, a new symbol after 2 s of silence", "at most 8 ms",
                        figures.spread(closed))
            figures.row("the same, a new symbol while another clip sounds", "—", figures.spread(switched))
            bench_idle(args, desktop, program, minimal)
    finally:
        sound.close()


def bench_idle(args, desktop, program, minimal):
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
        figures.row(f"wake-ups in {args.idle:g} s idle, all threads, after a sound and a card", "0, as a minimal window",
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
    args = parser.parse_args()
    args.exe = args.exe.resolve()
    args.minimal = args.minimal.resolve()
    # The benchmark reads when the recording's chunks arrive: its reader thread must get the
    # interpreter at once.
    sys.setswitchinterval(0.0005)
    try:
        bench_size(args)
        with e2e.Desktop(args.work.resolve() / "desktop", args.probe.resolve()) as desktop:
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
                bench_sound_and_idle(args, desktop, x11, folder / "Minimal.exe")
            finally:
                keeper.kill()
                keeper.wait()
    except Exception as error:  # a benchmark reports; it does not fail the build
        print(f"benchmark could not finish: {error}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
