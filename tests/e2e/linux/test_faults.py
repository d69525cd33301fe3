"""Bad input and faults: corrupt, odd and special settings files, a full disk, a folder that takes
no new file, a path that is no UTF-8, no home folder, no audio server, and the process killed in
the middle of a save. Whatever happens, the program runs on, the old file stays whole (or is the
new one), and a failed save says so in one line on standard error."""

import os
import random
import re
import shutil
import signal
import stat
import subprocess
import time
import unittest

from ..common.settings_file import (ALL_ON, BYTE_ORDER_MARKS, NOTEPAD_UTF8, TWO_OFF_WITH_COMMENT, read_settings,
                                    saved_values, with_off)
from .fonika_e2e import (FIRST_START, PROGRAM, SETTING_KEYS, SOUND_MODULE, ProgramTest, as_user, ordinary_user,
                         settings_file_text, wait_until)

# x86_64 system call numbers, as /proc/PID/syscall shows them.
SYS_FSYNC = 74
SYS_RENAME = 82


def problem_lines(program):
    return [line for line in program.log().splitlines() if line.startswith("Fonika: ")]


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
                         ["真"] * 8 + ["假", "假", "假"], "随系统启动 is missing: off until the user asks")

    def test_a_read_only_file_beside_the_program_is_left_unchanged_and_the_settings_go_to_the_users_folder(self):
        original = settings_file_text(with_off("保持前端"))
        program = self.program(settings=original, start=False)
        os.chmod(program.settings_path, 0o444)
        program.start()
        self.assertTrue(program.always_on_top(), "a file the program may not write is not its settings file")
        program.choose("Esc键退出")
        program.choose("Esc键退出")
        program.choose("保持前端")
        self.close_with_escape(program)
        with open(program.settings_path, "rb") as f:
            self.assertEqual(f.read(), original)
        with open(program.user_settings_path, "rb") as f:
            self.assertEqual(f.read(), settings_file_text(with_off("保持前端", "随系统启动")))
        self.assertEqual(sorted(os.listdir(program.folder)), ["Fonika.ini", "fonika", "fonika-pulse.so"])
        self.assertEqual(problem_lines(program), [])

    def test_cr_line_ends_are_line_ends(self):
        # An old Mac editor's file: read as one line, its 随系统启动=假 would be lost.
        old = "[菜单配置]\r保持前端=假\r随系统启动=假\r".encode("gbk")
        program = self.program(settings=old)
        self.assertFalse(program.always_on_top())
        self.assertIsNone(program.autostart_text(), "随系统启动=假: no autostart entry")
        self.close_with_escape(program)
        saved = program.settings_bytes()
        self.assertTrue(saved.startswith("[菜单配置]\r保持前端=假\r\n随系统启动=假\r\n".encode("gbk")), saved)
        self.assertEqual(read_settings(saved), saved_values(with_off("保持前端", "随系统启动")))
        self.assertIsNone(program.autostart_text())

    def test_a_file_with_a_byte_order_mark_or_from_notepad_is_read_and_written_back_in_its_own_encoding(self):
        text = TWO_OFF_WITH_COMMENT
        for _name, encoding, mark in BYTE_ORDER_MARKS + [NOTEPAD_UTF8]:
            with self.subTest(encoding):
                program = self.program(settings=mark + text.encode(encoding))
                self.assertFalse(program.always_on_top(), "the file was read")
                self.assertIsNone(program.autostart_text(), "随系统启动=假 was read")
                self.close_with_escape(program)
                saved = program.settings_bytes()
                self.assertTrue(saved.startswith(mark), saved[:8])
                body = saved[len(mark):].decode(encoding)  # strict: a GBK line would not decode
                self.assertTrue(body.startswith(text.replace("; 用户的注释\r\n", "")), body)
                self.assertIn("; 用户的注释\r\n", body)
                self.assertEqual(read_settings(saved[len(mark):], encoding),
                                 saved_values(with_off("保持前端", "随系统启动")))

    def test_a_link_to_a_file_is_read_and_saved_through_and_stays_a_link(self):
        program = self.program(start=False)
        target = os.path.join(program.base, "shared settings.ini")
        with open(target, "wb") as f:
            f.write(settings_file_text(with_off("保持前端")))
        os.symlink(target, program.settings_path)
        program.start()
        self.assertFalse(program.always_on_top(), "read through the link")
        program.choose("Esc键退出")
        program.focus()
        program.key("alt+F4")
        self.assertEqual(program.exit_code(), 0)
        self.assertTrue(os.path.islink(program.settings_path))
        self.assertEqual(os.readlink(program.settings_path), target)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), settings_file_text(with_off("保持前端", "Esc键退出")))
        self.assertFalse(os.path.exists(program.user_settings_path))

    def test_what_is_no_regular_file_is_neither_read_nor_replaced(self):
        def fifo(path):
            os.mkfifo(path)  # opened to be read, it would wait for a writer for ever

        def device(path):  # a character device of our own: the null device's numbers
            node = path + ".device"
            os.mknod(node, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
            os.symlink(node, path)

        def zero(path):  # read to its end, it would fill the memory
            os.symlink("/dev/zero", path)

        def nowhere(path):
            os.symlink(path + ".gone", path)

        def folder(path):
            os.mkdir(path)

        for make in (fifo, device, zero, nowhere, folder):
            with self.subTest(make.__name__):
                program = self.program(start=False)
                make(program.settings_path)
                before = os.lstat(program.settings_path)
                followed = os.stat(program.settings_path) if make is not nowhere else None
                program.start()  # the window comes up: nothing blocked
                self.assertTrue(program.always_on_top(), "the defaults")
                program.choose("保持前端")
                self.close_with_escape(program)
                after = os.lstat(program.settings_path)
                self.assertEqual((stat.S_IFMT(after.st_mode), after.st_ino),
                                 (stat.S_IFMT(before.st_mode), before.st_ino))
                if followed is not None:
                    now = os.stat(program.settings_path)
                    self.assertEqual((stat.S_IFMT(now.st_mode), now.st_rdev, now.st_ino),
                                     (stat.S_IFMT(followed.st_mode), followed.st_rdev, followed.st_ino))
                with open(program.user_settings_path, "rb") as f:
                    self.assertEqual(f.read(), settings_file_text(with_off("保持前端", "随系统启动")),
                                     "saved in the user's folder")

    def test_a_stale_temporary_name_is_cleared_or_named_and_never_written_through(self):
        """Fonika.ini.saving left by a crash, or put there: a plain file or a link (to another file)
        is removed and the save goes through, the other file untouched; a folder is left and named."""
        def stale_file(program, path):
            with open(path, "wb") as f:
                f.write(b"left by a crash")

        def link(program, path):
            other = os.path.join(program.base, "other.ini")
            with open(other, "wb") as f:
                f.write(b"another program's file")
            os.symlink(other, path)

        def folder(program, path):
            os.mkdir(path)

        old = settings_file_text(with_off("保持前端"))
        for make in (stale_file, link, folder):
            with self.subTest(make.__name__):
                program = self.program(settings=old, start=False)
                temporary = program.settings_path + ".saving"
                make(program, temporary)
                program.start()
                program.choose("Esc键退出")
                program.focus()
                program.key("alt+F4")
                self.assertEqual(program.exit_code(), 0)
                other = os.path.join(program.base, "other.ini")
                if os.path.exists(other):
                    with open(other, "rb") as f:
                        self.assertEqual(f.read(), b"another program's file", "written through the link")
                if make is folder:
                    self.assertEqual(program.settings_bytes(), old)
                    self.assertTrue(os.path.isdir(temporary), "the folder was left as it was")
                    self.assertEqual(problem_lines(program), [
                        "Fonika: the settings were not saved: %s, where the save makes its new file before it "
                        "replaces %s, is a folder; nothing on disk was changed." % (temporary, program.settings_path)])
                else:
                    self.assertEqual(program.settings_bytes(), settings_file_text(with_off("保持前端", "Esc键退出")))
                    self.assertFalse(os.path.lexists(temporary), "the stale name is gone")
                    self.assertFalse(os.path.islink(program.settings_path))
                    self.assertEqual(problem_lines(program), [])

    def test_without_a_folder_of_the_users_a_fifo_beside_the_program_is_reported_at_the_save(self):
        program = self.program(start=False)
        os.mkfifo(program.settings_path)
        program.start(wrapper=["env", "-uHOME", "-uXDG_CONFIG_HOME"])
        self.close_with_escape(program)
        self.assertTrue(stat.S_ISFIFO(os.lstat(program.settings_path).st_mode))
        self.assertIn("Fonika: the settings were not saved: %s is not a regular file, so it is neither read nor "
                      "replaced." % program.settings_path, problem_lines(program))


class FullDiskTest(ProgramTest):
    session_options = {"tray": False, "audio": False}

    def on_small_disk(self, program, settings, free):
        """The program's folder on a file system of its own, holding the settings file, filled up
        until only `free` bytes are left."""
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=24m,mode=0755", "tmpfs", program.folder], check=True)

        def unmount():
            program.kill()
            subprocess.run(["umount", program.folder], check=True)
        self.addCleanup(unmount)
        for name in ("fonika", SOUND_MODULE):
            shutil.copy2(os.path.join(os.path.dirname(PROGRAM), name), program.folder)
        with open(program.settings_path, "wb") as f:
            f.write(settings)
        filler = os.path.join(program.folder, "filler")
        fd = os.open(filler, os.O_WRONLY | os.O_CREAT)
        try:
            while True:
                os.write(fd, b"\0" * 65536)
        except OSError:
            pass
        finally:
            os.close(fd)
        try:
            while True:  # the last pages
                with open(filler, "ab") as f:
                    f.write(b"\0" * 4096)
        except OSError:
            pass
        os.truncate(filler, os.path.getsize(filler) - free)

    def test_a_save_on_a_full_disk_leaves_the_old_file_whole_and_says_so(self):
        small = settings_file_text(with_off("随系统启动"))
        comments = b"".join(("; 用户的注释 %04d\r\n" % n).encode("gbk") for n in range(600))
        large = (small + comments)[:9723] + b"\r\n"
        for old, free in ((small, 0), (large, 4096)):
            with self.subTest(size=len(old), free=free):
                program = self.program(start=False)
                self.on_small_disk(program, old, free)
                program.start()
                program.choose("保持前端")  # a change, so that the save has new bytes to write
                self.close_with_escape(program)
                self.assertEqual(program.settings_bytes(), old)
                self.assertEqual(sorted(os.listdir(program.folder)), ["Fonika.ini", "filler", "fonika",
                                                                      "fonika-pulse.so"])
                self.assertEqual(problem_lines(program),
                                 ["Fonika: the settings were not saved: %s could not be written (No space left on "
                                  "device); nothing on disk was changed." % program.settings_path])


class OrdinaryUserTest(ProgramTest):
    session_options = {"tray": False, "audio": False}

    def run_as_user(self, program):
        """Starts the program as an ordinary user with a home of its own."""
        user = ordinary_user()
        for folder in (self.session.dir, program.base):
            os.chmod(folder, 0o711)  # passable, but not readable or writable, for that user
        home = os.path.join(program.base, "home")
        runtime = os.path.join(program.base, "runtime")
        for folder in (home, runtime):
            os.mkdir(folder, 0o700)
            os.chown(folder, user.pw_uid, user.pw_gid)
        program.start(wrapper=as_user(user, HOME=home, XDG_CONFIG_HOME=None, XDG_RUNTIME_DIR=runtime))
        return user, home

    def test_a_folder_that_cannot_be_written_holding_a_file_that_can_gets_the_file_rewritten(self):
        program = self.program(settings=settings_file_text(ALL_ON), start=False)
        user = ordinary_user()
        os.chown(program.settings_path, user.pw_uid, user.pw_gid)  # the folder stays root's
        _, home = self.run_as_user(program)
        program.choose("保持前端")
        program.choose("点击时发音")
        self.close_with_escape(program)
        self.assertEqual(program.settings_bytes(), settings_file_text(with_off("保持前端", "点击时发音")))
        self.assertEqual(sorted(os.listdir(program.folder)), ["Fonika.ini", "fonika", "fonika-pulse.so"])
        self.assertFalse(os.path.exists(os.path.join(home, ".config", "fonika")))
        self.assertEqual(problem_lines(program), [])


class RewriteInPlaceKilledTest(ProgramTest):
    """The in-place rewrite (a folder the user cannot write, holding a settings file the user may
    write) killed in each of its system calls: the file is then the old one or the new one, either
    perhaps followed by blanks, never the new keys with the old file's tail."""

    session_options = {"tray": False, "audio": False}

    # The save grows the first file (nine keys added) and shrinks the second (a long value, which is
    # not exactly 真, becomes 假).
    GROWS = "[菜单配置]\r\n保持前端=假\r\n随系统启动=假\r\n".encode("gbk")
    SHRINKS = settings_file_text(with_off("保持前端", "随系统启动")).replace(
        "点击时发音=真".encode("gbk"), "点击时发音=真真真真真真真真真真真真".encode("gbk"))
    CALL = re.compile(r"\d+\s+(\w+)\(")

    def start(self, old, strace_options):
        """A copy in a folder of root's, its settings file the ordinary user's, run as that user
        under strace with the options given (tracing only the calls on the settings file)."""
        program = self.program(settings=old, start=False)
        user = ordinary_user()
        os.chown(program.settings_path, user.pw_uid, user.pw_gid)
        for folder in (self.session.dir, program.base):
            os.chmod(folder, 0o711)
        home = os.path.join(program.base, "home")
        runtime = os.path.join(program.base, "runtime")
        for folder in (home, runtime):
            os.mkdir(folder, 0o700)
            os.chown(folder, user.pw_uid, user.pw_gid)
        program.start(wrapper=["strace", "-f", "-qq", "-P", program.settings_path] + strace_options +
                      as_user(user, HOME=home, XDG_CONFIG_HOME=None, XDG_RUNTIME_DIR=runtime))
        return program

    def close_and_read(self, program):
        program.hover_empty()
        program.focus()
        program.key("Escape")
        code = program.exit_code(timeout=30)
        with open(program.settings_path, "rb") as f:
            return code, f.read()

    def test_killed_in_each_system_call_of_the_rewrite_the_file_is_old_or_new(self):
        for old, off in ((self.GROWS, ("保持前端", "随系统启动")), (self.SHRINKS, ("保持前端", "随系统启动", "点击时发音"))):
            # The calls on the file, from a save that runs to its end; each one's place among the
            # calls of its name is what strace's injection counts.
            log = os.path.join(self.session.dir, "calls-%d.log" % len(old))
            code, new = self.close_and_read(self.start(old, ["-o", log]))
            self.assertEqual(code, 0)
            self.assertEqual(read_settings(new), saved_values(with_off(*off)))
            with open(log, encoding="utf-8", errors="replace") as f:
                lines = [line for line in f if self.CALL.match(line)]
            seen, steps = {}, []
            for line in lines:
                name = self.CALL.match(line).group(1)
                seen[name] = seen.get(name, 0) + 1
                steps.append((name, seen[name], "O_WRONLY" in line))
            # From the rewrite's own open for writing on (the load and the look before it only read).
            first = next(n for n, (_, _, writing) in enumerate(steps) if writing)
            steps = [(name, number) for name, number, _ in steps[first:]]
            self.assertIn("pwrite64", [name for name, _ in steps], lines)
            print("\n    the rewrite of a %d-byte file: %s" % (len(old), " ".join("%s#%d" % step for step in steps)),
                  flush=True)
            for name, number in steps:
                with self.subTest(size=len(old), call=name, number=number):
                    code, on_disk = self.close_and_read(self.start(
                        old, ["-o", "/dev/null", "-e", "inject=%s:signal=SIGKILL:when=%d" % (name, number)]))
                    self.assertEqual(code, -signal.SIGKILL, "the save was not killed in %s #%d" % (name, number))
                    self.assertIn(on_disk.rstrip(b" "), (old, new),
                                  "killed in %s #%d the file holds %r" % (name, number, on_disk))


class FewThreadsTest(ProgramTest):
    """A user allowed few processes (ulimit -u counts every thread of the user's): the program runs
    without the threads of its own that it cannot have, or, with no room even for Qt's, says so and
    ends, rather than aborting or waiting for ever."""

    session_options = {"tray": False, "audio": False}

    def start_limited(self, threads, wait):
        user = ordinary_user("fonika-e2e-threads")  # no other test's processes count against it
        program = self.program(start=False)
        for folder in (self.session.dir, program.base):
            os.chmod(folder, 0o711)
        runtime = os.path.join(program.base, "runtime")
        os.mkdir(runtime, 0o700)
        os.chown(runtime, user.pw_uid, user.pw_gid)
        wrapper = as_user(user, HOME=runtime, XDG_CONFIG_HOME=None, XDG_RUNTIME_DIR=runtime) + \
            ["prlimit", "--nproc=%d:%d" % (threads, threads), "--"]
        program.start(wrapper=wrapper, wait=wait)
        return program

    @staticmethod
    def own_lines(program):
        return [line for line in program.log().splitlines() if line.lower().startswith("fonika: ")]

    def test_with_room_for_qts_threads_only_the_chart_works_silent(self):
        program = self.start_limited(3, wait=True)  # the window thread and Qt's two
        program.hover_symbol(6)
        wait_until(program.card, what="the card of symbol 6")
        program.hover_empty()
        wait_until(lambda: program.card() is None, what="the card to hide")
        self.close_with_escape(program)
        self.assertEqual(self.own_lines(program), [
            "fonika: no sound: no thread for the sound output (Resource temporarily unavailable)"])

    def test_without_room_for_qts_threads_it_says_so_and_ends(self):
        program = self.start_limited(2, wait=False)
        self.assertEqual(program.exit_code(timeout=15), 1, "the program should end with code 1: " + program.log())
        self.assertEqual(self.own_lines(program), [
            "Fonika: the system lets this user start no more threads (a limit on processes or memory), so the program "
            "cannot start."])


class OddProcessTest(ProgramTest):
    def test_a_folder_name_that_is_no_utf8_keeps_its_bytes(self):
        recorder = self.recorder()
        program = self.program(folder=os.fsdecode(b"\xff\xfe"), settings=settings_file_text(with_off("保持前端")))
        self.assertFalse(program.always_on_top(), "the file beside the program was read")
        entry = wait_until(lambda: os.path.exists(program.autostart_path) and open(program.autostart_path, "rb").read(),
                           what="the autostart entry")
        # A desktop file is UTF-8: the path is in it in escapes, which the entry's command decodes
        # (AutostartTest launches it), and no TryExec can name it.
        self.assertNotIn(os.fsencode(program.folder), entry)
        self.assertNotIn(b"TryExec=", entry)
        entry.decode("utf-8")
        program.hover_symbol(7)
        recorder.wait_for_onsets(7)  # the sound module was found beside the program
        program.hover_empty()
        program.choose("Esc键退出")
        program.focus()
        program.key("alt+F4")
        self.assertEqual(program.exit_code(), 0)
        self.assertEqual(program.settings_bytes(), settings_file_text(with_off("保持前端", "Esc键退出")))

    def test_without_home_no_start_entry_is_written_and_standard_error_says_so(self):
        stray = "/.config/autostart/Tavimo(Qira).desktop"
        there_before = os.path.exists(stray)
        program = self.program(start=False, settings=settings_file_text(ALL_ON))  # 随系统启动 asked for
        try:
            program.start(wrapper=["env", "-uHOME", "-uXDG_CONFIG_HOME"])
            self.assertEqual(os.path.exists(stray), there_before, "no entry in /.config")
            program.choose("保持前端")
            self.close_with_escape(program)
        finally:
            if os.path.exists(stray) and not there_before:
                os.remove(stray)
        self.assertEqual(problem_lines(program), [
            "Fonika: the start entry was not written: neither XDG_CONFIG_HOME nor HOME names a folder, so there is "
            "no autostart folder."])
        self.assertEqual(program.settings_bytes(), settings_file_text(with_off("保持前端")), "saved beside the program")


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
        self.assertEqual(program.settings_bytes(), settings_file_text(FIRST_START))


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
        program = self.kill_inside("fsync", SYS_FSYNC)
        self.assertEqual(self.saved_file(program), self.OLD)
        self.assertEqual(sorted(os.listdir(program.folder)), ["Fonika.ini", "fonika", "fonika-pulse.so"])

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
