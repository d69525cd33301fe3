"""Pointer event to first audio sample: the time from the moment the X server has the pointer on a
symbol (XTest, synchronous) to the first non-silent sample of its clip in the PulseAudio null sink
(recorded from the sink's monitor). Median of 20. Prints numbers; never fails.

The sample times come from the recording's own clock: the chunk that arrived with the least delay
ties sample positions to the monotonic clock, so the figure includes parec's smallest delivery
delay (a few milliseconds) on top of the program's latency.
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e", "linux"))
import fonika_e2e as e2e  # noqa: E402

import numpy as np  # noqa: E402


def measure(rounds=20):
    session = e2e.Session(tray=False)
    program = None
    try:
        program = e2e.Program(session).start()
        xtest = e2e.XTest(session.display)
        recorder = session.recorder()
        symbols = [29, 31, 33, 35, 37, 39, 41, 43, 45, 47]
        latencies = []
        for n in range(rounds):
            program.hover(100, 60)  # off every symbol, so the next move is a new one
            e2e.wait_until(lambda: program.card() is None, what="the card to hide")
            time.sleep(0.9)  # the previous clip has ended: the sink is silent again
            start = len(recorder.samples())
            x, y = program.to_screen(*e2e.centre(e2e.SYMBOL[symbols[n % len(symbols)]]))
            moved = xtest.move(x, y)

            def first_sound():
                samples = recorder.samples()[start:]
                loud = np.nonzero(samples)[0]
                return start + int(loud[0]) if len(loud) else None

            index = e2e.wait_until(first_sound, timeout=5, what="the clip")
            time.sleep(0.1)  # a few more arrivals sharpen the clock estimate
            latencies.append((recorder.sample_time(index) - moved) * 1000)
        recorder.stop()
        xtest.close()
        return latencies
    finally:
        if program is not None:
            program.kill()
        session.close()


def main():
    try:
        report()
    except Exception as error:  # a benchmark reports; it does not fail
        print("benchmark could not run: %s" % error)


def report():
    latencies = measure()
    print("pointer event to first audio sample (ms), %d rounds:" % len(latencies))
    print("  " + " ".join("%.1f" % v for v in latencies))
    print("  median %.1f  min %.1f  max %.1f" % (statistics.median(latencies), min(latencies), max(latencies)))


if __name__ == "__main__":
    main()
