"""Pointer event to first audio sample: from the moment the pointer is moved onto a symbol (XTest:
the X server's delay in passing it on counts, as it does for a hand on a mouse) to the arrival of the clip's first sample from the PulseAudio null sink's
monitor (figures.ArrivalRecorder: an upper bound, by about a millisecond, of when the sound
server mixed it). Prints the rows of the README's table; never fails.

- the first sound after start: the program is started afresh for every round, and the pointer
  moves onto a symbol 0.5 s after the chart is on the screen (as a person reaches for it), and,
  in rounds of their own interleaved with those, as soon as the window is mapped;
- a new symbol later, from silence: one program, the pointer coming from empty chart area;
- a new symbol while another clip still sounds (it cuts the other one off; found by its waveform).

    python3 -m bench.linux.sound_latency [--starts N] [--rounds N]
"""

import argparse
import sys
import time

from bench import figures
from tests.e2e.linux import fonika_e2e as e2e

SYMBOLS = [29, 31, 33, 35, 37, 39, 41, 43, 45, 47]


SERVERS = {"pulseaudio": "PulseAudio", "pipewire": "PipeWire (pipewire-pulse, wireplumber)"}


class Bench:
    def __init__(self, sound_server):
        # The reader thread stamps each chunk as it arrives: it must get the interpreter at once.
        sys.setswitchinterval(0.0005)
        self.session = e2e.Session(tray=False, sound_server=sound_server)
        self.recorder = figures.ArrivalRecorder(self.session.env, "test_sink.monitor")
        self.xtest = e2e.XTest(self.session.display)

    def close(self):
        self.recorder.stop()
        self.xtest.close()
        self.session.close()

    def move(self, x, y):
        """Moves the pointer; the moment it was moved, as a hand moves it (the X server's own
        delay in passing it on counts)."""
        with figures.stamping():
            moved = time.monotonic()
            self.xtest.move(x, y)
        return moved

    def first_sample_after(self, program, index):
        """Moves the pointer onto symbol `index`; the delay to the clip's first sample (ms)."""
        mark = self.recorder.mark()
        x, y = program.to_screen(*e2e.centre(e2e.SYMBOL[index]))
        moved = self.move(x, y)
        _sample, arrived = e2e.wait_until(lambda: self.recorder.first_sound(mark), timeout=5, interval=0.01,
                                          what="clip %d" % index)
        return (arrived - moved) * 1000

    def clip_start_after(self, program, index):
        """The same while another clip sounds: the start of clip `index` is found by its waveform."""
        mark = self.recorder.mark()
        x, y = program.to_screen(*e2e.centre(e2e.SYMBOL[index]))
        moved = self.move(x, y)

        def onset():
            start, samples = self.recorder.samples_since(mark)
            found = e2e.find_onsets(samples, index)
            return start + found[0] if found else None
        sample = e2e.wait_until(onset, timeout=5, interval=0.05, what="clip %d" % index)
        return (self.recorder.arrival_of(sample) - moved) * 1000

    def park(self):
        self.xtest.move(5, e2e.SCREEN[1] - 5)  # outside the window, wherever it maps

    def first_sound(self, n, delay):
        """The first sound of a freshly started program, the pointer arriving `delay` s after the
        chart is on the screen, or (None) as soon as the window is mapped."""
        self.park()
        self.recorder.quiet()
        program = e2e.Program(self.session)
        try:
            if delay is not None:
                program.start()  # the chart is on the screen
                time.sleep(delay)
            else:
                program.start(wait=False)
                program.main = e2e.wait_until(lambda: program.main_window(mapped=True), interval=0.01,
                                              what="the main window")
            return self.first_sample_after(program, SYMBOLS[n % len(SYMBOLS)])
        finally:
            program.kill()

    def later_sounds(self, rounds):
        program = e2e.Program(self.session).start()
        try:
            program.hover_symbol(SYMBOLS[0])  # the first sound is behind it
            from_silence, switched = [], []
            for n in range(rounds):
                program.hover_empty()
                e2e.wait_until(lambda: program.card() is None, what="the card to hide")
                self.recorder.quiet()
                from_silence.append(self.first_sample_after(program, SYMBOLS[(n + 1) % len(SYMBOLS)]))
            for n in range(rounds):
                # Two symbols of the top row: the first one's card, below the row, covers neither.
                first, second = 1 + n % 8, 1 + (n + 3) % 8
                program.hover_empty()
                e2e.wait_until(lambda: program.card() is None, what="the card to hide")
                self.recorder.quiet()
                mark = self.recorder.mark()
                program.hover_symbol(first)
                e2e.wait_until(lambda: self.recorder.first_sound(mark), what="clip %d" % first)
                time.sleep(0.15)  # well inside the first clip
                switched.append(self.clip_start_after(program, second))
            return from_silence, switched
        finally:
            program.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--starts", type=int, default=12)
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--sound-server", choices=["pulseaudio", "pipewire", "both"], default="pulseaudio")
    parser.add_argument("--load", type=int, default=0, help="stress-ng CPU workers beside a second measurement")
    figures.run(report, parser)


def measure(args, sound_server):
    """Every figure once: {name: values}, and the load during the first sounds and the later ones."""
    bench = Bench(sound_server)
    try:
        load = figures.Load()
        later, at_once = [], []
        for n in range(args.starts):
            later.append(bench.first_sound(n, 0.5))
            at_once.append(bench.first_sound(n, None))
        load_first = str(load)
        load = figures.Load()
        from_silence, switched = bench.later_sounds(args.rounds)
        load_later = str(load)
    finally:
        bench.close()
    return {"later": later, "at once": at_once, "from silence": from_silence, "switched": switched,
            "load first": load_first, "load later": load_later}


def report(args):
    servers = ["pulseaudio", "pipewire"] if args.sound_server == "both" else [args.sound_server]
    for server in servers:
        quiet = measure(args, server)
        loaded, load_text = None, None
        if args.load:
            with figures.cpu_load(args.load) as load_text:
                loaded = measure(args, server)

        def cell(name, with_load=None):
            text = figures.spread(quiet[name])
            if with_load:
                text += "; " + quiet[with_load]
            if loaded is None:
                return text
            text_loaded = figures.spread(loaded[name]) + ("; " + loaded[with_load] if with_load else "")
            return figures.beside_load(text, text_loaded, load_text)
        where = "" if server == "pulseaudio" else ", under %s" % SERVERS[server]
        figures.row("pointer to first audio sample, first sound after start (the pointer arrives 0.5 s after the "
                    "chart shows)%s" % where, "at most 12 ms", cell("later", "load first"))
        figures.row("the same, the pointer there as soon as the window is mapped%s" % where, "—", cell("at once"))
        figures.row("the same, a new symbol later (from silence)%s" % where, "at most 12 ms",
                    cell("from silence", "load later"))
        figures.row("the same, a new symbol while another clip sounds%s" % where, "—", cell("switched"))


if __name__ == "__main__":
    main()
