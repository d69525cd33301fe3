"""Start-up, memory, idle wake-ups and size of the Linux program, side by side with the plainest Qt
Widgets windows (bench/linux/bare_window.cpp for the start, minimal_window.cpp for memory and
idle). Prints the rows of the README's table; never fails.

- Start to window mapped: from starting the process to the X server's MapNotify of its first
  top-level window (the one whose _NET_WM_PID is the process), on a bare Xvfb (no window manager,
  so the program's own window is the one mapped), and again under openbox (the window manager's
  frame around it, which comes on the screen once openbox has read the window's caption, size and
  state), with the private PulseAudio running (the
  program opens its sound output once the window is up), against the plainest window Qt Widgets
  can map: a bare QWidget, no caption, no size. The two programs alternate, each round in the
  other order, after one round that warms the caches; both start the same way, from a folder of
  their own, in the same environment.
- Resident memory: VmRSS one second after the window was mapped, in a session with a window
  manager, a tray host and PulseAudio; again after the first sound and card.
- Idle: context switches (voluntary and not) and CPU time of all threads of both programs over
  the same 30 s in which nothing happens, the program after a sound and a card, once settled.
  Every wake-up of a thread is a context switch; clock ticks are too coarse to see them.
- Size: the program as built, stripped, and as `cmake --install` puts it.

    python3 -m bench.linux.start_memory_idle [--rounds N] [--idle SECONDS]
"""

import argparse
import os
import shutil
import subprocess
import tempfile
import time

from bench import figures
from tests.e2e.linux import fonika_e2e as e2e

BUILD = os.path.dirname(e2e.PROGRAM)
BARE_WINDOW = os.path.join(BUILD, "bench", "linux", "fonika_bare_window")


def start_times(rounds, window_manager):
    session = e2e.Session(tray=False, window_manager=window_manager)
    try:
        watcher = figures.MapWatcher(session.display)
        # Each from a folder of its own, as the program is (the bare window's copy is its only file).
        bare = os.path.join(session.dir, "bare", "fonika_bare_window")
        os.makedirs(os.path.dirname(bare))
        shutil.copy2(BARE_WINDOW, bare)
        programs = {"fonika": e2e.Program(session).executable, "bare": bare}
        times = {name: [] for name in programs}
        for n in range(rounds + 1):
            order = list(programs) if n % 2 == 0 else list(programs)[::-1]
            for name in order:
                executable = programs[name]
                watcher.drain()
                started = time.monotonic()
                process = subprocess.Popen([executable], env=session.env, cwd=os.path.dirname(executable),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                mapped = watcher.wait_mapped(process.pid, frames=window_manager)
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
    times = start_times(args.rounds, window_manager=False)
    figures.ratio_row("start to window mapped, against the plainest Qt Widgets window (a bare QWidget)",
                      "at most 1.2 times", times["fonika"], times["bare"], load, ("fonika", "the bare window"))
    load = figures.Load()
    times = start_times(args.rounds, window_manager=True)
    figures.ratio_row("the same under a window manager (openbox), to the frame on the screen", "at most 1.2 times",
                      times["fonika"], times["bare"], load, ("fonika", "the bare window"))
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
