"""Tests of the clip checker and of the generator's recordings path.

    /usr/bin/python3 -m tools.clips.test_clips

The checker is fed good clips and clips broken in one way each; every broken one must be
rejected with a message naming the fault. The recordings path is fed real-looking WAVs in
formats the chart does not use and must turn out clips the checker accepts. The generator's
resampler, its independence from the environment, and the consonant recipes that teach by
what they leave out (the schwa after b, the dark l) are checked by measurement.
"""

import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

import numpy as np

from . import check_clips
from . import clipdsp as d
from . import make_clips
from . import vowels
from . import fricatives
from .clip_format import FORMAT_A, byte_rate, clip_format

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def tone_clip(index, seconds=0.6, level_db=-18.0, lead_ms=0.0, fade_out=True, peak=None,
              fmt=None):
    """A vowel-like test clip in the format of `index` (or `fmt`): a 150 Hz harmonic tone with
    fades."""
    rate, bits = fmt or clip_format(index)
    t = np.arange(int(seconds * rate)) / rate
    x = sum(np.sin(2 * np.pi * 150 * k * t) / k for k in range(1, 6))
    x = d.fade(x, 5.0, 40.0 if fade_out else 0.0, rate)
    x *= 10 ** ((level_db - d.gated_rms_db(x, rate)) / 20.0)
    if peak is not None:
        x *= peak / np.max(np.abs(x))
    x = np.concatenate([np.zeros(int(lead_ms * rate / 1000)), x])[:int(seconds * rate)]
    return d.wav_bytes(d.quantise(x, bits), rate, bits)


def with_chunk_after(raw, offset, chunk):
    """Insert a chunk at `offset` and fix the RIFF size."""
    out = raw[:offset] + chunk + raw[offset:]
    return out[:4] + struct.pack("<I", len(out) - 8) + out[8:]


def patch(raw, offset, fmt, value):
    return raw[:offset] + struct.pack(fmt, value) + raw[offset + struct.calcsize(fmt):]


def odd_clip(pad, fmt=None):
    """Index-1 clip whose data chunk has an odd length, with the given pad byte (or none)."""
    good = tone_clip(1, fmt=fmt)
    size = struct.unpack_from("<I", good, 40)[0]
    data = good[44:44 + size]
    if size % 2 == 0:
        data = data[:-1]
    body = good[:40] + struct.pack("<I", len(data)) + data + pad
    return body[:4] + struct.pack("<I", len(body) - 8) + body[8:]


class CheckerRejectsBrokenClips(unittest.TestCase):
    def test_good_clips_pass(self):
        for index in (1, 2, 10, 29, 48):
            self.assertEqual(check_clips.check_bytes(tone_clip(index), index), [], index)

    def test_each_fault_is_reported(self):
        a, b = tone_clip(1, fmt=FORMAT_A), tone_clip(2)
        list_chunk = b"LIST" + struct.pack("<I", 4) + b"INFO"
        fact_chunk = b"fact" + struct.pack("<I", 4) + b"\x00\x00\x00\x00"
        fmt18 = b[:16] + struct.pack("<I", 18) + b[20:36] + b"\x00\x00" + b[36:]
        fmt18 = fmt18[:4] + struct.pack("<I", len(fmt18) - 8) + fmt18[8:]
        cases = [
            # (what, file bytes, index, word expected in the message)
            # Every clip is 22050 Hz 16-bit: the 11025 Hz 8-bit format the program also plays
            # is refused, at any index.
            ("format A", a, 1, "sample rate"),
            ("format A", a, 2, "bits per sample"),
            ("18-byte fmt chunk", fmt18, 2, "fmt chunk is 18"),
            ("float format tag", patch(b, 20, "<H", 3), 2, "format tag"),
            ("stereo", patch(b, 22, "<H", 2), 2, "channels"),
            ("wrong byte rate", patch(b, 28, "<I", 22050), 2, "byte rate"),
            ("wrong block align", patch(b, 32, "<H", 1), 2, "block align"),
            ("LIST chunk after data", with_chunk_after(b, len(b), list_chunk), 2, "other content"),
            ("fact chunk before data", with_chunk_after(b, 36, fact_chunk), 2, "not 'data'"),
            ("RIFF size off by one", patch(b, 4, "<I", len(b) - 7), 2, "RIFF size"),
            ("RIFX header", b"RIFX" + b[4:], 2, "RIFF"),
            ("odd data without pad byte", odd_clip(b""), 1, "file ends 1 byte"),
            ("odd data with a non-zero pad", odd_clip(b"\x7f"), 1, "pad byte"),
            ("half a sample at the end", odd_clip(b"\x00"), 1, "whole number of 2-byte"),
            ("too short", tone_clip(1, seconds=0.3), 1, "lasts"),
            ("too long", tone_clip(2, seconds=2.4), 2, "lasts"),
            ("silent", tone_clip(1, level_db=-70.0), 1, "silent"),
            ("too quiet", tone_clip(1, level_db=-26.0), 1, "loudness"),
            ("clipped", tone_clip(1, peak=1.2), 1, "clipped"),
            ("peak over -1 dBFS", tone_clip(2, peak=0.95), 2, "peak"),
            ("leading silence", tone_clip(1, lead_ms=120.0), 1, "silence before"),
            ("abrupt end", tone_clip(29, fade_out=False), 29, "click"),
            ("truncated header", b[:30], 1, "shorter than a WAV header"),
        ]
        for what, raw, index, word in cases:
            problems = check_clips.check_bytes(raw, index)
            self.assertTrue(any(word in p for p in problems),
                            "%s: expected a problem mentioning %r, got %r" % (what, word, problems))

    def test_folder_level_faults(self):
        folder = tempfile.mkdtemp()
        try:
            for index in range(1, 49):
                with open(os.path.join(folder, "%02d.wav" % index), "wb") as f:
                    f.write(tone_clip(index))
            self.assertEqual(check_clips.check_folder(folder), [])
            os.remove(os.path.join(folder, "17.wav"))
            with open(os.path.join(folder, "49.wav"), "wb") as f:
                f.write(tone_clip(1))
            problems = check_clips.check_folder(folder)
            self.assertIn("17.wav: missing", problems)
            self.assertIn("49.wav: unexpected file in the clip folder", problems)
            self.assertEqual(check_clips.main([folder]), 1)
        finally:
            shutil.rmtree(folder)


class RecordingsPath(unittest.TestCase):
    """Real recordings in any format come out as clips in the chart's formats."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def sox_make(self, name, args, synth):
        path = os.path.join(self.folder, name)
        subprocess.run(["sox", "-V1", "-n"] + args + [path, "synth"] + synth, check=True)
        return path

    def test_odd_formats_become_chart_clips(self):
        # 44.1 kHz stereo 24-bit with silence around a 0.7 s vowel-like sound, for a format B
        # index; 8 kHz mono 8-bit u-law, quiet, for a format A index; 48 kHz 32-bit float.
        self.sox_make("02.wav", ["-r", "44100", "-c", "2", "-b", "24"],
                      ["1.2", "sawtooth", "140", "vol", "0.3", "pad", "0.3", "0.2"])
        self.sox_make("31.wav", ["-r", "8000", "-c", "1", "-e", "u-law"],
                      ["0.8", "square", "120", "vol", "0.05"])
        self.sox_make("44.wav", ["-r", "48000", "-c", "1", "-e", "floating-point", "-b", "32"],
                      ["3.0", "sine", "200", "vol", "0.5"])
        for index in (2, 31, 44):
            raw, source = make_clips.build(index, self.folder)
            self.assertEqual(source, "recording")
            self.assertEqual(check_clips.check_bytes(raw, index), [], index)
        raw, _ = make_clips.build(2, self.folder)
        seconds = struct.unpack_from("<I", raw, 40)[0] / float(byte_rate(2))
        self.assertLess(abs(seconds - 1.2), 0.1, "silence around the sound must be trimmed")
        raw, _ = make_clips.build(44, self.folder)
        seconds = struct.unpack_from("<I", raw, 40)[0] / float(byte_rate(44))
        self.assertLessEqual(seconds, make_clips.MAX_CLIP_MS / 1000.0)

    def test_missing_recording_falls_back(self):
        self.sox_make("05.wav", ["-r", "16000"], ["0.5", "sine", "300"])
        raw, source = make_clips.build(6, self.folder)
        self.assertEqual(source, "synthetic")
        self.assertEqual(raw, make_clips.build(6)[0])

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_a_header_that_cannot_be_a_recording_is_refused_before_decoding(self):
        # A second of 16-bit samples behind headers that lie. Believed, the 8 Hz one would
        # have the rate conversion make 2756 samples of every one (gigabytes for a real
        # recording), the long ones would be decoded whole.
        samples = (np.sin(np.arange(44100) * 0.1) * 8000).astype("<i2").tobytes()

        def header(rate=44100, channels=1, size=len(samples), riff=b"RIFF", fmt_size=16):
            fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * 2, channels * 2, 16)
            body = (b"WAVE" + b"fmt " + struct.pack("<I", fmt_size) + fmt[:fmt_size]
                    + b"data" + struct.pack("<I", size) + samples)
            return riff + struct.pack("<I", len(body)) + body
        cases = [
            # (what, file, words expected in the message)
            ("a rate of 8 Hz", header(rate=8), ["8 Hz"]),
            ("a rate off by one", header(rate=44101), ["44101 Hz"]),
            ("no channels", header(channels=0), ["0 channels"]),
            ("40 channels", header(channels=40), ["40 channels"]),
            ("thirteen hours long", header(size=0xFFFFFF00), ["lasts 48695.8 s"]),
            ("thirty minutes long", header(size=30 * 60 * 44100 * 2), ["lasts 1800.0 s"]),
            ("not a RIFF file", header(riff=b"RIFX"), ["not a RIFF/WAVE file"]),
            ("a broken fmt chunk", header(fmt_size=12), ["fmt chunk is 12 bytes"]),
            ("cut inside its header", header()[:30], ["header ends early"]),
        ]
        decoded = []
        saved = d.sox_decode
        d.sox_decode = lambda *args: decoded.append(args) or saved(*args)
        try:
            for what, data, words in cases:
                with self.subTest(what):
                    path = self.write("05.wav", data)
                    with self.assertRaises(make_clips.RecordingError) as caught:
                        make_clips.build(5, self.folder)
                    for word in [path] + words:
                        self.assertIn(word, str(caught.exception))
            self.assertEqual(decoded, [], "a refused recording was decoded")
            # The same second with a true header is a recording.
            self.write("05.wav", header())
            self.assertEqual(make_clips.build(5, self.folder)[1], "recording")
        finally:
            d.sox_decode = saved

    def test_a_recording_is_cut_before_its_rate_is_converted(self):
        # 15 s at 48 kHz with a 0.8 s sound in it: only the cut (the sound and a little
        # silence) goes through the rate conversion, not the quarter of an hour's worth of
        # samples a long file would give.
        self.sox_make("07.wav", ["-r", "48000", "-c", "2"],
                      ["0.8", "sawtooth", "130", "vol", "0.3", "pad", "6", "8.2"])
        converted = []
        saved = d.resample
        d.resample = lambda x, a, b, *rest: converted.append((len(x), a)) or saved(x, a, b, *rest)
        try:
            raw, source = make_clips.build(7, self.folder)
        finally:
            d.resample = saved
        self.assertEqual(source, "recording")
        self.assertEqual(check_clips.check_bytes(raw, 7), [])
        from_file = [n for n, rate in converted if rate == 48000]
        self.assertEqual(len(from_file), 1, converted)
        self.assertLess(from_file[0], 1.0 * 48000)

    def test_what_is_not_a_file_is_named_not_replaced(self):
        # A FIFO, a folder, a device or a link to nothing where a clip should be is an error
        # that names it; a plain open of the FIFO would wait for a writer for ever, so the
        # generator runs as a program here, with a time limit.
        os.mkfifo(os.path.join(self.folder, "04.wav"))
        os.mkdir(os.path.join(self.folder, "06.wav"))
        os.symlink("/dev/null", os.path.join(self.folder, "07.wav"))
        os.symlink(os.path.join(self.folder, "gone.wav"), os.path.join(self.folder, "08.wav"))
        out = os.path.join(self.folder, "out")
        for index, words in ((4, "is a FIFO"), (6, "is a folder"), (7, "is a device"),
                             (8, "is a link to nothing")):
            with self.subTest(index=index):
                run = subprocess.run([sys.executable, "-m", "tools.clips.make_clips",
                                      "--recordings", self.folder, "--out", out,
                                      "--only", str(index)],
                                     cwd=REPO_ROOT, capture_output=True, timeout=120)
                message = run.stderr.decode("utf-8", "replace")
                self.assertNotEqual(run.returncode, 0, message)
                self.assertIn("%02d.wav %s" % (index, words), message)
                self.assertFalse(os.path.exists(os.path.join(out, "%02d.wav" % index)))


def tone(freq, rate, seconds=0.5, level=0.5):
    return level * np.sin(2 * np.pi * freq * np.arange(int(seconds * rate)) / rate)


def rms_db(x):
    return 10.0 * np.log10(np.mean(x * x) + 1e-30)


class Resampler(unittest.TestCase):
    """The generator's own rate conversion: pass band kept, images and aliases removed."""

    def test_tones(self):
        cases = [
            # (from Hz, to Hz, tone Hz, kept: True, or at least this many dB down)
            (22050, 11025, 1000.0, True),
            (22050, 11025, 4800.0, True),     # near the top of the band a clip keeps
            (22050, 11025, 7000.0, 70.0),     # would fold back to 4025 Hz
            (44100, 22050, 15000.0, 70.0),
            (8000, 22050, 1000.0, True),
            (48000, 22050, 440.0, True),
            (16000, 11025, 6500.0, 70.0),
        ]
        for rate_in, rate_out, freq, want in cases:
            x = tone(freq, rate_in)
            y = d.resample(x, rate_in, rate_out)
            self.assertEqual(len(y), -(-len(x) * rate_out // rate_in), (rate_in, rate_out))
            middle = y[len(y) // 4:3 * len(y) // 4]
            change = rms_db(middle) - rms_db(x)
            if want is True:
                self.assertLess(abs(change), 0.3, (rate_in, rate_out, freq, change))
                # and it is still the same tone: compare with one made at the new rate
                ref = tone(freq, rate_out)[:len(y)][len(y) // 4:3 * len(y) // 4]
                self.assertLess(rms_db(middle - ref) - rms_db(ref), -40.0, (rate_in, freq))
            else:
                self.assertLess(change, -want, (rate_in, rate_out, freq, change))

    def test_same_rate_and_silence(self):
        x = tone(300.0, 11025)
        self.assertTrue(np.array_equal(d.resample(x, 11025, 11025), x))
        self.assertFalse(np.any(d.resample(np.zeros(1000), 22050, 11025)))


class SameClipsWhateverTheMachine(unittest.TestCase):
    """The clips depend on the installed espeak-ng and numpy only, not on the environment."""

    def build(self, extra_env, indices):
        out = tempfile.mkdtemp()
        try:
            env = {"PATH": "/usr/bin:/bin"}
            env.update(extra_env)
            cmd = [sys.executable, "-m", "tools.clips.make_clips", "--out", out]
            for i in indices:
                cmd += ["--only", str(i)]
            subprocess.run(cmd, check=True, env=env, cwd=REPO_ROOT, capture_output=True)
            clips = {}
            for i in indices:
                with open(os.path.join(out, "%02d.wav" % i), "rb") as f:
                    clips[i] = f.read()
            return clips
        finally:
            shutil.rmtree(out)

    def test_environment_does_not_reach_the_clips(self):
        # Clips that use every recipe with noise or pitch marks in it: p (its aspiration
        # once came from espeak-ng's whisper, which changed with the environment), h, s, z,
        # l, u: and the diphthong ai.
        indices = (1, 8, 6, 17, 28, 33, 42)
        empty = tempfile.mkdtemp()
        try:
            plain = self.build({"HOME": "/nonexistent"}, indices)
            other = self.build({"HOME": empty, "LANG": "zh_CN.UTF-8", "LC_ALL": "zh_CN.UTF-8",
                                "ESPEAK_DATA_PATH": empty, "SOX_OPTS": "--guard",
                                "PAD": "x" * 333}, indices)
        finally:
            shutil.rmtree(empty)
        for i in indices:
            self.assertEqual(plain[i], other[i], "clip %02d differs" % i)


class FricativeHiss(unittest.TestCase):
    """The hiss check refuses a fricative that lost its band above 5.5 kHz, and s or z whose
    hiss does not lie above that of ʃ or ʒ."""

    @staticmethod
    def hiss(band, rate=d.RATE, seed=1):
        """0.6 s of seeded noise through a filter given as (Hz, dB) points, with fades."""
        x = np.random.default_rng(seed).standard_normal(int(0.6 * rate))
        x = d.fade(d.spectral_filter(x, band, rate), 20.0, 60.0, rate) * 0.1
        return x, rate

    def test_lost_band_and_wrong_place(self):
        high = [(0, -40), (2500, -20), (5000, 0), (9000, 0), (11025, -10)]    # like s
        low = [(0, -40), (1500, -10), (2500, 0), (5000, 0), (7000, -8), (11025, -20)]  # like ʃ
        dull = [(0, -40), (2000, 0), (5000, 0), (5400, -90), (11025, -90)]  # nothing above 5.4 kHz
        x, _ = self.hiss(high)
        index = {"f": 4, "s": 6, "sh": 7, "z": 17, "zh": 18}
        cases = [
            # (what, {index: (samples, rate)}, words expected in the problems, or none)
            ("s above ʃ", dict(s=self.hiss(high), sh=self.hiss(low)), []),
            ("s stored at 11025 Hz", dict(s=(d.resample(x, d.RATE, 11025), 11025),
                                          sh=self.hiss(low)), ["06.wav [s]: 0.0 %"]),
            ("f cut at 5.4 kHz", dict(f=self.hiss(dull)), ["04.wav [f]", "above 5.5 kHz"]),
            ("s and ʃ swapped", dict(s=self.hiss(low), sh=self.hiss(high)),
             ["06.wav [s]: its hiss", "07.wav [ʃ]"]),
            ("z level with ʒ", dict(z=self.hiss(low, seed=2), zh=self.hiss(low, seed=3)),
             ["17.wav [z]: its hiss"]),
        ]
        for what, clips, words in cases:
            with self.subTest(what):
                problems = fricatives.judge(
                    {index[k]: fricatives.measure(*v) for k, v in clips.items()})
                if not words:
                    self.assertEqual(problems, [])
                for word in words:
                    self.assertTrue(any(word in p for p in problems), (word, problems))

    def test_command_line_judges_or_reports(self):
        folder = tempfile.mkdtemp()
        try:
            # s given the hiss of ʃ and ʃ that of s.
            for index, band in ((6, [(0, -40), (1500, -10), (2500, 0), (5000, 0), (7000, -8),
                                     (11025, -20)]), (7, [(0, -40), (2500, -20), (5000, 0),
                                                          (9000, 0), (11025, -10)])):
                x, rate = self.hiss(band)
                with open(os.path.join(folder, "%02d.wav" % index), "wb") as f:
                    f.write(d.wav_bytes(d.quantise(x, 16), rate, 16))
            with redirect_stdout(io.StringIO()), redirect_stderr(io.StringIO()) as err:
                self.assertEqual(fricatives.main([folder]), 1)
            self.assertIn("06.wav [s]", err.getvalue())
            with redirect_stdout(io.StringIO()) as out:
                self.assertEqual(fricatives.main([folder, "--report-only"]), 0)
            self.assertIn("note: 06.wav [s]", out.getvalue())
        finally:
            shutil.rmtree(folder)


class ConsonantRecipes(unittest.TestCase):
    def test_voiced_stops_end_in_a_short_weak_schwa(self):
        # b d g dʒ dr must not turn into the syllable "bə": within 10 dB of its loudest part
        # the clip lasts little more than the release and a short schwa.
        for index in (12, 13, 14, 20, 22):
            raw, _ = make_clips.build(index)
            x, rate = vowels.read_clip_bytes(raw)
            self.assertLess(vowels.sounding_ms(x, rate, 10.0), 120.0, index)
            self.assertLess(vowels.sounding_ms(x, rate, 20.0), 140.0, index)

    def test_l_is_the_clear_l(self):
        # The dark l of "ball" has its second formant near 800 Hz, the clear l of "lip" well
        # above 1 kHz.
        raw, _ = make_clips.build(28)
        x, rate = vowels.read_clip_bytes(raw)
        f2 = np.median([t[2] for t in vowels.formant_track(x, rate)])
        self.assertGreater(f2, 1100.0)

    def test_whisper_keeps_the_vowel_and_loses_the_pitch(self):
        x = d.espeak("'@", make_clips.RP)
        a, b = d.sounding_span(x)
        voiced = x[a + d.ms(60):a + d.ms(200)]
        w = d.whisper(voiced, d.ms(300), seed=3)
        self.assertTrue(np.array_equal(w, d.whisper(voiced, d.ms(300), seed=3)))
        self.assertAlmostEqual(rms_db(w), rms_db(voiced), delta=0.5)
        self.assertLess(np.median([p for _, p, _ in d.periodicity(w)]), 0.4)
        self.assertGreater(np.median([p for _, p, _ in d.periodicity(voiced)]), 0.8)
        f_voiced = vowels.formant_track(voiced, d.RATE)
        f_whisper = vowels.formant_track(w, d.RATE)
        for k in (1, 2):
            self.assertLess(abs(np.median([t[k] for t in f_whisper])
                                - np.median([t[k] for t in f_voiced])), 150.0, k)


if __name__ == "__main__":
    unittest.main()
