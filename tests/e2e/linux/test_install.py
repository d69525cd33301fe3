"""The installed program: cmake --install puts the program, its sound module, the launcher, the
icons and the AppStream metainfo where desktops look for them, and the installed copy runs."""

import os
import shutil
import subprocess
import tempfile
import unittest

from fonika_e2e import ROOT, Program, ProgramTest, wait_until, load_picture

APP_ID = "org.example.fonika"
BUILD = os.environ.get("FONIKA_BUILD_DIR", os.path.join(ROOT, "build", "linux"))


class InstallTest(ProgramTest):
    session_options = {"tray": False}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = tempfile.mkdtemp(prefix="fonika-prefix-")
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
        self.assertTrue(os.path.isfile(self.path("lib", "fonika", "fonika-sound.so")))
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
        self.assertTrue(os.path.isfile(self.path("bin", "Fonika.ini")))


if __name__ == "__main__":
    unittest.main()
