"""A private PipeWire sound server as the desktops of Debian 12 (GNOME), Ubuntu and Fedora run it:
pipewire with wireplumber as its session manager, and pipewire-pulse serving the PulseAudio
protocol that the programs speak. Its null sink (support.null-audio-sink) takes what a program
plays, and the sink's monitor is recorded through pipewire-pulse like PulseAudio's.

PipeWire's packages are not installed on the test machine, where PulseAudio serves every other
test: `tools/install-deps.sh pipewire` unpacks Debian's packages into build/pipewire (and installs
the plain libraries they need), and the servers run from there, each with its own configuration
folder, runtime folder and a session bus of their own (wireplumber needs one). Debian's own
configuration files are used as they are; one file added beside them makes the null sink, and one
keeps wireplumber off the machine's real devices (ALSA, cameras, Bluetooth).
"""

import os
import shutil

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
PACKAGES = os.path.join(ROOT, "build", "pipewire")
LIBRARIES = os.path.join(PACKAGES, "usr", "lib", "x86_64-linux-gnu")
SHARE = os.path.join(PACKAGES, "usr", "share")
# Debian installs the SPA plugins with libspa-0.2-modules (a plain library package).
SPA_PLUGINS = "/usr/lib/x86_64-linux-gnu/spa-0.2"

NULL_SINK = """# The sink the tests record: a null sink of its own clock, as a sound card would be.
context.objects = [
    { factory = adapter
        args = {
            factory.name     = support.null-audio-sink
            node.name        = "%(sink)s"
            node.description = "Test sink"
            media.class      = Audio/Sink
            audio.rate       = %(rate)d
            audio.channels   = %(channels)d
            audio.position   = [ %(positions)s ]
            monitor.channel-volumes = true
        }
    }
]
"""

NO_DEVICES = """-- The test machine's own sound cards and cameras are no part of a test session.
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
"""

# Debian's wireplumber.conf less its Bluetooth component (which would watch BlueZ on the system bus).
WIREPLUMBER_CONF = """context.properties = {
  log.level = 2
  wireplumber.script-engine = lua-scripting
}
context.spa-libs = {
  audio.convert.* = audioconvert/libspa-audioconvert
  support.*       = support/libspa-support
}
context.modules = [
  { name = libpipewire-module-protocol-native }
  { name = libpipewire-module-client-node }
  { name = libpipewire-module-client-device }
  { name = libpipewire-module-adapter }
  { name = libpipewire-module-metadata }
  { name = libpipewire-module-session-manager }
]
wireplumber.components = [
  { name = libwireplumber-module-lua-scripting, type = module }
  { name = main.lua, type = config/lua }
  { name = policy.lua, type = config/lua }
]
"""


def available():
    """Whether the unpacked packages are there; the reason when not."""
    for path in (os.path.join(PACKAGES, "usr", "bin", "pipewire"), os.path.join(PACKAGES, "usr", "bin", "wireplumber"),
                 os.path.join(SHARE, "pipewire", "pipewire-pulse.conf"), SPA_PLUGINS):
        if not os.path.exists(path):
            return False, "%s is missing: run tools/install-deps.sh pipewire" % path
    return True, ""


class PipeWire:
    """The configuration of one private PipeWire server in `folder`, and the commands that start
    its processes in order. The PulseAudio socket lies at `pulse_socket()` (pipewire-pulse's
    "unix:native" under the runtime folder)."""

    def __init__(self, folder, runtime_dir, sink, rate=48000, channels=1):
        ok, why = available()
        if not ok:
            raise RuntimeError(why)
        self.folder = folder
        self.runtime_dir = runtime_dir
        self.config = os.path.join(folder, "pipewire")
        self.wireplumber_config = os.path.join(folder, "wireplumber")
        self.bus = os.path.join(folder, "bus")
        os.makedirs(os.path.join(self.config, "pipewire.conf.d"), exist_ok=True)
        for name in ("pipewire.conf", "pipewire-pulse.conf", "client.conf"):
            target = os.path.join(self.config, name)
            if not os.path.exists(target):
                os.symlink(os.path.join(SHARE, "pipewire", name), target)
        positions = "MONO" if channels == 1 else "FL FR"
        with open(os.path.join(self.config, "pipewire.conf.d", "test-sink.conf"), "w") as f:
            f.write(NULL_SINK % {"sink": sink, "rate": rate, "channels": channels, "positions": positions})
        shutil.rmtree(self.wireplumber_config, ignore_errors=True)
        for part in ("main.lua.d", "policy.lua.d"):
            shutil.copytree(os.path.join(SHARE, "wireplumber", part), os.path.join(self.wireplumber_config, part))
        with open(os.path.join(self.wireplumber_config, "main.lua.d", "51-no-devices.lua"), "w") as f:
            f.write(NO_DEVICES)
        with open(os.path.join(self.wireplumber_config, "wireplumber.conf"), "w") as f:
            f.write(WIREPLUMBER_CONF)

    def pulse_socket(self):
        return os.path.join(self.runtime_dir, "pulse", "native")

    def native_socket(self):
        return os.path.join(self.runtime_dir, "pipewire-0")

    def env(self, base):
        """The servers' environment: `base` with the unpacked packages, the configuration and
        the servers' own bus."""
        env = dict(base)
        env.update({
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "PATH": os.path.join(PACKAGES, "usr", "bin") + ":" + base.get("PATH", "/usr/bin:/bin"),
            "LD_LIBRARY_PATH": LIBRARIES,
            "SPA_PLUGIN_DIR": SPA_PLUGINS,
            "PIPEWIRE_MODULE_DIR": os.path.join(LIBRARIES, "pipewire-0.3"),
            "PIPEWIRE_CONFIG_DIR": self.config,
            "WIREPLUMBER_MODULE_DIR": os.path.join(LIBRARIES, "wireplumber-0.4"),
            "WIREPLUMBER_CONFIG_DIR": self.wireplumber_config,
            "WIREPLUMBER_DATA_DIR": os.path.join(SHARE, "wireplumber"),
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + self.bus,
        })
        env.pop("PULSE_SERVER", None)
        return env

    def bus_command(self):
        return ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + self.bus]

    def commands(self):
        """(name, command, what to wait for before the next one) of the three servers, in the
        order a desktop starts them: the graph, its session manager, the PulseAudio service."""
        binaries = os.path.join(PACKAGES, "usr", "bin")
        return [("pipewire", [os.path.join(binaries, "pipewire")], self.native_socket()),
                ("wireplumber", [os.path.join(binaries, "wireplumber")], None),
                ("pipewire-pulse", [os.path.join(binaries, "pipewire-pulse")], self.pulse_socket())]
