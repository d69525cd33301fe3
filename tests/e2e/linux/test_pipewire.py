"""The sound tests again under PipeWire (pipewire, wireplumber and pipewire-pulse), as the desktops
of Debian 12 (GNOME), Ubuntu and Fedora play it: every clip heard whole, sample for sample (the
first one after start, one after another, one cutting another off, a group read aloud), the sound
back after the servers restart while the program runs, and a program started before its servers
playing once they run."""

import unittest

from . import test_sound

PIPEWIRE = {"sound_server": "pipewire"}


class PipeWireServerRestartTest(test_sound.ServerRestartTest):
    session_options = dict(test_sound.ServerRestartTest.session_options, **PIPEWIRE)


class PipeWireServerStartsLaterTest(test_sound.ServerStartsLaterTest):
    session_options = dict(test_sound.ServerStartsLaterTest.session_options, **PIPEWIRE)


class PipeWireClipsTest(test_sound.ClipsTest):
    session_options = dict(test_sound.ClipsTest.session_options, **PIPEWIRE)


if __name__ == "__main__":
    unittest.main()
