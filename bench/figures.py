"""What the benchmarks of both programs share: the machine's load, medians with their spread, the
rows of the README's tables, and a recording of a PulseAudio sink that knows when each of its
samples arrived."""

import os
import statistics
import subprocess
import threading
import time

import numpy as np

from tests.e2e.common.sound import RATE  # noqa: F401 (the rate of every recording)


def load():
    """The machine's load average over the last minute."""
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


class Load:
    """The load before and after a measurement, as the rows print it."""

    def __init__(self):
        self.before = load()

    def __str__(self):
        return "load %.1f-%.1f" % (self.before, load())


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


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


class ArrivalRecorder:
    """Records a PulseAudio source (a null sink's monitor) with a 1 ms latency, so that the server
    sends its samples on in small chunks as soon as it has mixed them, and stamps each chunk with
    the moment it arrived. The arrival of the chunk that holds a sample is an upper bound, by
    about a millisecond, of the moment the server mixed it: the same measure whether or not the
    sink rewinds, and whatever its clock does."""

    def __init__(self, env, source):
        self.process = subprocess.Popen(
            ["parec", "--latency-msec=1", "-d", source, "--rate=%d" % RATE, "--channels=1", "--format=s16le",
             "--raw"], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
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
        received, pending = 0, b""
        while True:
            data = os.read(self.process.stdout.fileno(), 65536)
            if not data:
                break
            now = time.monotonic()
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
