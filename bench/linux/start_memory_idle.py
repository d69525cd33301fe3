"""Start-up, memory and idle CPU of the Linux program, side by side with the smallest Qt Widgets
window (bench/linux/minimal_window.cpp). Prints numbers; never fails.

- Start to window mapped: from starting the process to the X server's MapNotify of its 530 x 459
  window, on a bare Xvfb (no window manager, so the program's own window is the one mapped), with
  the private PulseAudio running (the program opens its sound output once the window is up).
  Median of 20, the two programs alternating.
- Resident memory: VmRSS one second after the window was mapped, in a session with a window
  manager, a tray host and PulseAudio.
- Idle: CPU time (user + system, all threads) and context switches of the program over 10 s in
  which nothing happens, after it has settled.
"""

import ctypes
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e", "linux"))
import fonika_e2e as e2e  # noqa: E402

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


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
        import select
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


def start_times(rounds=20):
    session = e2e.Session(tray=False, window_manager=False)
    try:
        watcher = MapWatcher(session.display)
        programs = {"fonika": e2e.Program(session).executable, "minimal Qt window": e2e.OTHER_WINDOW}
        times = {name: [] for name in programs}
        for _ in range(rounds):
            for name, executable in programs.items():
                watcher.drain()
                started = time.monotonic()
                process = subprocess.Popen([executable], env=session.env, cwd=os.path.dirname(executable),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                mapped = watcher.wait_mapped(session.env)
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


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime, whole process


def context_switches(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/status" % (pid, task)) as f:
            for line in f:
                if "ctxt_switches" in line:
                    total += int(line.split()[1])
    return total


def memory_and_idle(idle_seconds=10):
    session = e2e.Session()
    results = {}
    try:
        program = e2e.Program(session).start()
        time.sleep(1.0)
        results["fonika RSS (MB)"] = status_value(program.pid, "VmRSS") / 1024
        other, _wid = session.other_window()
        time.sleep(1.0)
        results["minimal Qt window RSS (MB)"] = status_value(other.pid, "VmRSS") / 1024
        other.kill()
        other.wait()
        program.hover_symbol(6)  # the sound and the card have been used once
        e2e.wait_until(program.card, what="the card")
        program.hover_empty()
        time.sleep(3.0)  # settled: the clip has ended and the sink gone idle
        ticks, switches = cpu_ticks(program.pid), context_switches(program.pid)
        time.sleep(idle_seconds)
        hz = os.sysconf("SC_CLK_TCK")
        results["idle CPU over %d s (ms)" % idle_seconds] = (cpu_ticks(program.pid) - ticks) * 1000 / hz
        results["idle context switches over %d s" % idle_seconds] = context_switches(program.pid) - switches
        results["fonika RSS after use (MB)"] = status_value(program.pid, "VmRSS") / 1024
        program.kill()
    finally:
        session.close()
    return results


def main():
    try:
        report()
    except Exception as error:  # a benchmark reports; it does not fail
        print("benchmark could not run: %s" % error)


def report():
    times = start_times()
    print("start to window mapped (ms), median of %d:" % len(times["fonika"]))
    for name, values in times.items():
        print("  %-18s median %.1f  min %.1f  max %.1f" % (name, statistics.median(values), min(values), max(values)))
    print("  ratio %.2f" % (statistics.median(times["fonika"]) / statistics.median(times["minimal Qt window"])))
    for name, value in memory_and_idle().items():
        print("%s: %.1f" % (name, value))


if __name__ == "__main__":
    main()
