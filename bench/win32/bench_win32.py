#!/usr/bin/python3
"""Benchmarks of the Windows program under Wine. They print numbers and never fail.

    bench_win32.py --exe build/win32/Fonika.exe --minimal build/win32-bench/Minimal.exe \
                   --probe build/win32/e2e-tools/probe.exe [--work DIR] [--runs N]

1. Exe size, with all media compiled in.
2. Start to window mapped, with wineserver running: Fonika.exe and the minimal window program
   started alternately, each timed from the start of its process to the X server's MapNotify of
   its first window (read from an X event queue, not by polling), then closed with WM_CLOSE.
3. Pointer event to first audio sample in the null sink: the pointer is moved onto a symbol with
   XTest; the recording (gapless, so its sample count is a clock) tells when the clip's first
   sample was played. Median of 20, from silence (the device closed) and while another clip
   still sounds (the device streaming).
4. Idle: CPU time and thread wake-ups of the program (and of wineserver) over 10 s with nothing
   happening, after a clip has played.
"""

import argparse
import ctypes
import os
import select
import statistics
import subprocess
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "e2e" / "win32"))

import fonika_e2e as e2e  # noqa: E402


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
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x.XFlush(self.dpy)


class Context:
    def __init__(self, desktop, exe):
        self.desktop = desktop
        self.exe = exe
        self.programs = []


def process_cpu(pid):
    """CPU seconds and context switches (wake-ups) of all threads of a process."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    switches = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    switches += int(line.split()[1])
    return cpu, switches


def bench_size(args):
    size = args.exe.stat().st_size
    print(f"exe size: {size} bytes ({size / 1048576:.2f} MB; target at most 3 MB)")


def bench_start(args, desktop, x11):
    for name in ("Fonika.exe", "Minimal.exe"):
        desktop.reg_add(fr"Software\Wine\AppDefaults\{name}\X11 Driver", "Managed", "N")
    folder = desktop.drive_c / "bench-start"
    folder.mkdir(exist_ok=True)
    copies = {"Fonika": folder / "Fonika.exe", "Minimal": folder / "Minimal.exe"}
    subprocess.run(["cp", str(args.exe), str(copies["Fonika"])], check=True)
    subprocess.run(["cp", str(args.minimal), str(copies["Minimal"])], check=True)
    times = {"Fonika": [], "Minimal": []}
    captions = {"Fonika": e2e.CAPTION, "Minimal": "Minimal"}
    desktop.move(*e2e.PARK)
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
                times[name].append(mapped - began)
    fonika = statistics.median(times["Fonika"]) * 1000
    minimal = statistics.median(times["Minimal"]) * 1000
    print(f"start to window mapped (median of {args.runs}, wineserver running): Fonika.exe {fonika:.0f} ms, "
          f"minimal window {minimal:.0f} ms, ratio {fonika / minimal:.2f} (target at most 1.5)")
    print(f"  Fonika.exe runs (ms): {[round(t * 1000) for t in times['Fonika']]}")
    print(f"  minimal runs (ms):    {[round(t * 1000) for t in times['Minimal']]}")


def bench_latency_and_idle(args, desktop, x11):
    ctx = Context(desktop, args.exe)
    recorder = desktop.pulse.recorder
    with e2e.launch(ctx, "bench-sound") as program:
        main = program.main()
        latencies = []
        for n in range(20):
            index = 1 + n % 11
            empty = e2e.point_in(main, *e2e.EMPTY_CHART_POINT)
            x11.move_pointer(*empty)
            time.sleep(0.1)
            recorder.wait_for(0.9)  # the previous clip has ended
            mark = recorder.position()
            target = e2e.point_in(main, *e2e.centre(e2e.symbol_spot(index)))
            began = time.monotonic()
            x11.move_pointer(*target)
            onsets = e2e.wait_until(lambda: e2e.sound_onsets(recorder.since(mark)), 5, "the clip", interval=0.01)
            latencies.append((recorder.time_of(mark + onsets[0]) - began) * 1000)
        print(f"pointer event to first audio sample (median of 20): {statistics.median(latencies):.1f} ms "
              f"(target at most 40 ms)")
        print(f"  runs (ms): {[round(value, 1) for value in latencies]}")

        # The same while another clip still sounds: the new symbol cuts it off.
        switched = []
        for n in range(20):
            # Two symbols of the top row: the first one's card, below the row, covers neither.
            first, second = 1 + n % 8, 1 + (n + 3) % 8
            x11.move_pointer(*e2e.point_in(main, *e2e.EMPTY_CHART_POINT))
            time.sleep(0.1)
            recorder.wait_for(0.9)
            x11.move_pointer(*e2e.point_in(main, *e2e.centre(e2e.symbol_spot(first))))
            recorder.wait_for(0.2)  # the first clip is sounding
            mark = recorder.position()
            began = time.monotonic()
            x11.move_pointer(*e2e.point_in(main, *e2e.centre(e2e.symbol_spot(second))))
            starts = e2e.wait_until(lambda: e2e.clip_starts(recorder.since(mark), second), 5,
                                    f"clip {second} after clip {first}", interval=0.02)
            switched.append((recorder.time_of(mark + starts[0]) - began) * 1000)
        print(f"  the same while another clip sounds (median of 20): {statistics.median(switched):.1f} ms")
        print(f"  runs (ms): {[round(value, 1) for value in switched]}")

        x11.move_pointer(*e2e.point_in(main, *e2e.EMPTY_CHART_POINT))
        time.sleep(2)  # the last clip ends and the sound device closes
        before = process_cpu(program.process.pid)
        server_before = process_cpu(desktop.wineserver.pid)
        time.sleep(10)
        after = process_cpu(program.process.pid)
        server_after = process_cpu(desktop.wineserver.pid)
        print(f"idle over 10 s: Fonika.exe used {after[0] - before[0]:.2f} s of CPU and woke "
              f"{after[1] - before[1]} times; wineserver used {server_after[0] - server_before[0]:.2f} s "
              f"(target: no CPU, no timers, no polling)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True, type=Path)
    parser.add_argument("--minimal", required=True, type=Path)
    parser.add_argument("--probe", required=True, type=Path)
    parser.add_argument("--work", type=Path, default=REPO / "build" / "win32" / "bench")
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()
    args.exe = args.exe.resolve()
    args.minimal = args.minimal.resolve()
    try:
        bench_size(args)
        with e2e.Desktop(args.work.resolve() / "desktop", args.probe.resolve()) as desktop:
            x11 = X11(desktop.display)
            bench_start(args, desktop, x11)
            bench_latency_and_idle(args, desktop, x11)
    except Exception as error:  # a benchmark reports; it does not fail the build
        print(f"benchmark could not finish: {error}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
