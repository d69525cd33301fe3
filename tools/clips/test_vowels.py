"""Tests of the vowel measurement and of its verdicts.

    /usr/bin/python3 -m tools.clips.test_vowels

Vowels are synthesised here with known formants (a pulse train through a cascade of
resonators, the classic formant synthesiser), written as clips and measured back: the
measurement must find each British vowel where it is, and the verdict must refuse a clip that
carries another vowel's formants, a diphthong that does not glide to its target, and long
vowels that are not long enough.
"""

import io
import os
import shutil
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

import numpy as np

from . import clipdsp as d
from . import make_clips
from . import vowels

RATE = 11025


def synth(start, end=None, seconds=0.6, f0=110.0, rate=RATE):
    """A vowel whose F1 and F2 go from `start` to `end` (Hz pairs) in a straight line, with
    F3 2500 Hz and F4 3500 Hz, on a falling pitch (121 to 99 Hz), faded in and out, at the
    clips' loudness."""
    end = end or start
    n = int(seconds * rate)
    pitch = np.linspace(f0 * 1.1, f0 * 0.9, n)
    phase = np.cumsum(pitch / rate)
    source = np.zeros(n)
    source[1:][np.floor(phase[1:]) > np.floor(phase[:-1])] = 1.0
    # The glottal pulses' spectrum falls by about 6 dB an octave (radiation included).
    tilted, acc = [0.0] * n, 0.0
    for i in range(n):
        acc = source[i] + 0.9 * acc
        tilted[i] = acc
    source = np.array(tilted)
    k = np.linspace(0.0, 1.0, n)
    tracks = [(start[0] + k * (end[0] - start[0]), 80.0), (start[1] + k * (end[1] - start[1]), 100.0),
              (np.full(n, 2500.0), 150.0), (np.full(n, 3500.0), 200.0)]
    y = source
    for freq, bw in tracks:
        r = np.exp(-np.pi * bw / rate)
        a1 = list(-2.0 * r * np.cos(2.0 * np.pi * freq / rate))
        a2 = r * r
        out = [0.0] * n
        y1 = y2 = 0.0
        for i in range(n):
            o = y[i] - a1[i] * y1 - a2 * y2
            out[i] = o
            y2, y1 = y1, o
        y = np.array(out)
    y = d.fade(y - y.mean(), 10.0, 60.0, rate)
    return d.normalise(y, rate)


def clip_bytes(x, rate=RATE):
    return d.wav_bytes(d.quantise(x, 8), rate, 8)


def measured(index, start, end=None, seconds=0.6):
    """Figures of a synthetic vowel, written as an 8-bit clip and read back."""
    folder = tempfile.mkdtemp()
    try:
        path = os.path.join(folder, "%02d.wav" % index)
        with open(path, "wb") as f:
            f.write(clip_bytes(synth(start, end, seconds)))
        x, rate = vowels.read_clip(path)
        return vowels.measure(x, rate, index)
    finally:
        shutil.rmtree(folder)


INDEX_OF = {v: i for i, v in vowels.MONOPHTHONGS.items()}


class MeasurementFindsKnownFormants(unittest.TestCase):
    def test_each_british_vowel_is_measured_as_itself(self):
        for vowel, (f1, f2) in vowels.REFERENCE.items():
            got = measured(INDEX_OF[vowel], (f1, f2))["f1f2"]
            self.assertLess(abs(got[0] - f1) / f1, 0.12, (vowel, got))
            self.assertLess(abs(got[1] - f2) / f2, 0.06, (vowel, got))
            self.assertEqual(vowels.nearest(got)[0], vowel, (vowel, got))

    def test_length_is_the_sounding_part(self):
        for seconds in (0.32, 0.76):
            ms = measured(29, vowels.REFERENCE["iː"], seconds=seconds)["ms"]
            self.assertLess(abs(ms - seconds * 1000.0), 40.0, (seconds, ms))

    def test_bark_scale(self):
        # Traunmüller's formula: 1000 Hz lies at about 8.5 Bark, 2000 Hz at about 13.1.
        self.assertAlmostEqual(vowels.bark(1000.0), 8.527, places=2)
        self.assertAlmostEqual(vowels.bark(2000.0), 13.01, places=1)


class DriftingVowelsAreRefused(unittest.TestCase):
    def test_a_monophthong_with_another_vowels_formants(self):
        cases = [
            # (clip, vowel whose formants it is given)
            (35, "ɪ"),     # bed said as bid
            (39, "ɑː"),    # the short o as the vowel of "hard"
            (33, "ʊ"),     # a back, unfronted u
            (29, "e"),
        ]
        for index, other in cases:
            figures = {index: measured(index, vowels.REFERENCE[other])}
            problems = vowels.judge(figures)
            self.assertEqual(len(problems), 1, (index, problems))
            self.assertIn("%02d.wav" % index, problems[0])
            self.assertIn("nearest to [%s]" % other, problems[0])
            self.assertRegex(problems[0], r"F1 +\d+ F2 +\d+")

    def test_diphthongs_must_reach_their_targets(self):
        ref = vowels.REFERENCE
        cases = [
            # (clip, start, end, word expected in the problem or None when it is right)
            (41, ref["e"], ref["ɪ"], None),
            (44, ref["ə"], ref["ʊ"], None),
            (46, ref["ɪ"], ref["ə"], None),
            (41, ref["e"], ref["e"], "ends at"),           # no glide at all
            (46, ref["ə"], ref["ɪ"], "starts at"),         # the wrong way round
            (45, ref["ʌ"], ref["ɑː"], "ends at"),          # stops half way
        ]
        for index, start, end, word in cases:
            problems = vowels.judge({index: measured(index, start, end, 0.7)})
            if word is None:
                self.assertEqual(problems, [], index)
            else:
                self.assertTrue(any(word in p and "%02d.wav" % index in p for p in problems),
                                (index, problems))

    def test_long_vowels_must_be_long(self):
        for long_s, short_s, fails in ((0.76, 0.32, False), (0.5, 0.32, True)):
            figures = {29: measured(29, vowels.REFERENCE["iː"], seconds=long_s),
                       34: measured(34, vowels.REFERENCE["ɪ"], seconds=short_s)}
            problems = vowels.judge(figures)
            self.assertEqual(any("1.8 times" in p for p in problems), fails, problems)


class CommandLine(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        for index, vowel in ((35, "ɪ"), (36, "æ")):      # 35 carries the wrong vowel
            with open(os.path.join(self.folder, "%02d.wav" % index), "wb") as f:
                f.write(clip_bytes(synth(vowels.REFERENCE[vowel], seconds=0.32)))

    def tearDown(self):
        shutil.rmtree(self.folder)

    def run_main(self, *args):
        out, err = io.StringIO(), io.StringIO()
        with redirect_stdout(out), redirect_stderr(err):
            status = vowels.main([self.folder] + list(args))
        return status, out.getvalue(), err.getvalue()

    def test_a_drift_fails_and_names_the_clip(self):
        status, out, err = self.run_main()
        self.assertEqual(status, 1)
        self.assertIn("35.wav [e]", err)
        self.assertNotIn("36.wav", err)
        self.assertIn("36 [æ]", out)                   # the table shows every clip

    def test_report_only_tells_but_passes(self):
        status, out, _ = self.run_main("--report-only")
        self.assertEqual(status, 0)
        self.assertIn("note: 35.wav", out)

    def test_recordings_are_reported_not_refused(self):
        # A recorded "e" that is really [ɪ]: make_clips takes it, says so and succeeds.
        recordings, out_dir = tempfile.mkdtemp(), tempfile.mkdtemp()
        try:
            with open(os.path.join(recordings, "35.wav"), "wb") as f:
                f.write(clip_bytes(synth(vowels.REFERENCE["ɪ"], seconds=0.5)))
            out = io.StringIO()
            with redirect_stdout(out):
                make_clips.main(["--recordings", recordings, "--out", out_dir, "--only", "35"])
            self.assertIn("note: 35.wav [e]", out.getvalue())
        finally:
            shutil.rmtree(recordings)
            shutil.rmtree(out_dir)


if __name__ == "__main__":
    unittest.main()
