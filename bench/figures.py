"""What the benchmarks of both programs share: the machine (the CPUs the benchmark may use, the
load), a CPU load to measure beside (stress-ng), medians with their spread, the rows of the
README's tables, and a recording of a PulseAudio sink that knows when each of its samples
arrived."""

import contextlib
import ctypes
import os
import select
import shutil
import statistics
import struct
import subprocess
import sys
import threading
import time

import numpy as np

from tests.e2e.common.sound import RATE  # noqa: F401 (the rate of every recording)


def load():
    """The machine's load average over the last minute."""
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def cpu_list(cpus):
    """A set of CPU numbers as taskset writes it: "0-3,8"."""
    runs, cpus = [], sorted(cpus)
    for cpu in cpus:
        if runs and cpu == runs[-1][1] + 1:
            runs[-1][1] = cpu
        else:
            runs.append([cpu, cpu])
    return ",".join("%d" % a if a == b else "%d-%d" % (a, b) for a, b in runs)


def cpus():
    """The CPUs this benchmark and everything it starts may run on (taskset), as a text."""
    mine, total = os.sched_getaffinity(0), os.cpu_count()
    return "%d CPUs" % total if len(mine) == total else "%d of %d CPUs (%s)" % (len(mine), total, cpu_list(mine))


def machine():
    """The processor and the CPUs the benchmark runs on, for the header line of a run."""
    model = ""
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return "%s, %s" % (cpus(), model) if model else cpus()


class Load:
    """The CPUs and the load before and after a measurement, as the rows print it."""

    def __init__(self):
        self.before = load()

    def __str__(self):
        return "%s, load %.1f-%.1f" % (cpus(), self.before, load())


@contextlib.contextmanager
def cpu_load(workers):
    """`workers` processes of stress-ng that keep a CPU busy each (`stress-ng --cpu N`), on the CPUs
    the benchmark runs on, for as long as the block runs; nothing when `workers` is 0."""
    if not workers:
        yield None
        return
    if shutil.which("stress-ng") is None:
        raise RuntimeError("stress-ng is missing: tools/install-deps.sh bench")
    command = ["stress-ng", "--cpu", str(workers), "--cpu-method", "matrixprod", "--taskset",
               cpu_list(os.sched_getaffinity(0)), "--quiet"]
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        # Until every worker runs (stress-ng starts them one by one).
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and len(_children(process.pid)) < workers:
            time.sleep(0.05)
        time.sleep(1.0)  # the load average and the caches see the load
        yield "stress-ng --cpu %d on %s" % (workers, cpu_list(os.sched_getaffinity(0)))
    finally:
        os.killpg(process.pid, 15)
        process.wait(10)


def _children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return f.read().split()
    except OSError:
        return []


@contextlib.contextmanager
def stamping():
    """The calling thread at a real-time priority (where the benchmark may, as root) for the
    block: a moment it stamps is then not delayed by a CPU load beside it. The programs and
    servers it starts meanwhile run as usual."""
    try:
        os.sched_setscheduler(0, os.SCHED_FIFO | os.SCHED_RESET_ON_FORK, os.sched_param(20))
        raised = True
    except (OSError, AttributeError):
        raised = False
    try:
        yield
    finally:
        if raised:
            os.sched_setscheduler(0, os.SCHED_OTHER, os.sched_param(0))


class MapWatcher:
    """Just enough Xlib through ctypes to see top-level windows mapped (the root's
    SubstructureNotify) and tell whose they are (_NET_WM_PID, also through a window manager's
    frame)."""

    MAP_NOTIFY = 19
    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

    def __init__(self, display):
        x = self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        # A window can be gone by the time it is asked about: the error is no reason to end.
        self.error_handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda _d, _e: 0)
        x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler(ctypes.cast(self.error_handler, ctypes.c_void_p))
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display %s" % display)
        self.root = x.XDefaultRootWindow(self.dpy)
        self.pid_atom = x.XInternAtom(self.dpy, b"_NET_WM_PID", 0)
        x.XSelectInput(self.dpy, self.root, self.SUBSTRUCTURE_NOTIFY_MASK)
        x.XFlush(self.dpy)
        self.fd = x.XConnectionNumber(self.dpy)
        # An XEvent: its type an int at the start (the four bytes after it are padding, which Xlib
        # leaves as it found them in its queue: read as a long, the type is wrong now and then,
        # and a map went unseen), the window the sixth long.
        self.event = (ctypes.c_long * 24)()
        self.event_type = ctypes.cast(self.event, ctypes.POINTER(ctypes.c_int))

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

    def owner(self, window, depth=0):
        """The process of a top-level window: its own _NET_WM_PID, or (a window manager's frame)
        that of the client window inside it."""
        pid = self.window_pid(window)
        if pid is not None or depth == 2:
            return pid
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.dpy, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                                 ctypes.byref(count)):
            return None
        inside = [children[i] for i in range(count.value)]
        if count.value:
            self.x.XFree(children)
        for child in inside:
            pid = self.owner(child, depth + 1)
            if pid is not None:
                return pid
        return None

    def drain(self):
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, self.event)

    def wait_mapped(self, pid, timeout=30.0, frames=False):
        """The moment (time.monotonic()) at which a top-level window of process `pid` was mapped;
        with `frames`, also a window manager's frame around one: when it came on the screen."""
        owner = self.owner if frames else self.window_pid
        deadline = time.monotonic() + timeout
        unknown = []  # (window, when) mapped before their owner could be told (a frame not yet filled)
        while time.monotonic() < deadline:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, self.event)
                now = time.monotonic()
                if self.event_type[0] == self.MAP_NOTIFY:
                    whose = owner(self.event[5])
                    if whose == pid:
                        return now
                    if whose is None and frames:
                        unknown.append((self.event[5], now))
            for window, when in unknown:
                if owner(window) == pid:
                    return when
            unknown = [(window, when) for window, when in unknown if time.monotonic() - when < 5]
            select.select([self.fd], [], [], 0.05)
        raise RuntimeError("no window of process %d was mapped within %g s" % (pid, timeout))


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


def beside_load(quiet, loaded, load_text):
    """A Measured cell with the quiet figure and, when there is one, the figure under load."""
    return quiet if loaded is None else "%s; with %s: %s" % (quiet, load_text, loaded)


def spread(values, unit="ms", digits=1):
    """'median 12.3 ms (IQR 11.0-13.1, range 9.8-20.4, n=20)'."""
    low, high = quartiles(values)
    f = "%%.%df" % digits
    return ("median " + f + " %s (IQR " + f + "-" + f + ", range " + f + "-" + f + ", n=%d)") % (
        statistics.median(values), unit, low, high, min(values), max(values), len(values))


def ratio_row(what, target, first, second, load, names=("the program", "the minimal window")):
    """A row comparing interleaved rounds of two programs: the ratio of the medians, and the
    spread of the ratio within each round."""
    ratios = [a / b for a, b in zip(first, second)]
    low, high = quartiles(ratios)
    row(what, target, "%.1f ms against %.1f ms: %.2f times (medians of %d interleaved rounds; per-round ratio "
                      "IQR %.2f-%.2f; %s %s, %s %s; %s)" % (
                          statistics.median(first), statistics.median(second),
                          statistics.median(first) / statistics.median(second), len(first), low, high,
                          names[0], spread(first), names[1], spread(second), load))


def run(report, parser):
    """Reads the command line and runs report(args). A benchmark reports; it does not fail."""
    args = parser.parse_args()
    try:
        report(args)
    except Exception as error:
        print("benchmark could not run: %s" % error)


def row(what, target, measured):
    print("| %s | %s | %s |" % (what, target, measured), flush=True)


def thread_switches(pid):
    """{thread id: (name, context switches, CPU ns)} of every thread of a process. Every wake-up
    of a thread is a context switch (voluntary, or not when it is preempted)."""
    result = {}
    for task in os.listdir("/proc/%d/task" % pid):
        base = "/proc/%d/task/%s/" % (pid, task)
        try:
            with open(base + "comm") as f:
                name = f.read().strip()
            switches = 0
            with open(base + "status") as f:
                for line in f:
                    if "ctxt_switches" in line:
                        switches += int(line.split()[1])
            with open(base + "schedstat") as f:
                cpu = int(f.read().split()[0])
        except OSError:
            continue
        result[task] = (name, switches, cpu)
    return result


def idle_delta(before, after):
    """(wake-ups, CPU ms, {thread name: wake-ups} of the threads that woke) between two readings
    of thread_switches()."""
    woke, cpu, by_thread = 0, 0, {}
    for task, (name, switches, ns) in after.items():
        _, switches0, ns0 = before.get(task, (name, 0, 0))
        woke += switches - switches0
        cpu += ns - ns0
        if switches > switches0:
            by_thread[name] = by_thread.get(name, 0) + switches - switches0
    return woke, cpu / 1e6, by_thread


def idle_text(delta):
    woke, cpu, by_thread = delta
    detail = "" if not by_thread else " (%s)" % ", ".join("%s %d" % item for item in sorted(by_thread.items()))
    return "%d%s, %.2f ms CPU" % (woke, detail, cpu)


# The stamping half of ArrivalRecorder, a process of its own: it runs parec, and writes each chunk
# that arrives from it, with the moment it arrived, to its standard output. At a real-time
# priority where it may (with parec), and holding no lock that the benchmark's own work holds.
STAMPER = r"""
import os, struct, subprocess, sys, time
def realtime(pid=0):
    try:
        os.sched_setscheduler(pid, os.SCHED_FIFO | os.SCHED_RESET_ON_FORK, os.sched_param(20))
    except (OSError, AttributeError):
        pass
realtime()
parec = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
realtime(parec.pid)
out = sys.stdout.buffer
while True:
    data = os.read(parec.stdout.fileno(), 65536)
    now = time.monotonic()
    if not data:
        break
    out.write(struct.pack("<dI", now, len(data)) + data)
    out.flush()
"""


class ArrivalRecorder:
    """Records a PulseAudio source (a null sink's monitor) with a 1 ms latency, so that the server
    sends its samples on in small chunks as soon as it has mixed them, and stamps each chunk with
    the moment it arrived. The arrival of the chunk that holds a sample is an upper bound, by
    about a millisecond, of the moment the server mixed it: the same measure whether or not the
    sink rewinds, and whatever its clock does. (Under pipewire-pulse, the monitor's samples come
    once per cycle of the graph: the bound is then a cycle, 5.3 ms at 256 frames.) The chunks are
    stamped by a process of their own at a real-time priority (as root), so that a CPU load
    beside the benchmark, or the benchmark's own work, does not delay the stamps."""

    def __init__(self, env, source):
        parec = ["parec", "--latency-msec=1", "-d", source, "--rate=%d" % RATE, "--channels=1", "--format=s16le",
                 "--raw"]
        self.process = subprocess.Popen([sys.executable, "-c", STAMPER] + parec, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self.chunks = []
        self.arrivals = []  # (monotonic time, samples received so far)
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()
        deadline = time.monotonic() + 10
        while not self.arrivals:
            if time.monotonic() > deadline:
                raise RuntimeError("the recording did not start")
            time.sleep(0.01)

    def _read(self):
        stream = self.process.stdout
        received, pending = 0, b""
        while True:
            header = stream.read(12)
            if len(header) < 12:
                break
            now, size = struct.unpack("<dI", header)
            data = stream.read(size)
            data, pending = pending + data, b""
            if len(data) % 2:
                data, pending = data[:-1], data[-1:]
            with self.lock:
                self.chunks.append(data)
                received += len(data) // 2
                self.arrivals.append((now, received))

    def stop(self):
        self.process.terminate()
        self.process.wait(5)
        self.thread.join(5)

    def mark(self):
        with self.lock:
            return len(self.chunks)

    def first_sound(self, mark):
        """(sample index, arrival time) of the first chunk after `mark` that is not silent."""
        with self.lock:
            chunks = self.chunks[mark:]
            arrivals = self.arrivals[mark:]
            before = self.arrivals[mark - 1][1] if mark > 0 else 0
        for data, (when, received) in zip(chunks, arrivals):
            if data.count(0) != len(data):
                return before, when
            before = received
        return None

    def samples_since(self, mark):
        """(index of the first sample, the samples) of the chunks from `mark` on."""
        with self.lock:
            chunks = self.chunks[mark:]
            before = self.arrivals[mark - 1][1] if mark > 0 else 0
        return before, np.frombuffer(b"".join(chunks), dtype="<i2")

    def arrival_of(self, sample):
        """The arrival time of the chunk that holds sample `sample`, or None before it came."""
        with self.lock:
            arrivals = list(self.arrivals)
        for when, received in arrivals:
            if received > sample:
                return when
        return None

    def quiet(self, seconds=0.3):
        """Waits until nothing but silence has arrived for `seconds` (every clip has ended)."""
        mark = self.mark()
        since = time.monotonic()
        while time.monotonic() - since < seconds:
            time.sleep(0.05)
            if self.first_sound(mark) is not None:
                mark, since = self.mark(), time.monotonic()
