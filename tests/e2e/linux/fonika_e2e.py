"""Helpers for the end-to-end tests of the Linux program.

A Session is a private desktop: an Xvfb display with the openbox window manager, the trayer tray
host and a private sound server whose null sink records what the program plays: PulseAudio, or
PipeWire with wireplumber and pipewire-pulse as most desktops now run it. A Program is
one copy of build/linux/fonika in a folder of its own (its settings file lives beside it), started
in a session with its own autostart folder. The tests drive it as a person would: the real pointer
and keyboard through xdotool, and read screenshots, the settings file, the autostart file and the
recorded sound.

Everything waits for a condition with a timeout; nothing here asserts on a duration.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from ..common import chart, frames, pipewire, sound, xdesktop
from ..common.case import EndToEndTest
from ..common.chart import ASSETS, CAPTION, MENU_ITEMS, RED, ROOT, YELLOW, Box, Spot, centre  # noqa: F401
from ..common.settings_file import SETTING_KEYS, settings_file_bytes as settings_file_text, with_off  # noqa: F401
from ..common.sound import RATE, find_onsets, heard_clips  # noqa: F401
from ..common.waiting import stop_process, wait_until, wait_until_right  # noqa: F401
from ..common.xdesktop import (Image, XTest, cursor_image, differing_pixels, load_picture,  # noqa: F401
                               run, selection_owner, window_image, window_info, window_property)

PROGRAM = os.environ.get("FONIKA_PROGRAM", os.path.join(ROOT, "build", "linux", "fonika"))
SOUND_MODULE = "fonika-pulse.so"
# Another program's window, for tests that need one: the benchmarks' minimal Qt window.
OTHER_WINDOW = os.path.join(ROOT, "build", "linux", "bench", "linux", "fonika_minimal_window")

SCREEN = (1280, 1024)
# How long the program waits for a tray to appear before it takes the desktop for one without a
# notification area (TrayIcon::trayGraceMs), in seconds.
TRAY_GRACE = 2.0
SINK = "test_sink"

# The eleven settings after a first start (no settings file): every one on but 随系统启动, as
# nothing may start at log-on that the user did not ask for.
FIRST_START = with_off("随系统启动")

# The chart's hot spots (Spots, in panel pixels): symbol i and category k.
SYMBOL = chart.SYMBOL_SPOTS
CATEGORY = [None] + [spot for _name, spot, _members in chart.CATEGORIES]
CATEGORY_LISTS = [None] + [members for _name, _spot, members in chart.CATEGORIES]
# How Qt draws the program's frames (frames.Pen).
PEN = frames.QT_PEN


# ---------------------------------------------------------------------------------------------

class Session:
    """A private desktop: Xvfb, openbox, optionally trayer, and optionally a sound server with a
    null sink: `sound_server` "pulseaudio" or "pipewire" (pipewire, wireplumber, pipewire-pulse)."""

    # More arguments of the null sink: "norewinds=1" has the monitor record every sample once, as
    # it was heard. (A sink that rewinds to mix a new stream in at once re-mixes samples that the
    # monitor has already sent, and the monitor keeps its first copy.)
    null_sink_options = ""

    def __init__(self, tray=True, audio=True, window_manager=True, status_notifier=False, sound_server="pulseaudio",
                 exact_sink=False):
        self.status_notifier = status_notifier
        self.sound_server = sound_server
        if exact_sink:
            self.null_sink_options = "norewinds=1"  # PipeWire's sinks never rewind
        self.dir = tempfile.mkdtemp(prefix="fonika-e2e-")
        self.processes = {}
        self.programs = []  # every Program made in the session
        self.env = {
            "PATH": os.path.join(self.dir, "bin") + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.path.join(self.dir, "home"),
            "XDG_RUNTIME_DIR": os.path.join(self.dir, "xdg"),
            "LANG": "C.UTF-8",
            # No session bus: Qt uses the X tray (XEmbed), which trayer hosts (unless the session
            # starts a bus with a D-Bus tray host).
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.dir, "no-bus"),
            "QT_QPA_PLATFORM": "xcb",
        }
        # A program built with a sanitizer reports where its options say (tools/test-linux-sanitizers.sh).
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        try:
            self._start(tray, audio, window_manager)
        except BaseException:
            self.close()
            raise

    def _start(self, tray, audio, window_manager):
        for d in ("bin", "home", "xdg"):
            os.makedirs(os.path.join(self.dir, d), mode=0o700, exist_ok=True)
        # Links open through xdg-open; this one only writes down what it was asked to open.
        self.opened_log = os.path.join(self.dir, "opened.txt")
        opener = os.path.join(self.dir, "bin", "xdg-open")
        with open(opener, "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % self.opened_log)
        os.chmod(opener, 0o755)
        self._start_display()
        if window_manager:
            # --debug: the log tells when a program has asked openbox to move a window.
            self._spawn("openbox", ["openbox", "--sm-disable", "--debug", "--config-file", self._openbox_config()])
            xdesktop.wait_for_window_manager(self.display)
        if tray:
            self.start_tray()
        if self.status_notifier:
            self._start_status_notifier_host()
        if self.sound_server == "pipewire":
            self.pipewire = pipewire.PipeWire(os.path.join(self.dir, "pipewire"), self.env["XDG_RUNTIME_DIR"], SINK)
            self.pulse_socket = self.pipewire.pulse_socket()
            self._spawn("pipewire-bus", self.pipewire.bus_command())
            wait_until(lambda: os.path.exists(self.pipewire.bus), what="the sound servers' session bus")
        else:
            self.pulse_socket = os.path.join(self.dir, "pulse.sock")
        if audio:
            self._start_pulseaudio()
        else:
            self.env["PULSE_SERVER"] = "unix:" + os.path.join(self.dir, "no-pulse.sock")

    # -- processes --
    def _spawn(self, name, args, env=None, **kwargs):
        with open(os.path.join(self.dir, name + ".log"), "ab") as log:
            process = subprocess.Popen(args, env=env or self.env, stdout=log, stderr=subprocess.STDOUT, **kwargs)
        self.processes[name] = process
        return process

    def _stop(self, name, sig=signal.SIGTERM):
        process = self.processes.pop(name, None)
        if process is not None:
            stop_process(process, sig)

    screen_size = SCREEN
    windows_apart = False  # whether a window's pixels are read from the window rather than the screen

    def _start_display(self):
        self.processes["Xvfb"], self.display = xdesktop.start_xvfb(self.screen_size)
        self.env["DISPLAY"] = self.display

    def _openbox_config(self):
        """Debian's openbox configuration with one change. The first key typed on a new desktop
        makes the server announce a new keyboard map (same keys); openbox would then drop and
        re-take all of its key bindings, and a shortcut such as Alt+F4 typed during that moment
        would reach the focused window instead and close nothing."""
        with open("/etc/xdg/openbox/rc.xml", encoding="utf-8") as f:
            config = f.read()
        if "<keyboard>" not in config:
            raise RuntimeError("/etc/xdg/openbox/rc.xml has no <keyboard> section")
        config = config.replace("<keyboard>", "<keyboard>\n  <rebindOnMappingNotify>no</rebindOnMappingNotify>", 1)
        path = os.path.join(self.dir, "openbox-rc.xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(config)
        return path

    def start_tray(self):
        self._spawn("trayer", ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                               "--height", "32", "--SetDockType", "true", "--transparent", "false"])
        wait_until(self.tray_host, what="trayer to own the system tray")

    def _start_status_notifier_host(self):
        """A session bus with a StatusNotifierWatcher and a tray bar along the bottom that shows
        the items registered with it (the D-Bus notification area of KDE Plasma and others)."""
        bus = os.path.join(self.dir, "bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus
        self._spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus])
        wait_until(lambda: os.path.exists(bus) and self.bus_names() is not None, what="the session bus")
        self.start_status_notifier()

    def start_status_notifier(self):
        """The watcher, then the tray bar, which registers with it as a host."""
        self._spawn("status-notifier-watcher", ["status-notifier-watcher"])
        wait_until(lambda: "org.kde.StatusNotifierWatcher" in (self.bus_names() or []), what="the watcher")
        self._spawn("sni-tray", ["gtk-sni-tray-standalone", "--bottom", "--end", "--size", "32"])
        wait_until(lambda: "boolean true" in self.watcher_property("IsStatusNotifierHostRegistered"),
                   what="the tray bar to register with the watcher")
        # The bar registers as a host before it has read the items already there and begun to
        # follow new ones: an item that comes in between is shown twice. A panel is up long before
        # the programs of a session come; so the tests wait for the bar on the screen.
        wait_until(lambda: any((window_info(self.env, wid) or {}).get("mapped")
                               for wid in self.windows_of(self.processes["sni-tray"].pid)),
                   what="the tray bar on the screen")

    def stop_status_notifier(self):
        """Ends the tray bar and the watcher, as a panel that crashes or restarts takes them away."""
        self._stop("sni-tray")
        self._stop("status-notifier-watcher")
        wait_until(lambda: "org.kde.StatusNotifierWatcher" not in (self.bus_names() or []), what="the watcher to go")

    def dbus(self, *args, reply=True, check=True):
        """dbus-send on the session bus; its printed reply."""
        command = ["dbus-send", "--session"] + (["--print-reply"] if reply else []) + list(args)
        return run(command, self.env, check=check)

    def bus_names(self):
        out = self.dbus("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames",
                        check=False)
        return re.findall(r'string "([^"]*)"', out) if "method return" in out else None

    def watcher_property(self, name):
        """A property of the StatusNotifierWatcher, as dbus-send prints it."""
        return self.dbus("--dest=org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                         "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierWatcher",
                         "string:" + name, check=False)

    def status_notifier_items(self):
        """The items registered with the watcher (each a bus name, perhaps with an object path)."""
        return re.findall(r'string "([^"]*)"', self.watcher_property("RegisteredStatusNotifierItems"))

    def stop_tray(self):
        self._stop("trayer")

    def tray_host(self):
        """The window that owns the system tray selection, or 0 when no tray host runs."""
        return selection_owner(self.display, "_NET_SYSTEM_TRAY_S0")

    def tray_window(self):
        """The tray host's visible panel."""
        out = run(["xdotool", "search", "--classname", "panel"], self.env, check=False)
        for wid in out.split():
            info = window_info(self.env, int(wid))
            if info and info["mapped"]:
                return int(wid)
        return None

    def tray_icons(self):
        """The program's windows docked in the tray host, as (x, y, width, height) on the screen."""
        tray = self.tray_window()
        if tray is None:
            return []
        out = run(["xwininfo", "-tree", "-id", str(tray)], self.env, check=False)
        icons = []
        for line in out.splitlines():
            m = re.search(r'\("fonika" "fonika"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)', line)
            if m:
                w, h, x, y = map(int, m.groups())
                icons.append((x, y, w, h))
        return icons

    def start_pulseaudio(self):
        """Starts the session's sound server on its socket (again, after stop_pulseaudio())."""
        self._start_pulseaudio()

    def stop_pulseaudio(self, sig=signal.SIGKILL):
        """Ends the sound server, by default as a crash would end it (under PipeWire, all three
        of its processes, as when the graph's server dies and takes the others down)."""
        self._stop("keepalive")
        for name in ("pipewire-pulse", "wireplumber", "pipewire") if self.sound_server == "pipewire" else ("pulseaudio",):
            self._stop(name, sig)

    def _start_pulseaudio(self):
        if self.sound_server == "pipewire":
            # The program finds pipewire-pulse where a desktop's programs do, in the runtime folder.
            self.env.pop("PULSE_SERVER", None)
            env = self.pipewire.env(self.env)
            for name, command, socket in self.pipewire.commands():
                if socket is not None and os.path.exists(socket):
                    os.unlink(socket)  # left by a server that was killed
                self._spawn(name, command, env=env)
                if socket is not None:
                    wait_until(lambda: os.path.exists(socket), what="%s to listen" % name)
            what = "pipewire-pulse with the test sink as its default (wireplumber's choice)"
        else:
            self.env["PULSE_SERVER"] = "unix:" + self.pulse_socket
            self._spawn("pulseaudio", sound.pulseaudio_args(self.pulse_socket, SINK,
                                                            "channels=1 " + self.null_sink_options))
            what = "the PulseAudio server"
        wait_until(lambda: sound.pulseaudio_ready(self.env, SINK), what=what)
        with open("/dev/zero", "rb") as zeros:
            self._spawn("keepalive", sound.keepalive_args(SINK, 20), stdin=zeros)

    def close(self):
        for name in list(self.processes)[::-1]:
            self._stop(name)
        shutil.rmtree(self.dir, ignore_errors=True)

    # -- the screen, the pointer and the keyboard --
    def screenshot(self):
        """What the screen shows."""
        return xdesktop.screenshot(self.screen_env, self.screen_size)

    @property
    def screen_env(self):
        """The environment whose display shows the whole screen (what screenshots read)."""
        return self.env

    @property
    def program_env(self):
        """The environment the program starts in."""
        return self.env

    def xdotool(self, *args):
        return run(["xdotool"] + [str(a) for a in args], self.env)

    def pointer(self):
        return xdesktop.parse_pointer(self.xdotool("getmouselocation", "--shell"))

    # A second press within the double-click time (400 ms in Qt) is a double-click, which the
    # chart and the icon deliver as no press (as on Windows). A person pressing again later is
    # what the tests mean, so presses are kept that far apart unless a test asks for a double-click.
    double_click_time = 0.45

    def press(self, button=1):
        wait = getattr(self, "_last_press", 0.0) + self.double_click_time - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        self.xdotool("mousedown", button)
        self._last_press = time.monotonic()

    def release(self, button=1):
        self.xdotool("mouseup", button)

    def click(self, button=1):
        self.press(button)
        self.release(button)

    def drag(self, window, x, y, dx, dy, steps=5):
        """A left-button drag from (x, y) by (dx, dy) on a window that hands its drag to the window
        manager; `window` reads the dragged window's geometry. As a person waits for the window to
        come along, the pointer leaves (x, y) only once openbox has been asked to move the window
        (the request carries the pointer's position, which must still be the pressed one), and
        goes on only once the window follows it; until then it wiggles a little. Under a heavy
        load the move can begin well after the press."""
        before = window()
        self.move_pointer(x, y)
        requests = self.openbox_log().count(b"net_wm_moveresize")
        self.press(1)
        wait_until(lambda: self.openbox_log().count(b"net_wm_moveresize") > requests,
                   what="the program to ask the window manager for the move")
        for step in range(1, steps + 1):
            px, py = x + dx * step // steps, y + dy * step // steps
            want = (before["x"] + px - x, before["y"] + py - y)

            def follows():
                self.move_pointer(px, py + 1)
                self.move_pointer(px, py)
                now = window()
                return now is not None and (now["x"], now["y"]) == want
            wait_until(follows, interval=0.1, what="the window to follow the pointer to %d,%d" % (px, py))
        self.release(1)

    def openbox_log(self):
        with open(os.path.join(self.dir, "openbox.log"), "rb") as f:
            return f.read()

    def move_pointer(self, x, y):
        # Not xdotool's --sync: it waits seconds when the pointer is already there.
        self.xdotool("mousemove", x, y)
        wait_until(lambda: self.pointer() == (x, y), interval=0.01, what="the pointer at %d,%d" % (x, y))

    def windows_of(self, pid):
        out = run(["xdotool", "search", "--all", "--pid", str(pid), "--name", ".*"], self.env, check=False)
        return [int(w) for w in out.split()]

    def opened_links(self):
        if not os.path.exists(self.opened_log):
            return []
        with open(self.opened_log) as f:
            return [line.rstrip("\n") for line in f]

    def recorder(self):
        """A recording of the sink from now on."""
        recorder = sound.Recorder(self.env, SINK + ".monitor", latency_msec=10)
        try:
            # A clip is found by its head, so the recording must begin a moment before any clip
            # a test plays next: a program that reaches the server within a few milliseconds
            # (the sink mixes ahead, and its monitor gets what it mixed at once) was heard from
            # the recording's first sample on, the head's quiet start lost and the clip not found.
            wait_until(lambda: recorder.position() >= sound.RATE // 10, what="the recording to start")
        except BaseException:
            recorder.stop()
            raise
        return recorder

    def other_window(self):
        """Starts another program's window and makes it the active one; returns (process, id)."""
        process = subprocess.Popen([OTHER_WINDOW], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        def mapped():
            for wid in self.windows_of(process.pid):
                info = window_info(self.env, wid)
                if info and info["mapped"] and info["width"] == 530:
                    return wid
            return None
        wid = wait_until(mapped, what="the other window")
        self.xdotool("windowactivate", "--sync", wid)
        return process, wid


def process_of(executable, parent=None):
    """The id of a process that runs the executable (and is the parent's child, when given)."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.readlink("/proc/%s/exe" % entry) != executable:
                continue
            if parent is not None:
                with open("/proc/%s/stat" % entry) as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) != parent:
                        continue
            return int(entry)
        except OSError:
            continue
    return None


def set_child_subreaper(on):
    """Makes this process adopt the orphaned processes of its descendants (or stops it)."""
    import ctypes
    PR_SET_CHILD_SUBREAPER = 36
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, int(on), 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


class AdoptedProcess:
    """A process that another one started and left to this one (see Program.launch_entry),
    waited for as subprocess.Popen waits for a child."""

    def __init__(self, pid):
        self.pid, self.returncode = pid, None

    def poll(self):
        if self.returncode is None:
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode

    def wait(self, timeout=None):
        deadline = None if timeout is None else time.monotonic() + timeout
        while self.poll() is None:
            if deadline is not None and time.monotonic() > deadline:
                raise subprocess.TimeoutExpired("the adopted program", timeout)
            time.sleep(0.05)
        return self.returncode

    def send_signal(self, sig):
        if self.poll() is None:
            os.kill(self.pid, sig)

    def kill(self):
        self.send_signal(signal.SIGKILL)


class Program:
    """One copy of the program in a folder of its own, with its own autostart folder."""

    def __init__(self, session, folder="Fonika", settings=None, executable=PROGRAM, config_home=None,
                 copy=True):
        self.session = session
        session.programs.append(self)
        self.base = tempfile.mkdtemp(prefix="program-", dir=session.dir)
        if copy:
            self.folder = os.path.join(self.base, folder)
            os.makedirs(self.folder)
            self.executable = os.path.join(self.folder, "fonika")
            shutil.copy2(executable, self.executable)
            # The sound module goes with it, as it lies beside the program in the build folder.
            shutil.copy2(os.path.join(os.path.dirname(executable), SOUND_MODULE), self.folder)
        else:
            self.executable = os.path.abspath(executable)
            self.folder = os.path.dirname(self.executable)
        self.settings_path = os.path.join(self.folder, "Fonika.ini")
        if settings is not None:
            with open(self.settings_path, "wb") as f:
                f.write(settings)
        self.config_home = config_home or os.path.join(self.base, "config")
        self.autostart_path = os.path.join(self.config_home, "autostart", "Tavimo(Qira).desktop")
        # Where a copy keeps its settings when there is no file beside it that it may write.
        self.user_settings_path = os.path.join(self.config_home, "fonika", "Fonika.ini")
        self.process = None
        self.log_path = os.path.join(self.base, "program.log")
        self.main = None

    # -- life --
    def start(self, *args, wait=True, wrapper=(), env=None):
        env = dict(self.session.program_env, XDG_CONFIG_HOME=self.config_home, **(env or {}))
        self.wrapped, self._pid = bool(wrapper), None
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(list(wrapper) + [self.executable] + list(args), env=env,
                                            cwd=self.base, stdout=log, stderr=subprocess.STDOUT)
        if wait:
            self.wait_main_window()
        return self

    def launch_entry(self, launcher=("gio", "launch")):
        """Starts the program as its autostart entry says, through a desktop's launcher (GLib's by
        default), as a session does at log-on. This process adopts what the launcher leaves
        behind (it is a child subreaper meanwhile), so the program started can be followed and
        waited for as a child: start_from_entry. Returns the launcher's result."""
        env = dict(self.session.program_env, XDG_CONFIG_HOME=self.config_home)
        set_child_subreaper(True)
        try:
            with open(self.log_path, "wb") as log:
                result = subprocess.run(list(launcher) + [self.autostart_path], env=env, cwd=self.base,
                                        stdout=log, stderr=subprocess.STDOUT, timeout=30)
            if result.returncode == 0:
                pid = wait_until(lambda: process_of(self.executable, parent=os.getpid()),
                                 what="the program that the entry starts")
                self.process, self.wrapped, self._pid = AdoptedProcess(pid), False, None
        finally:
            set_child_subreaper(False)
        return result

    @property
    def pid(self):
        """The program's process id (a wrapper such as strace runs it as its child)."""
        if not self.wrapped:
            return self.process.pid
        if self._pid is None:
            self._pid = wait_until(lambda: process_of(self.executable), what="the program's process")
        return self._pid

    def main_window(self, mapped=False):
        """The main window's id, once it exists (or once it is mapped); None before. Looked up
        afresh: Qt may replace a native window while it starts."""
        for wid in self.session.windows_of(self.pid):
            name = run(["xdotool", "getwindowname", str(wid)], self.session.env, check=False).strip()
            if name == CAPTION:
                info = window_info(self.session.env, wid)
                if info and (info["mapped"] or not mapped):
                    return wid
        return None

    def wait_main_window(self, mapped=True, timeout=15):
        self.main = wait_until(lambda: self.main_window(mapped), timeout=timeout,
                               what="the main window" + (" to be mapped" if mapped else ""))
        if mapped:
            wait_until(lambda: self.panel_matches_chart(), timeout=timeout, what="the chart to be painted")
        return self.main

    def is_mapped(self, wid=None):
        """Whether the window (the main window by default) is mapped."""
        if wid is None:
            wid = self.main_window(mapped=True)
            if wid is not None:
                self.main = wid
            return wid is not None
        info = window_info(self.session.env, wid)
        return bool(info and info["mapped"])

    def exit_code(self, timeout=10):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def running(self):
        return self.process is not None and self.process.poll() is None

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait()

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    # -- windows --
    def geometry(self, wid=None):
        return window_info(self.session.env, wid or self.main)

    def panel_origin(self):
        info = self.geometry()
        return info["x"], info["y"]

    def to_screen(self, x, y):
        ox, oy = self.panel_origin()
        return ox + x, oy + y

    def mapped_windows(self):
        """The program's mapped windows other than the main window, with their geometry."""
        result = []
        for wid in self.session.windows_of(self.pid):
            if wid == self.main:
                continue
            info = window_info(self.session.env, wid)
            if info and info["mapped"] and info["width"] > 1:
                info["id"] = wid
                result.append(info)
        return result

    def card(self):
        """The shown card's geometry, or None."""
        for info in self.mapped_windows():
            if (info["width"], info["height"]) == (309, 314):
                return info
        return None

    def about(self):
        for info in self.mapped_windows():
            if (info["width"], info["height"]) == (356, 395):
                return info
        return None

    def popup_menu(self):
        """The open context menu's geometry, or None (a tall, narrow override-redirect window)."""
        for info in self.mapped_windows():
            if info["height"] > 300 and info["width"] < 300 and (info["width"], info["height"]) != (309, 314):
                return info
        return None

    def message_box(self):
        for wid in self.session.windows_of(self.pid):
            name = run(["xdotool", "getwindowname", str(wid)], self.session.env, check=False).strip()
            if name == "信息：" and self.is_mapped(wid):
                info = window_info(self.session.env, wid)
                info["id"] = wid
                return info
        return None

    def net_wm_state(self):
        return window_property(self.session.env, self.main, "_NET_WM_STATE")

    def always_on_top(self):
        return "_NET_WM_STATE_ABOVE" in self.net_wm_state()

    # -- the chart panel --
    def panel_image(self):
        if self.session.windows_apart:
            return window_image(self.session.env, self.main)
        x, y = self.panel_origin()
        return self.session.screenshot().crop(x, y, 530, 459)

    def panel_matches_chart(self, tolerance=0):
        """Whether the panel shows the chart picture with nothing drawn on it (with a `tolerance`,
        no more than that many pixels differing: something else may lie over a corner of it)."""
        if tolerance:
            return differing_pixels(self.panel_image(), chart.chart_picture()) <= tolerance
        return frames.chart_problem(self.panel_image()) is None

    def covering_boxes(self):
        """Where the program's other windows (the card, a menu, a message box) lie over the panel,
        as Boxes in panel pixels; none where each window's pixels are read apart."""
        if self.session.windows_apart:
            return []
        ox, oy = self.panel_origin()
        return [Box.of_area(w["x"] - ox, w["y"] - oy, w["width"], w["height"]) for w in self.mapped_windows()]

    def frame_problem(self, spot, colour=RED, covered=None, alone=False, panel=None):
        """What is wrong with the frame on the spot in the panel (frames.frame_problem), or None.
        `panel`: a screenshot of the panel taken before, by default one taken now; `covered`: Boxes
        that count for nothing, by default where the program's other windows lie (read after the
        screenshot: a window that went meanwhile fails this look, one that came counts for
        nothing)."""
        panel = self.panel_image() if panel is None else panel
        covered = self.covering_boxes() if covered is None else covered
        return frames.frame_problem(panel, spot, PEN, colour, covered, alone)

    def wait_frame(self, spot, what, colour=RED, covered=None, alone=False):
        """Waits until the panel shows the frame on the spot."""
        wait_until_right(lambda: self.frame_problem(spot, colour, covered, alone), what=what)

    def wait_chart_cleared(self, what="the frame to be cleared"):
        wait_until_right(lambda: frames.chart_problem(self.panel_image()), what=what)

    def hover(self, x, y):
        """Moves the pointer to panel pixel (x, y)."""
        sx, sy = self.to_screen(x, y)
        self.session.move_pointer(sx, sy)

    def hover_symbol(self, index):
        self.hover(*centre(SYMBOL[index]))

    def hover_empty(self):
        self.hover(100, 60)  # the header: no hot spot, and never under a shown card

    def click(self, button=1):
        self.session.click(button)

    def focus(self):
        self.session.xdotool("windowactivate", "--sync", self.main)

    def key(self, *keys):
        self.session.xdotool("key", *keys)

    # -- the context menu --
    def open_menu(self, at=(480, 300)):
        self.hover(*at)
        self.session.press(3)
        self.session.release(3)
        return wait_until(self.popup_menu, what="the context menu")

    def tray_icon(self):
        """The centre of the program's notification icon, once the tray host has placed it for
        good: the host's panel grows and slides along the screen edge while it takes the icon in."""
        last = [None]

        def placed():
            icons = self.session.tray_icons()
            where = icons[0] if icons else None
            settled = where is not None and where == last[0]
            last[0] = where
            if not settled:
                return None
            x, y, w, h = where
            inside = x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + h <= SCREEN[1]
            return where if inside else None
        x, y, w, h = wait_until(placed, interval=0.1, what="the notification icon in its place")
        return x + w // 2, y + h // 2

    def press_for_menu(self):
        """A right click where the pointer is; returns the menu, which opens on the press, and
        where the pointer was."""
        x, y = self.session.pointer()
        self.session.press(3)
        menu = wait_until(self.popup_menu, what="the context menu on the press")
        self.session.release(3)
        return menu, (x, y)

    def close_menu_with_escape(self):
        self.key("Escape")
        wait_until(lambda: self.popup_menu() is None, what="the menu to close")

    def open_tray_menu(self):
        self.session.move_pointer(*self.tray_icon())
        self.session.press(3)
        self.session.release(3)
        return wait_until(self.popup_menu, what="the context menu from the icon")

    def choose_in_open_menu(self, caption, occurrence=1):
        positions = [n for n, c in enumerate(MENU_ITEMS) if c == caption]
        self.key(*(["Down"] * (positions[occurrence - 1] + 1) + ["Return"]))
        wait_until(lambda: self.popup_menu() is None, what="the menu to close")

    def choose(self, caption, occurrence=1):
        """Opens the menu on the chart and chooses an entry with the keyboard."""
        self.open_menu()
        self.choose_in_open_menu(caption, occurrence)

    # -- files --
    def settings_bytes(self):
        """The settings file's bytes: the one beside the program, else the one in the user's
        folder; None when there is neither."""
        for path in (self.settings_path, self.user_settings_path):
            if os.path.exists(path):
                with open(path, "rb") as f:
                    return f.read()
        return None

    def autostart_text(self):
        if not os.path.exists(self.autostart_path):
            return None
        with open(self.autostart_path, "rb") as f:
            return f.read().decode("utf-8")


def chart_picture():
    return Image(chart.chart_picture())


def card_picture(index):
    return Image(chart.card_picture(index))


def parse_desktop_exec(value):
    """Splits an Exec value of a desktop entry into its arguments, by the Desktop Entry rules:
    the string escapes first (\\s \\n \\t \\r \\\\), then quoting with \\" \\` \\$ \\\\ inside quotes,
    and %% for a literal percent sign anywhere (as GLib reads it). Written here independently of
    the program's code."""
    unescaped, n = [], 0
    escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    while n < len(value):
        c = value[n]
        if c == "\\" and n + 1 < len(value) and value[n + 1] in escapes:
            unescaped.append(escapes[value[n + 1]])
            n += 2
            continue
        unescaped.append(c)
        n += 1
    text = "".join(unescaped)
    args, current, quoted, started, n = [], [], False, False, 0
    while n < len(text):
        c = text[n]
        if c == "%":  # a literal percent sign, quoted or not (field codes have no place here)
            if text[n + 1:n + 2] != "%":
                raise ValueError("field code in Exec: %r" % value)
            current.append("%")
            n += 2
            continue
        if quoted:
            if c == "\\" and n + 1 < len(text) and text[n + 1] in '"`$\\':
                current.append(text[n + 1])
                n += 2
                continue
            if c == '"':
                quoted = False
            else:
                current.append(c)
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if current or started:
                args.append("".join(current))
            current, started = [], False
        else:
            current.append(c)
        n += 1
    if quoted:
        raise ValueError("unterminated quote in Exec: %r" % value)
    if current or started:
        args.append("".join(current))
    return args


def parse_systemd_exec(value):
    r"""Splits a unit's ExecStart value into its arguments, by systemd's rules for command lines
    (systemd.syntax, systemd.service): a leading prefix such as ":" dropped, words split at blanks
    and quoted with "..." or '...', C escapes (\\ \" \' \s \n \t \xNN \NNN ...) decoded, then %% made
    %. An escape it does not know raises ValueError: systemd would keep it as written, and the
    test should see that. Written here independently of systemd's code."""
    value = value.lstrip("@-:+!")
    simple = {"a": 7, "b": 8, "f": 12, "n": 10, "r": 13, "t": 9, "v": 11, "\\": 92, '"': 34, "'": 39, "s": 32}
    data = value.encode()
    args, current, quote, started, n = [], bytearray(), None, False, 0
    while n < len(data):
        c = chr(data[n])
        if c == "\\":
            e = chr(data[n + 1]) if n + 1 < len(data) else ""
            if e in simple:
                current.append(simple[e])
                n += 2
            elif e == "x":
                current.append(int(data[n + 2:n + 4], 16))
                n += 4
            elif e in "01234567" and e != "":
                current.append(int(data[n + 1:n + 4], 8))
                n += 4
            else:
                raise ValueError("escape that systemd keeps as written: %r in %r" % (data[n:n + 2], value))
            started = True
            continue
        if quote:
            if c == quote:
                quote = None
            else:
                current.append(data[n])
        elif c in "\"'":
            quote, started = c, True
        elif c in " \t":
            if current or started:
                args.append(bytes(current))
            current, started = bytearray(), False
        else:
            current.append(data[n])
        n += 1
    if quote:
        raise ValueError("unterminated quote in ExecStart: %r" % value)
    if current or started:
        args.append(bytes(current))
    return [os.fsdecode(a.replace(b"%%", b"%")) for a in args]


TEST_USER = "fonika-e2e"


def ordinary_user(name=TEST_USER):
    """An ordinary user (made on first use, with no home of its own) for tests that must not run
    as root: a folder root may write is not one that user may write. A test that counts the
    user's processes has a user of its own."""
    import pwd
    try:
        return pwd.getpwnam(name)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", name],
                       check=True)
        return pwd.getpwnam(name)


def as_user(user, **env):
    """A wrapper for Program.start that runs the program as `user` with the variables given
    (value None: unset)."""
    prefix = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid, "--init-groups", "env"]
    return prefix + ["-u" + k for k, v in env.items() if v is None] + \
        ["%s=%s" % (k, v) for k, v in env.items() if v is not None]


class ProgramTest(EndToEndTest):
    """A test case with a session of its own for the whole class; each test starts its own copy
    of the program, which is killed at the end if it still runs. A failed test leaves a screenshot
    of its session and the output of the programs it started in the work folder."""

    session_options = {}
    evidence_folder = os.path.join(ROOT, "build", "linux", "e2e")

    def setUp(self):
        self.first_program = len(self.session.programs)

    def keep_evidence(self, stem):
        shot = stem + ".png"
        self.session.screenshot().save(shot)
        lines = ["screenshot: " + shot]
        for n, program in enumerate(self.session.programs[getattr(self, "first_program", 0):], 1):
            if program.process is None:
                continue
            kept = "%s.program-%d.log" % (stem, n)
            shutil.copyfile(program.log_path, kept)
            state = "running" if program.running() else "ended with %s" % program.process.returncode
            lines.append("program %s: %s, output in %s" % (program.executable, state, kept))
        return lines

    @classmethod
    def setUpClass(cls):
        cls.session = Session(**cls.session_options)

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def program(self, *args, settings=None, folder="Fonika", wait=True, config_home=None, start=True, wrapper=(),
                env=None):
        program = Program(self.session, folder=folder, settings=settings, config_home=config_home)
        self.addCleanup(program.kill)
        if start:
            program.start(*args, wait=wait, wrapper=wrapper, env=env)
        return program

    def recorder(self):
        recorder = self.session.recorder()
        self.addCleanup(recorder.stop)
        return recorder

    def close_with_escape(self, program):
        program.hover_empty()
        program.focus()
        program.key("Escape")
        self.assertEqual(program.exit_code(), 0, "the program should end with exit code 0 after Esc")
