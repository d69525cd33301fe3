"""Start-up, memory, idle wake-ups and size of the Linux program, side by side with the smallest
Qt Widgets window (bench/linux/minimal_window.cpp). Prints the rows of the README's table; never
fails.

- Start to window mapped: from starting the process to the X server's MapNotify of its 530 x 459
  window, on a bare Xvfb (no window manager, so the program's own window is the one mapped), with
  the private PulseAudio running (the program opens its sound output once the window is up). The
  two programs alternate, each round in the other order, after one round that warms the caches.
- Resident memory: VmRSS one second after the window was mapped, in a session with a window
  manager, a tray host and PulseAudio; again after the first sound and card.
- Idle: context switches (voluntary and not) and CPU time of all threads of both programs over
  the same 30 s in which nothing happens, the program after a sound and a card, once settled.
  Every wake-up of a thread is a context switch; clock ticks are too coarse to see them.
- Size: the program as built, stripped, and as `cmake --install` puts it.

    python3 -m bench.linux.start_memory_idle [--rounds N] [--idle SECONDS]
"""

import argparse
import ctypes
import os
import select
import shutil
import subprocess
import tempfile
import time

from bench import figures
from tests.e2e.linux import fonika_e2e as e2e

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
BUILD = os.path.dirname(e2e.PROGRAM)


class MapWatcher:
    """Waits for top-level windows to be mapped (root's SubstructureNotify)."""

    def __init__(self, display):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x11.XPending.argtypes = [ctypes.c_void_p]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        self.x11.XSelectInput(self.dpy, self.x11.XDefaultRootWindow(self.dpy), SUBSTRUCTURE_NOTIFY_MASK)
        self.x11.XFlush(self.dpy)
        self.event = (ctypes.c_long * 24)()
        self.fd = self.x11.XConnectionNumber(self.dpy)

    def drain(self):
        while self.x11.XPending(self.dpy):
            self.x11.XNextEvent(self.dpy, self.event)

    def wait_mapped(self, env, timeout=15.0):
        """The monotonic time at which a 530 x 459 top-level window was mapped."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while self.x11.XPending(self.dpy):
                self.x11.XNextEvent(self.dpy, self.event)
                now = time.monotonic()
                if self.event[0] == MAP_NOTIFY:
                    info = e2e.window_info(env, self.event[5])
                    if info and (info["width"], info["height"]) == (530, 459):
                        return now
            select.select([self.fd], [], [], 0.05)
        raise RuntimeError("no window was mapped")


def start_times(rounds):
    session = e2e.Session(tray=False, window_manager=False)
    try:
        watcher = MapWatcher(session.display)
        programs = {"fonika": e2e.Program(session).executable, "minimal": e2e.OTHER_WINDOW}
        times = {name: [] for name in programs}
        for n in range(rounds + 1):
            order = list(programs) if n % 2 == 0 else list(programs)[::-1]
            for name in order:
                executable = programs[name]
                watcher.drain()
                started = time.monotonic()
                process = subprocess.Popen([executable], env=session.env, cwd=os.path.dirname(executable),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                mapped = watcher.wait_mapped(session.env)
                if n > 0:  # the first round warms the caches
                    times[name].append((mapped - started) * 1000)
                process.kill()
                process.wait()
                time.sleep(0.2)
        return times
    finally:
        session.close()


def status_value(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def memory_and_idle(idle_seconds):
    session = e2e.Session()
    results = {}
    try:
        program = e2e.Program(session).start()
        time.sleep(1.0)
        results["rss"] = status_value(program.pid, "VmRSS") / 1024
        other, _wid = session.other_window()
        time.sleep(1.0)
        results["minimal rss"] = status_value(other.pid, "VmRSS") / 1024
        program.hover_symbol(6)  # the sound and the card have been used once
        e2e.wait_until(program.card, what="the card")
        program.hover_empty()
        time.sleep(3.0)  # settled: the clip has ended and the output gone idle
        load = figures.Load()
        before = figures.thread_switches(program.pid), figures.thread_switches(other.pid)
        time.sleep(idle_seconds)
        after = figures.thread_switches(program.pid), figures.thread_switches(other.pid)
        results["idle load"] = str(load)
        results["idle"] = figures.idle_delta(before[0], after[0])
        results["minimal idle"] = figures.idle_delta(before[1], after[1])
        results["rss after use"] = status_value(program.pid, "VmRSS") / 1024
        other.kill()
        other.wait()
        program.kill()
    finally:
        session.close()
    return results


def sizes():
    built = os.path.getsize(e2e.PROGRAM)
    scratch = tempfile.mkdtemp(prefix="fonika-size-")
    try:
        stripped = os.path.join(scratch, "fonika")
        subprocess.run(["strip", "-o", stripped, e2e.PROGRAM], check=True)
        subprocess.run(["cmake", "--install", BUILD, "--prefix", os.path.join(scratch, "prefix")], check=True,
                       stdout=subprocess.DEVNULL)
        installed = os.path.getsize(os.path.join(scratch, "prefix", "bin", "fonika"))
        return built, os.path.getsize(stripped), installed
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def mb(size):
    return "%.2f MB" % (size / 1e6)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--idle", type=float, default=30)
    figures.run(report, parser)


def report(args):
    load = figures.Load()
    times = start_times(args.rounds)
    figures.ratio_row("start to window mapped, against a minimal Qt Widgets window", "at most 1.3 times",
                      times["fonika"], times["minimal"], load, ("fonika", "the minimal window"))
    results = memory_and_idle(args.idle)
    figures.row("resident memory after start (a minimal Qt window: %.1f MB)" % results["minimal rss"],
                "at most 40 MB", "%.1f MB (%.1f MB after the first sound and card)" % (
                    results["rss"], results["rss after use"]))
    figures.row("wake-ups in %d s idle, all threads, after a sound and a card" % args.idle,
                "0, as a minimal Qt window", "%s; the minimal Qt window %s; %s" % (
                    figures.idle_text(results["idle"]), figures.idle_text(results["minimal idle"]),
                    results["idle load"]))
    built, stripped, installed = sizes()
    figures.row("program binary, as built / stripped / installed by `cmake --install`", "—",
                "%s / %s / %s" % (mb(built), mb(stripped), mb(installed)))


if __name__ == "__main__":
    main()
