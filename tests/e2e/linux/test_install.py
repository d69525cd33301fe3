"""The installed program: cmake --install puts the program, its sound module, the launcher, the
icons and the AppStream metainfo where desktops look for them, the installed copy runs, and an
ordinary user's settings live in that user's own folder (the program's folder is not theirs)."""

import os
import shutil
import subprocess
import tempfile
import unittest

from .fonika_e2e import (FIRST_START, ROOT, Program, ProgramTest, as_user, load_picture, ordinary_user,
                         settings_file_text, wait_until, with_off)

APP_ID = "org.example.fonika"
BUILD = os.environ.get("FONIKA_BUILD_DIR", os.path.join(ROOT, "build", "linux"))


class InstallTest(ProgramTest):
    session_options = {"tray": False}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = tempfile.mkdtemp(prefix="fonika-prefix-")
        os.chmod(cls.prefix, 0o755)  # root's, as /usr/local is: others may read it, not write it
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix], check=True,
                       stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)
        super().tearDownClass()

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_files_are_where_desktops_look_and_valid(self):
        self.assertTrue(os.access(self.path("bin", "fonika"), os.X_OK))
        # The sound module in a private folder of the architecture's library folder, where no
        # library search (ldconfig) looks.
        multiarch = subprocess.run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"], check=True, stdout=subprocess.PIPE,
                                   text=True).stdout.strip()
        self.assertTrue(os.path.isfile(self.path("lib", multiarch, "fonika", "fonika-pulse.so")))
        self.assertFalse(os.path.exists(self.path("lib", "fonika")))
        desktop = self.path("share", "applications", APP_ID + ".desktop")
        metainfo = self.path("share", "metainfo", APP_ID + ".metainfo.xml")
        result = subprocess.run(["desktop-file-validate", desktop], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        self.assertEqual((result.returncode, result.stdout), (0, ""))
        result = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.assertEqual(result.returncode, 0, result.stdout)
        with open(desktop, encoding="utf-8") as f:
            entries = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual((entries["Exec"], entries["Icon"], entries["Name"]), ("fonika", APP_ID, "Fonika(Qira)"))
        for size in (16, 22, 24, 32, 48, 64, 128, 256):
            icon = self.path("share", "icons", "hicolor", "%dx%d" % (size, size), "apps", APP_ID + ".png")
            self.assertEqual(load_picture(icon).size, (size, size))

    def test_the_installed_program_runs_with_its_sound(self):
        program = Program(self.session, executable=self.path("bin", "fonika"), copy=False)
        self.addCleanup(program.kill)
        recorder = self.recorder()
        program.start()
        program.hover_symbol(33)
        wait_until(program.card, what="card 33")
        recorder.wait_for_onsets(33)
        self.close_with_escape(program)
        # No file was beside the installed program: the settings went to the user's folder.
        self.assertFalse(os.path.exists(self.path("bin", "Fonika.ini")))
        self.assertEqual(program.settings_bytes(), settings_file_text(FIRST_START))

    def test_an_ordinary_user_keeps_the_settings_in_the_users_own_folder(self):
        user = ordinary_user()
        home = tempfile.mkdtemp(prefix="fonika-home-")
        self.addCleanup(shutil.rmtree, home, True)
        os.chmod(home, 0o700)
        os.chown(home, user.pw_uid, user.pw_gid)
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        os.chown(runtime, user.pw_uid, user.pw_gid)
        own = os.path.join(home, ".config", "fonika", "Fonika.ini")
        values = with_off("保持前端", "随系统启动")
        for run_number in (1, 2):
            program = Program(self.session, executable=self.path("bin", "fonika"), copy=False)
            self.addCleanup(program.kill)
            program.start(wrapper=as_user(user, HOME=home, XDG_CONFIG_HOME=None, XDG_RUNTIME_DIR=runtime))
            if run_number == 1:
                self.assertTrue(program.always_on_top())
                self.assertFalse(os.path.exists(own), "made on the first save, not before")
                program.choose("保持前端")
            else:
                self.assertFalse(program.always_on_top(), "the second run reads what the first one saved")
            self.close_with_escape(program)
            with open(own, "rb") as f:
                self.assertEqual(f.read(), settings_file_text(values))
            self.assertEqual(os.stat(own).st_uid, user.pw_uid)
            self.assertFalse(os.path.exists(self.path("bin", "Fonika.ini")))
            self.assertNotIn("Fonika: ", program.log())


if __name__ == "__main__":
    unittest.main()
