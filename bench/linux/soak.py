"""The sound output over a long run: for MINUTES (default 10) the pointer plays symbol after
symbol, some from silence and some cutting the clip before them off, and every clip that is heard
is compared, sample for sample, with what the mixer makes of it. A stall of the stream (the
server waiting for data that does not come), an underrun (a gap of silence inside a clip) or a
click (samples lost or repeated) shows as a clip that is not heard whole. Prints one row of the
README's table, and the first clips that were not whole; never fails. With --busy N, N processes
that only spin run beside it all the while (twice the CPUs is a machine far busier than a learner's
usually is), so that the run shows whether the stream outlasts a busy machine. With
--sound-server pipewire, the same under PipeWire (pipewire, wireplumber and pipewire-pulse).

    python3 -m bench.linux.soak [--minutes N] [--busy N] [--sound-server pulseaudio|pipewire]
"""

import argparse
import subprocess
import time

from bench import figures
from tests.e2e.linux import fonika_e2e as e2e


class Soak:
    def __init__(self, sound_server):
        # The monitor records exactly what was mixed, from the first sample of a clip on.
        self.session = e2e.Session(tray=False, sound_server=sound_server, exact_sink=True)
        self.recorder = figures.ArrivalRecorder(self.session.env, "test_sink.monitor")
        self.program = e2e.Program(self.session).start()
        self.expected = {}

    def close(self):
        self.program.kill()
        self.recorder.stop()
        self.session.close()

    def clip(self, index):
        if index not in self.expected:
            self.expected[index] = e2e.sound.mixed_clip(index)
        return self.expected[index]

    def heard_whole(self, index, samples, after):
        """Whether the recording holds clip `index` whole after position `after`: (whole, why not)."""
        whole, why, _start = e2e.sound.heard_whole(self.clip(index), samples, after)
        return whole, why

    def round(self, n):
        """One clip from silence (odd rounds) or one that cuts another off 0.2 s into it (even
        rounds), played to its end; (which kind, clip, whole, why not)."""
        first, second = 1 + n % 8, 1 + (n + 3) % 8  # the top row: the cards cover neither
        self.program.hover_empty()
        e2e.wait_until(lambda: self.program.card() is None, what="the card to hide")
        self.recorder.quiet(0.25)
        mark = self.recorder.mark()
        self.program.hover_symbol(first)
        e2e.wait_until(lambda: self.recorder.first_sound(mark), what="clip %d" % first)
        if n % 2:
            played, switch = first, mark
        else:
            time.sleep(0.2)
            played, switch = second, self.recorder.mark()
            self.program.hover_symbol(second)
        time.sleep(len(self.clip(played)) / e2e.RATE + 0.3)
        offset, samples = self.recorder.samples_since(mark)
        switched_at, _ = self.recorder.samples_since(switch)
        # The clip cannot begin before the pointer reached its symbol (less a little: the
        # pointer's moment and the chunk's boundary are known only so closely).
        after = max(switched_at - offset - e2e.RATE // 50, 0)
        return ("from silence" if n % 2 else "cutting another off", played) + self.heard_whole(played, samples, after)

    def run(self, minutes):
        results = []
        deadline = time.monotonic() + minutes * 60
        while time.monotonic() < deadline:
            results.append(self.round(len(results) + 1))
        return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--busy", type=int, default=0, help="processes that spin beside the run")
    parser.add_argument("--sound-server", choices=["pulseaudio", "pipewire"], default="pulseaudio")
    figures.run(report, parser)


def report(args):
    load = figures.Load()
    spinners = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(args.busy)]
    try:
        soak = Soak(args.sound_server)
        try:
            results = soak.run(args.minutes)
        finally:
            soak.close()
    finally:
        for spinner in spinners:
            spinner.kill()
            spinner.wait()
    whole = sum(1 for _kind, _index, ok, _why in results if ok)
    broken = [(kind, index, why) for kind, index, ok, why in results if not ok]
    busy = ", %d processes spinning beside it" % args.busy if args.busy else ""
    if args.sound_server == "pipewire":
        busy += ", under PipeWire (pipewire-pulse, wireplumber)"
    figures.row("%g-minute run%s, clips from silence and clips cutting the one before off, each compared sample for "
                "sample with the mixer's output" % (args.minutes, busy), "every clip whole: no stall, no gap, no click",
                "%d of %d clips whole; %s" % (whole, len(results), load))
    for kind, index, why in broken[:10]:
        print("  clip %d (%s) not whole: %s" % (index, kind, why))


if __name__ == "__main__":
    main()
