"""The sound output and its server: every clip is heard whole, sample for sample, as the mixer made
it (the first one after start, one after another, one cutting another off, a group read aloud),
the sound comes back after the server restarts, a program started before its server plays once the
server runs, and while no server can be reached the program runs on, silent, and says so in one
line on stderr. test_pipewire runs them again under PipeWire."""

import time
import unittest

from .fonika_e2e import CATEGORY, CATEGORY_LISTS, ProgramTest, centre, sound, wait_until

NO_SOUND = "fonika: no sound: cannot reach the sound server"


class ServerRestartTest(ProgramTest):
    session_options = {"tray": False}

    def test_the_sound_comes_back_after_the_server_restarts(self):
        program = self.program()
        recorder = self.recorder()
        program.hover_symbol(6)
        recorder.wait_for_onsets(6)
        program.hover_empty()

        # The server dies. Symbols still frame and show their cards; the reopen fails, once told.
        self.session.stop_pulseaudio()
        for index in (7, 8):
            program.hover_symbol(index)
            wait_until(program.card, what="card %d without a sound server" % index)
            wait_until(lambda: NO_SOUND in program.log(), what="the program to say it has no sound")
            program.hover_empty()
            wait_until(lambda: program.card() is None, what="the card to hide")
        self.assertTrue(program.running())

        self.session.start_pulseaudio()
        recorder = self.recorder()
        program.hover_symbol(9)
        recorder.wait_for_onsets(9)
        program.hover_empty()
        program.hover_symbol(10)
        recorder.wait_for_onsets(10)
        self.assertEqual(program.log().count(NO_SOUND), 1, program.log())


class ServerStartsLaterTest(ProgramTest):
    session_options = {"tray": False, "audio": False}

    def test_a_program_started_before_its_sound_server_plays_once_the_server_runs(self):
        # The program looks for the server where it will be.
        self.session.env["PULSE_SERVER"] = "unix:" + self.session.pulse_socket
        program = self.program()
        wait_until(lambda: NO_SOUND in program.log(), what="the program to say it has no sound")
        self.session.start_pulseaudio()
        recorder = self.recorder()
        program.hover_symbol(12)
        recorder.wait_for_onsets(12)
        self.assertEqual(program.log().count(NO_SOUND), 1, program.log())


class ClipsTest(ProgramTest):
    # The null sink does not rewind, so that its monitor records every sample once, as it was heard.
    session_options = {"tray": False, "exact_sink": True}

    def assert_whole(self, recorder, index, after, what):
        """Waits until clip `index` has started after sample `after` and the recording reaches its
        end (10 s at most); fails unless it is there whole. Returns where it starts."""
        clip = sound.mixed_clip(index)

        def ended():
            samples = recorder.samples()
            whole, why, start = sound.heard_whole(clip, samples, after)
            return (whole, why, start) if start is not None and start + len(clip) <= len(samples) else None
        try:
            whole, why, start = wait_until(ended, timeout=10, what="clip %d" % index)
        except AssertionError:
            whole, why, start = sound.heard_whole(clip, recorder.samples(), after)
        self.assertTrue(whole, "%s: clip %d is not heard whole: %s" % (what, index, why))
        return start

    def test_the_first_clip_after_start_and_each_one_after_it_are_heard_whole(self):
        recorder = self.recorder()
        program = self.program()
        # A stop with its release, a long vowel, a diphthong, a fricative: from silence each time.
        for n, index in enumerate((6, 29, 41, 13)):
            program.hover_empty()
            wait_until(lambda: program.card() is None, what="the card to hide")
            mark = recorder.position()
            program.hover_symbol(index)
            self.assert_whole(recorder, index, mark, "the first clip after start" if n == 0 else "a later clip")

    def test_a_clip_that_cuts_another_off_is_heard_whole_and_the_other_one_stops(self):
        program = self.program()
        recorder = self.recorder()
        first = sound.mixed_clip(29)  # a long vowel: 0.76 s

        def sound_after(mark):
            onsets = sound.sound_onsets(recorder.since(mark))
            return mark + onsets[0] if onsets else None
        # The test moves on 0.2 s into clip 29. On a very busy machine the test itself may come
        # too late, clip 29 already over (what the program did is then not what is tried): it
        # tries again, up to three times, after the other clip has ended.
        for _attempt in range(3):
            begun = recorder.position()
            program.hover_symbol(29)
            started = wait_until(lambda: sound_after(begun), interval=0.01, what="clip 29 to sound")
            time.sleep(0.2)
            mark = recorder.position()
            program.hover_symbol(30)
            if mark < started + len(first) - sound.RATE // 5:
                break
            program.hover_empty()
            recorder.wait_for(1.5)
        else:
            self.fail("the test could not move on inside clip 29 in three tries")
        # Heard alone and exactly from its start on: nothing of the other one is left in it.
        self.assert_whole(recorder, 30, mark, "the clip that cut in")
        whole, _why, _start = sound.heard_whole(first, recorder.samples(), begun)
        self.assertFalse(whole, "clip 29 was cut off")

    def test_a_group_read_aloud_is_heard_whole_clip_by_clip(self):
        program = self.program()
        recorder = self.recorder()
        mark = recorder.position()
        program.hover(*centre(CATEGORY[5]))  # 长元音
        self.session.click(1)
        after = mark
        for index in CATEGORY_LISTS[5]:
            after = self.assert_whole(recorder, index, after, "the read-aloud") + 1


if __name__ == "__main__":
    unittest.main()
