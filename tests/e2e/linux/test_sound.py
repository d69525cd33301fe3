"""The sound output and its server: the sound comes back after the server restarts, a program
started before its server plays once the server runs, and while no server can be reached the
program runs on, silent, and says so in one line on stderr."""

import unittest

from .fonika_e2e import ProgramTest, wait_until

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


if __name__ == "__main__":
    unittest.main()
