"""Bad input and faults: a corrupt or read-only settings file, no audio server, and the process
killed in the middle of a save (the old file or the new one, never a broken one)."""

import os
import random
import signal
import time
import unittest

from fonika_e2e import SETTING_KEYS, ProgramTest, settings_file_text, wait_until

# x86_64 system call numbers, as /proc/PID/syscall shows them.
SYS_FDATASYNC = 75
SYS_RENAME = 82


def read_settings(data):
    """The eleven keys of section 菜单配置 as a plain INI reader sees them (GBK, CRLF or LF)."""
    values, section = {}, None
    for raw in data.split(b"\n"):
        line = raw.rstrip(b"\r").decode("gbk", errors="replace").strip()
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
        elif "=" in line and section == "菜单配置":
            key, value = line.split("=", 1)
            values.setdefault(key, value)
    return values


class SettingsFileFaultTest(ProgramTest):
    def test_a_corrupt_file_gives_the_defaults_for_what_it_lacks_and_survives_a_save(self):
        garbage = (b"\x00\xff\xfe garbage \x81\r\n[\xb2\xcb\xb5\r\n\xd5\xe6=\x00\r\n"  # broken lines
                   + "保持前端=假\r\n".encode("gbk")  # outside the section: not ours
                   + "[菜单配置]\r\n保持前端=假x\r\nEsc键退出=\r\n".encode("gbk")  # not exactly 真: unchecked
                   + b"\xa1\xa1\xa1=\xd5\xe6\n\n\xff")
        program = self.program(settings=garbage)
        self.assertFalse(program.always_on_top(), "保持前端 is not 真, so it is off")
        program.hover_symbol(5)
        wait_until(program.card, what="the chart to work")
        program.hover_empty()
        program.focus()
        program.key("Escape")
        time.sleep(1.0)
        self.assertTrue(program.running(), "Esc键退出 is empty, so it is off")
        program.choose("退出")
        self.assertEqual(program.exit_code(), 0)
        saved = program.settings_bytes()
        self.assertTrue(saved.startswith(b"\x00\xff\xfe garbage \x81\r\n"), "lines it does not own are kept")
        values = read_settings(saved)
        self.assertEqual([values.get(k) for k in SETTING_KEYS],
                         ["真"] * 8 + ["假", "假", "真"])

    def test_a_read_only_file_is_read_and_left_unchanged(self):
        values = [True] * 11
        values[8] = False
        original = settings_file_text(values)
        program = self.program(settings=original, start=False)
        os.chmod(program.settings_path, 0o444)
        program.start()
        self.assertFalse(program.always_on_top(), "the file was read")
        program.choose("保持前端")
        self.close_with_escape(program)
        self.assertEqual(program.settings_bytes(), original)
        self.assertEqual(sorted(os.listdir(program.folder)), ["Fonika.ini", "fonika", "fonika-sound.so"])


class NoAudioServerTest(ProgramTest):
    session_options = {"audio": False}

    def test_without_an_audio_server_the_program_runs_silent(self):
        program = self.program()
        program.hover_symbol(6)
        wait_until(program.card, what="the card without sound")
        program.hover_empty()
        self.session.click(1)  # a press on the chart
        program.choose("帮助")
        box = wait_until(program.message_box, what="the help box")
        self.session.xdotool("windowactivate", "--sync", box["id"])
        program.key("Return")
        self.close_with_escape(program)
        self.assertEqual(program.settings_bytes(), settings_file_text([True] * 11))


class KilledDuringSaveTest(ProgramTest):
    session_options = {"tray": False, "audio": False}

    # An old file that the save changes: only two of the keys, with LF line ends.
    OLD = "[菜单配置]\n保持前端=假\n随系统启动=假\n".encode("gbk")

    def saved_file(self, program):
        return program.settings_bytes()

    def kill_inside(self, name, number):
        """Closes the program with the save stalled in the system call, and kills it there."""
        program = self.program(settings=self.OLD, wrapper=["strace", "-f", "-o", "/dev/null", "-e", "trace=" + name,
                                                           "-e", "inject=%s:delay_enter=10s" % name])
        program.focus()
        program.key("Escape")

        def in_call():
            with open("/proc/%d/syscall" % program.pid) as f:
                return f.read().split()[0] == str(number)
        wait_until(in_call, what="the save to reach %s" % name)
        os.kill(program.pid, signal.SIGKILL)
        program.exit_code()
        return program

    def test_killed_before_the_new_file_is_on_disk_the_old_one_stays(self):
        program = self.kill_inside("fdatasync", SYS_FDATASYNC)
        self.assertEqual(self.saved_file(program), self.OLD)
        self.assertEqual(sorted(os.listdir(program.folder)), ["Fonika.ini", "fonika", "fonika-sound.so"])

    def test_killed_just_before_the_replace_the_old_one_stays(self):
        program = self.kill_inside("rename", SYS_RENAME)
        self.assertEqual(self.saved_file(program), self.OLD)

    def test_killed_at_any_moment_of_closing_the_file_is_old_or_new(self):
        # The new file, from a close that runs to its end.
        program = self.program(settings=self.OLD)
        self.close_with_escape(program)
        new = self.saved_file(program)
        self.assertNotEqual(new, self.OLD)
        self.assertEqual(len(read_settings(new)), 11)
        rng = random.Random(7)
        for _ in range(8):
            program = self.program(settings=self.OLD)
            program.focus()
            program.key("Escape")
            time.sleep(rng.uniform(0.0, 0.03))
            if program.running():
                os.kill(program.pid, signal.SIGKILL)
            program.exit_code()
            self.assertIn(self.saved_file(program), (self.OLD, new))


if __name__ == "__main__":
    unittest.main()
