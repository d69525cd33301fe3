"""Tests of what both end-to-end suites judge with: a fault here would pass a wrong frame or a
misread clip in both suites at once, or hide a failed test.

    /usr/bin/python3 -m unittest tests.e2e.common.test_harness      (from the repository's root)
"""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest
import wave

import numpy as np

from . import frames, sound
from .chart import RED, ROOT, YELLOW, Box, Spot, chart_picture
from .frames import Pen

CELL = Spot(116, 157, 37, 33)  # symbol 1


def drawn_like(program, rectangle, colour, on=None):
    """The chart with an outline drawn as the program's toolkit draws it, written out line by
    line from how each toolkit draws (not from the judge's own geometry): a 5-pixel pen centred on
    each line; GDI draws Rectangle(l, t, r, b) with its lines at l, t, r - 1 and b - 1 and round
    joins, which leave the outermost pixel of each corner as it was (as Wine shows it); Qt's
    drawRect(l + 0.5, t + 0.5, r - l, b - t) with mitred joins has its lines at l, t, r and b."""
    pixels = chart_picture().copy() if on is None else on
    before = pixels.copy()
    left, top = rectangle.left, rectangle.top
    right, bottom = (rectangle.right - 1, rectangle.bottom - 1) if program == "gdi" else (rectangle.right,
                                                                                      rectangle.bottom)
    for x in (left, right):
        pixels[top - 2:bottom + 3, x - 2:x + 3] = colour
    for y in (top, bottom):
        pixels[y - 2:y + 3, left - 2:right + 3] = colour
    if program == "gdi":
        for x in (left - 2, right + 2):
            for y in (top - 2, bottom + 2):
                pixels[y, x] = before[y, x]
    return pixels


PENS = {"gdi": frames.GDI_PEN, "qt": frames.QT_PEN}


class FrameJudgeTest(unittest.TestCase):
    def test_a_frame_is_judged_right_only_as_its_own_toolkit_draws_it(self):
        for program, pen in PENS.items():
            panel = drawn_like(program, CELL, RED)
            with self.subTest(program=program):
                self.assertIsNone(frames.frame_problem(panel, CELL, pen))
                self.assertIsNone(frames.frame_problem(panel, CELL, pen, alone=True))
                other = PENS["qt" if program == "gdi" else "gdi"]
                self.assertIsNotNone(frames.frame_problem(panel, CELL, other), "judged as the other toolkit draws")
        # GDI's round corners may also come out square; the pixel beside a corner may not be missing.
        self.assertIsNone(frames.frame_problem(drawn_like("qt", CELL, RED), CELL, Pen(2, round_corners=True)))
        panel = drawn_like("gdi", CELL, RED)
        panel[CELL.top - 2, CELL.left - 1] = (1, 2, 3)
        self.assertIn("1 of the", frames.frame_problem(panel, CELL, frames.GDI_PEN))

    def test_what_is_wrong_with_a_frame_is_found(self):
        def with_pixel(x, y, colour):
            panel = drawn_like("qt", CELL, RED)
            panel[y, x] = colour
            return panel
        spot_elsewhere = Spot(412, 423, 37, 37)
        cases = [  # (what, the panel, the judge's arguments, the words of the problem)
            ("a pixel of the frame missing", with_pixel(CELL.right + 2, CELL.bottom, (1, 2, 3)), {},
             "1 of the"),
            ("a frame in another colour", drawn_like("qt", CELL, YELLOW), {}, "are another colour"),
            ("no frame at all", chart_picture(), {}, "are another colour"),
            ("the frame on another cell", drawn_like("qt", spot_elsewhere, RED), {}, "are another colour"),
            ("an old frame left on another cell", drawn_like("qt", spot_elsewhere, RED, drawn_like("qt", CELL, RED)),
             {}, "red pixels beyond the frame"),
            ("one red pixel elsewhere", with_pixel(480, 60, RED), {}, "red pixels beyond the frame"),
            ("something else drawn, judged alone", with_pixel(480, 60, YELLOW), {"alone": True}, "differ from the chart"),
            ("a panel of another size", drawn_like("qt", CELL, RED)[:-1], {}, "the panel shows 530 x 458"),
        ]
        for what, panel, options, words in cases:
            with self.subTest(what):
                self.assertIn(words, frames.frame_problem(panel, CELL, frames.QT_PEN, **options) or "")

    def test_covered_pixels_count_for_nothing(self):
        panel = drawn_like("qt", CELL, RED)
        card = Box.of_area(CELL.left + 20, CELL.top + 20, 309, 314)
        panel[card.top:card.bottom + 1, card.left:card.right + 1] = RED  # a card over the frame's corner
        self.assertIsNotNone(frames.frame_problem(panel, CELL, frames.QT_PEN, alone=True))
        self.assertIsNone(frames.frame_problem(panel, CELL, frames.QT_PEN, covered=[card], alone=True))

    def test_the_plain_chart_and_what_is_drawn_on_it(self):
        self.assertIsNone(frames.chart_problem(chart_picture()))
        panel = drawn_like("gdi", CELL, YELLOW)
        self.assertIn("pixels differ from the chart picture", frames.chart_problem(panel))
        self.assertEqual(frames.drawn_box(panel, YELLOW), Box(CELL.left - 2, CELL.top - 2, CELL.right + 1,
                                                              CELL.bottom + 1))
        self.assertIsNone(frames.drawn_box(panel, RED))

    def test_on_a_scaled_screen_a_frame_is_what_turned_red(self):
        # At 100 % the scaled outline is Qt's; a red that was there before is no frame.
        self.assertEqual(frames.scaled_outline_box(CELL, 96), frames.outline_box(CELL, frames.QT_PEN))
        before = chart_picture().copy()
        before[10:20, 10:20] = RED
        self.assertIsNone(frames.turned_box(before, before))
        panel = drawn_like("qt", CELL, RED, on=before.copy())
        self.assertEqual(frames.turned_box(panel, before), frames.scaled_outline_box(CELL, 96))
        # A pen smoothed at the scale is still found: a pixel near the pure red counts.
        panel = before.copy()
        panel[300, 100] = (230, 20, 10)
        self.assertEqual(frames.turned_box(panel, before), Box(100, 300, 100, 300))

    def test_the_press_animation_as_each_toolkit_draws_its_steps(self):
        for program, pen in PENS.items():
            steps = []
            for rectangle in frames.animation_rectangles(CELL):
                box = frames.drawn_box(drawn_like(program, rectangle, YELLOW), YELLOW)
                if not steps or steps[-1] != box:
                    steps.append(box)
            with self.subTest(program=program):
                self.assertEqual(steps, frames.animation_boxes(CELL, pen))
                self.assertIsNone(frames.judge_press(steps, False, CELL, pen))
                self.assertIn("out of order", frames.judge_press(steps[:3] + steps[4:3:-1] + steps[3:4] + steps[5:],
                                                                 False, CELL, pen))
                self.assertIn("never reached the centre", frames.judge_press(steps[:-1], False, CELL, pen))
                self.assertIsNone(frames.judge_press(steps[:-1], True, CELL, pen), "the read-aloud's red frame")
                self.assertIn("only 2 frame(s)", frames.judge_press([steps[0], steps[-1]], False, CELL, pen))
                beyond = Box(steps[0].left - 1, steps[0].top, steps[0].right, steps[0].bottom)
                self.assertIn("beyond the cell's frame", frames.judge_press([beyond] + steps, False, CELL, pen))


def write_wave(path, rate, width, channels, samples):
    with wave.open(path, "wb") as w:
        w.setframerate(rate)
        w.setsampwidth(width)
        w.setnchannels(channels)
        dtype = np.uint8 if width == 1 else "<i2" if width == 2 else None
        data = np.asarray(samples, dtype=dtype).tobytes() if dtype else bytes(samples)
        w.writeframes(data)


class ClipTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def test_a_clip_is_read_in_the_format_its_header_gives(self):
        cases = [  # (rate, width, channels, samples, the mixer's frames)
            (11025, 1, 1, [0x80, 0xFF, 0x00], [0, 127 * 256, -128 * 256]),
            (22050, 2, 1, [0, 32767, -32768], [0, 32767, -32768]),
            (44100, 2, 2, [-3, 0, 3, 0, 100, 200], [-1, 1, 150]),  # the integer mean, toward zero
            (8000, 1, 2, [0x80, 0x81, 0x7F, 0x80], [128, -128]),
        ]
        for rate, width, channels, samples, frames_ in cases:
            with self.subTest(rate=rate, width=width, channels=channels):
                write_wave(self.path("clip.wav"), rate, width, channels, samples)
                clip, read = sound.read_wave(self.path("clip.wav"))
                self.assertEqual(clip, (rate, width, channels))
                self.assertEqual(read.tolist(), frames_)

    def test_a_format_the_program_does_not_play_is_refused(self):
        for rate, width, channels in ((22050, 3, 1), (22050, 2, 3), (500, 2, 1)):
            with self.subTest(rate=rate, width=width, channels=channels):
                write_wave(self.path("odd.wav"), rate, width, channels, [0] * (width * channels * 4))
                with self.assertRaisesRegex(ValueError, "no format the program plays"):
                    sound.read_wave(self.path("odd.wav"))

    def test_a_clip_is_mixed_to_the_output_rate_as_the_mixer_steps_through_it(self):
        write_wave(self.path("half.wav"), sound.RATE // 2, 2, 1, [0, 1000])
        # Two output frames per source frame, halfway between them; after the last, toward silence.
        self.assertEqual(sound.mixed_wave(self.path("half.wav")).tolist(), [0, 500, 1000, 500])
        write_wave(self.path("same.wav"), sound.RATE, 1, 1, [0x80, 0xC0])
        self.assertEqual(sound.mixed_wave(self.path("same.wav")).tolist(), [0, 64 * 256])

    def test_a_clip_whose_stream_ran_dry_near_its_start_is_found_where_it_starts(self):
        def heard(index, after_ms, silence_ms):
            """Half a second of silence, then the clip as the sound server played it when its stream
            ran dry `after_ms` into it for `silence_ms`, then silence."""
            clip = sound.mixed_clip(index).astype(np.float64)
            cut = int(np.nonzero(np.abs(clip) > 300)[0][0]) + int(after_ms * sound.RATE / 1000)
            silence = np.zeros(int(silence_ms * sound.RATE / 1000))
            return np.concatenate((np.zeros(sound.RATE // 2), clip[:cut], silence, clip[cut:], np.zeros(sound.RATE // 2)))
        # As Wine's sound path gave them on a busy machine: 25 ms, then 27.5 ms of silence, then the
        # rest; 2.5 ms missing 30 ms in; 4 ms missing 5 ms in.
        for index in (6, 12, 29, 41):
            for after_ms, silence_ms in ((0, 0), (25, 27.5), (30, 2.5), (5, 4)):
                with self.subTest(clip=index, after_ms=after_ms, silence_ms=silence_ms):
                    self.assertEqual(sound.clip_starts(heard(index, after_ms, silence_ms), index), [sound.RATE // 2])
            with self.subTest(clip=index, stalled=True):  # a pause that a listener hears stays in
                self.assertNotIn(sound.RATE // 2, sound.clip_starts(heard(index, 10, 100), index))
        self.assertEqual(sound.clip_starts(np.zeros(sound.RATE), 6), [])

    def test_a_clip_that_cuts_another_off_is_found_where_it_starts(self):
        # As Wine played a symbol that cut another off: the first clip stops, a few milliseconds of
        # exact silence, then the second, whose own first samples may be silent too (clip 5 begins
        # with one zero, clip 6 with three).
        for first, second in ((2, 5), (2, 6), (41, 12)):
            for silence_ms in (0, 2.5, 10):
                with self.subTest(first=first, second=second, silence_ms=silence_ms):
                    before = sound.mixed_clip(first).astype(np.float64)[:sound.RATE // 10]
                    silence = np.zeros(int(silence_ms * sound.RATE / 1000))
                    start = sound.RATE // 2 + len(before) + len(silence)
                    recording = np.concatenate((np.zeros(sound.RATE // 2), before, silence,
                                                sound.mixed_clip(second).astype(np.float64), np.zeros(sound.RATE // 2)))
                    self.assertEqual(sound.clip_starts(recording, second), [start])

    def test_a_clip_is_found_in_a_recording_that_begins_just_before_it(self):
        # As when the mark is taken just before the pointer moves onto a symbol: a few milliseconds
        # of silence, then the clip.
        for index in (2, 6, 12):
            clip = sound.mixed_clip(index).astype(np.float64)
            for before_ms in (0, 1, 10, 40, 49, 60):
                before = int(before_ms * sound.RATE / 1000)
                with self.subTest(clip=index, before_ms=before_ms):
                    recording = np.concatenate((np.zeros(before), clip, np.zeros(sound.RATE // 10)))
                    self.assertEqual(sound.clip_starts(recording, index), [before])

    def test_every_committed_clip_is_read_whole(self):
        for index in range(1, 49):
            with wave.open(sound.clip_path(index)) as w:
                seconds = w.getnframes() / w.getframerate()
            self.assertAlmostEqual(len(sound.mixed_clip(index)) / sound.RATE, seconds, delta=1 / 1000,
                                   msg="clip %d" % index)


SUITE = '''
    import unittest
    from tests.e2e.common.case import EndToEndTest

    class Fake(EndToEndTest):
        def keep_evidence(self, stem):
            open(stem + ".png", "w").close()
            return ["screenshot: " + stem + ".png"]

        def test_passes(self):
            pass

        def test_fails(self):
            self.assertEqual(1, 2, "one is not two")

        def test_breaks(self):
            raise RuntimeError("a broken step")

        def test_is_skipped(self):
            raise unittest.SkipTest("not on this machine")
'''


class RunnerTest(unittest.TestCase):
    """The runner on a suite of its own: the counts, the selection, the exit status, the
    evidence of a failure."""

    def run_suite(self, *arguments):
        folder = tempfile.mkdtemp(prefix="fonika-runner-test-")
        os.makedirs(os.path.join(folder, "fakesuite"))
        open(os.path.join(folder, "fakesuite", "__init__.py"), "w").close()
        with open(os.path.join(folder, "fakesuite", "test_fake.py"), "w") as f:
            f.write(textwrap.dedent(SUITE))
        code = ("import sys, fakesuite\nfrom tests.e2e.common import runner\n"
                "args = runner.arguments('fakesuite', '', 1, sys.argv[1]).parse_args(sys.argv[2:])\n"
                "sys.exit(runner.run_suite('fakesuite', args))")
        work = os.path.join(folder, "work")
        result = subprocess.run([sys.executable, "-c", code, work] + list(arguments), cwd=ROOT, text=True,
                                env=dict(os.environ, PYTHONPATH=folder + os.pathsep + ROOT),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        self.addCleanup(subprocess.run, ["rm", "-rf", folder])
        return result.returncode, result.stdout, work

    def test_a_run_reports_every_outcome_and_fails_on_a_failure(self):
        status, output, work = self.run_suite()
        self.assertEqual(status, 1, output)
        self.assertIn("e2e: 1 of 4 tests passed, 1 skipped, 2 failed", output)
        self.assertIn("failed: test_fake.Fake.test_fails", output)
        self.assertIn("failed: test_fake.Fake.test_breaks", output)
        self.assertIn("skipped: test_fake.Fake.test_is_skipped: not on this machine", output)
        self.assertIn("one is not two", output)
        self.assertIn("screenshot: %s\n" % os.path.join(work, "test_fake.Fake.test_fails.png"), output)
        self.assertTrue(os.path.exists(os.path.join(work, "test_fake.Fake.test_breaks.png")))

    def test_a_selection_runs_only_what_it_names(self):
        status, output, _work = self.run_suite("-k", "passes", "-k", "skipped")
        self.assertEqual(status, 0, output)
        self.assertIn("e2e: 1 of 2 tests passed, 1 skipped, 0 failed", output)
        status, output, _work = self.run_suite("-k", "no_such_test")
        self.assertEqual(status, 1, "a run of no test fails: " + output)
        # A module's test named on its own (as the sanitizer runs name theirs) keeps its full name.
        status, output, _work = self.run_suite("test_fake.Fake.test_passes")
        self.assertEqual(status, 0, output)
        self.assertIn("PASS test_fake.Fake.test_passes", output)
        self.assertIn("e2e: 1 of 1 tests passed, 0 skipped, 0 failed", output)


if __name__ == "__main__":
    unittest.main()
