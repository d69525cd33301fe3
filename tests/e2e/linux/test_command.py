"""The program as a command: --help and --version answer on standard output and end at once,
with no display and while a copy runs, making no window, settings file or start entry; an unknown
option is refused with exit status 2; "隐藏", with Qt's own options beside it, still starts
hidden."""

import os
import subprocess
import unittest

from .fonika_e2e import ProgramTest, wait_until


class CommandTest(ProgramTest):
    def run_command(self, program, *args, display=True):
        """Runs the program's copy with the arguments; (exit status, standard output, standard
        error, what exists afterwards in its folder and in its configuration folder)."""
        env = dict(self.session.program_env, XDG_CONFIG_HOME=program.config_home)
        if not display:
            env.pop("DISPLAY", None)
            env.pop("WAYLAND_DISPLAY", None)
        result = subprocess.run([program.executable] + list(args), env=env, cwd=program.base,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        made = sorted(os.listdir(program.folder)) + sorted(
            os.path.relpath(os.path.join(d, f), program.config_home)
            for d, _dirs, files in os.walk(program.config_home) for f in files)
        return result.returncode, result.stdout.decode(), result.stderr.decode(), made

    def test_help_and_version_answer_on_standard_output_without_a_display_and_touch_nothing(self):
        program = self.program(start=False)
        untouched = ["fonika", "fonika-pulse.so"]
        for display in (False, True):
            code, out, err, made = self.run_command(program, "--help", display=display)
            self.assertEqual((code, err, made), (0, "", untouched), out)
            self.assertTrue(out.startswith("用法：fonika [隐藏]"), out)
            for part in ("隐藏", "--help", "--version", "~/.config/fonika/Fonika.ini"):
                self.assertIn(part, out)
            self.assertEqual(self.run_command(program, "-h", display=display), (0, out, "", untouched))
            self.assertEqual(self.run_command(program, "--version", display=display),
                             (0, "fonika (Fonika(Qira)) 1.2\n", "", untouched))

    def test_an_unknown_option_is_refused_with_status_2(self):
        program = self.program(start=False)
        for args in (("--bogus",), ("隐藏", "-x"), ("-platforms", "xcb")):
            code, out, err, made = self.run_command(program, *args)
            self.assertEqual((code, out, made), (2, "", ["fonika", "fonika-pulse.so"]), args)
            self.assertIn("未知选项 “%s”" % args[-1 if args[0] == "隐藏" else 0], err)
            self.assertIn("fonika --help", err)

    def test_they_answer_while_a_copy_runs_and_leave_it_running(self):
        running = self.program()
        code, out, _err, _made = self.run_command(running, "--version")
        self.assertEqual((code, out), (0, "fonika (Fonika(Qira)) 1.2\n"))
        self.assertTrue(running.running())
        self.assertTrue(running.is_mapped(), "the running copy's window is still there")

    def test_hidden_with_qts_own_options_beside_it(self):
        program = self.program("-platform", "xcb", "隐藏", "--reverse", wait=False)
        wait_until(program.tray_icon, what="the notification icon")
        self.assertFalse(program.is_mapped(), "started hidden")
        self.assertTrue(program.running())


if __name__ == "__main__":
    unittest.main()
