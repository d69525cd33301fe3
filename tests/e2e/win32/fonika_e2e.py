"""Driving Fonika.exe under Wine on a private X server, as a person would.

Each test module has one `Desktop` (setUpModule, tearDownModule): an Xvfb screen of 1024 x 768, the
run's private Wine prefix (created once per run, about 10 s, by the first desktop), a wineserver
kept running between its tests, and a private PulseAudio server whose null sink records everything
the program plays. Each test (a `WineTest`) starts the real exe from its own folder (`launch`),
moves and clicks the real pointer with xdotool, reads screenshots, the settings file's bytes, the
registry and the recorded sound. `probe.exe` (built beside the tests) reads what a window-spy tool
would: window rectangles and styles, and a registry value's type and length.

The exe, the probe and the work folder (the prefix, each copy's folder and output, the screenshots
of failed tests) are FONIKA_EXE, FONIKA_PROBE and FONIKA_E2E_WORK, by default
build/win32/Fonika.exe, build/win32/e2e-tools/probe.exe and build/win32/e2e.

Debian's /usr/bin/python3 (numpy, Pillow) runs this; nothing else is needed.
"""

import contextlib
import os
import re
import shutil
import subprocess
import time
import unittest
from pathlib import Path

import numpy as np

from ..common import chart, frames, sound, xdesktop
from ..common.case import EndToEndTest
from ..common.chart import CAPTION, MENU_ITEMS, RED, YELLOW, Box, Spot, centre  # noqa: F401
from ..common.settings_file import ALL_ON, SETTING_KEYS as SETTINGS_KEYS, with_setting  # noqa: F401
from ..common.settings_file import read_sections, settings_file_bytes as settings_file  # noqa: F401
from ..common.sound import RATE as SAMPLE_RATE, clip_samples, clip_starts, clips_after_silence  # noqa: F401
from ..common.sound import sound_onsets, whole_clip_correlation  # noqa: F401
from ..common.waiting import Failure, stop_process, wait_until, wait_until_right  # noqa: F401

REPO = Path(__file__).resolve().parents[3]
EXE = Path(os.environ.get("FONIKA_EXE", REPO / "build" / "win32" / "Fonika.exe")).resolve()
PROBE = Path(os.environ.get("FONIKA_PROBE", REPO / "build" / "win32" / "e2e-tools" / "probe.exe")).resolve()
WORK = Path(os.environ.get("FONIKA_E2E_WORK", REPO / "build" / "win32" / "e2e")).resolve()

HELP_CAPTION = "信息："
RUN_KEY = r"Software\Microsoft\Windows\CurrentVersion\Run"
RUN_VALUE = "Tavimo(Qira)"
# Positions in MENU_ITEMS.
MENU_HOVER_POPUP = 2
MENU_CLICK_POPUP = 6
MENU_KEEP_ON_TOP = 8
MENU_ESC_EXITS = 9
MENU_START_WITH_SYSTEM = 10
MENU_HELP = 11
MENU_ABOUT = 12
MENU_CANCEL = 13
MENU_EXIT = 14

SCREEN = (1024, 768)
BLUE = (0, 0, 255)
MAGENTA = (255, 0, 255)
PARK = (5, 740)  # a pointer position outside every window of the program
SINK = "fonika_sink"


# A test that this machine cannot run; the reason is reported.
Skip = unittest.SkipTest


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---------------------------------------------------------------------------------------------
# The chart: hot spots in panel pixels (Spots: top, left, width, height; edges inclusive).

def symbol_spot(index):
    return chart.SYMBOL_SPOTS[index]


CATEGORY_SPOTS = {name: spot for name, spot, _members in chart.CATEGORIES}
CATEGORY_MEMBERS = {name: members for name, _spot, members in chart.CATEGORIES}
EMPTY_CHART_POINT = (480, 60)  # the header banner: no hot spot


# ---------------------------------------------------------------------------------------------
# Pictures and clips as the program holds them.

def asset_picture(relative):
    """A picture of the assets folder as an int16 RGB array, for differences with screenshots."""
    return chart.asset_picture(relative).astype(np.int16)


def chart_picture():
    return asset_picture("chart.gif")


def card_picture(index):
    return asset_picture(f"cards/{index:02d}.gif")


# ---------------------------------------------------------------------------------------------
# Sound: a private PulseAudio server with a null sink, recorded without gaps.

class PulseServer:
    def __init__(self, root, log):
        self.socket = root / "pulse.sock"
        if self.socket.exists():
            self.socket.unlink()
        runtime = root / "xdg"
        runtime.mkdir(mode=0o700, exist_ok=True)
        (root / "home").mkdir(exist_ok=True)
        self.env = {"XDG_RUNTIME_DIR": str(runtime), "PULSE_SERVER": f"unix:{self.socket}",
                    "HOME": str(root / "home")}
        env = dict(os.environ, **self.env)
        self.processes = []
        self.recorder = None
        # Without rewinds the monitor records every sample once, as it was heard.
        self.server = subprocess.Popen(sound.pulseaudio_args(self.socket, SINK, "norewinds=1"), env=env,
                                       stdout=log, stderr=log)
        self.processes.append(self.server)
        wait_until(lambda: self.socket.exists() and sound.pulseaudio_ready(env, SINK), 20,
                   "the private PulseAudio server")
        subprocess.run(["pactl", "set-default-sink", SINK], env=env, check=True)
        with open("/dev/zero", "rb") as zeros:
            self.processes.append(subprocess.Popen(sound.keepalive_args(SINK, 10), env=env, stdin=zeros,
                                                   stdout=log, stderr=log))
        self.recorder = sound.Recorder(env, SINK + ".monitor", latency_msec=5, stderr=log)
        wait_until(lambda: self.recorder.position() > SAMPLE_RATE // 10, 10, "the recording to start")

    def stop(self):
        if self.recorder:
            self.recorder.stop()
        for process in reversed(self.processes):
            stop_process(process)


# ---------------------------------------------------------------------------------------------
# Windows as seen on the X server and as Windows reports them.

class XWindow:
    def __init__(self, wid, name, x, y, width, height):
        self.id, self.name, self.x, self.y, self.width, self.height = wid, name, x, y, width, height

    def crop(self, shot):
        return shot[self.y: self.y + self.height, self.x: self.x + self.width]

    def __repr__(self):
        return f"<X window {self.id:#x} {self.name!r} {self.width}x{self.height}+{self.x}+{self.y}>"


class Win32Window:
    def __init__(self, kind, fields):
        self.kind = kind
        self.hwnd = int(fields["hwnd"], 16)
        self.left, self.top, self.right, self.bottom = map(int, fields["outer"].split(","))
        self.client_width, self.client_height = map(int, fields["client"].split(","))
        self.client_x, self.client_y = map(int, fields["clientat"].split(","))
        self.style = int(fields["style"], 16)
        self.exstyle = int(fields["exstyle"], 16)
        self.visible = fields["visible"] == "1"
        self.topmost = fields["topmost"] == "1"
        self.owner = int(fields["owner"], 16)
        self.iconic = fields.get("iconic") == "1"
        self.foreground = fields.get("foreground") == "1"
        self.class_name = fields["class"]

    @property
    def width(self):
        return self.right - self.left

    @property
    def height(self):
        return self.bottom - self.top

    def client(self, shot):
        """The client area's pixels in a screenshot."""
        return shot[self.client_y: self.client_y + self.client_height,
                    self.client_x: self.client_x + self.client_width]

    def __repr__(self):
        return (f"<{self.kind} {self.class_name} {self.width}x{self.height}+{self.left}+{self.top} "
                f"visible={self.visible} topmost={self.topmost}>")


WS_MAXIMIZEBOX, WS_MINIMIZEBOX, WS_THICKFRAME = 0x00010000, 0x00020000, 0x00040000
WS_SYSMENU, WS_DLGFRAME, WS_BORDER, WS_POPUP = 0x00080000, 0x00400000, 0x00800000, 0x80000000
WS_CAPTION = WS_BORDER | WS_DLGFRAME
WS_EX_TOPMOST, WS_EX_CLIENTEDGE, WS_EX_APPWINDOW = 0x00000008, 0x00000200, 0x00040000


# ---------------------------------------------------------------------------------------------
# The desktop: X server, Wine prefix, wineserver, sound.

class Desktop:
    def __init__(self, root, probe_exe, sound=True):
        self.root = Path(root)
        self.root.mkdir(parents=True, exist_ok=True)
        self.width, self.height = SCREEN
        self.log = open(self.root / "desktop.log", "ab")
        self.processes = []
        self.pulse = None
        self.sound = sound
        self.source_probe = Path(probe_exe)
        self.prefix = self.root / "prefix"
        self.drive_c = self.prefix / "drive_c"
        self.tools = self.drive_c / "fonika-tools"
        self.tools_windows = "C:\\fonika-tools"
        # Where the program keeps the user's own settings file (CSIDL_APPDATA under Wine, the tests
        # running as root).
        self.user_settings_folder = self.drive_c / "users" / "root" / "AppData" / "Roaming" / "Fonika"
        self.probe_exe = self.tools / "probe.exe"
        self.wineserver = None
        self.xvfb = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    # -- set-up and tear-down --
    def start(self):
        self.xvfb, self.display = xdesktop.start_xvfb(SCREEN, self.log)
        self.base_env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "WINE", "PULSE"))}
        self.base_env.update({"DISPLAY": self.display, "WINEPREFIX": str(self.prefix), "WINEDEBUG": "-all",
                              "LANG": "zh_CN.UTF-8", "WINEDLLOVERRIDES": "mscoree,mshtml="})
        if self.sound:
            self.pulse = PulseServer(self.root, self.log)
            self.base_env.update(self.pulse.env)
        else:
            self.base_env["PULSE_SERVER"] = f"unix:{self.root}/no-such-pulse.sock"
        if not (self.prefix / "system.reg").exists():
            subprocess.run(["wineboot", "-i"], env=self.base_env, stdout=self.log, stderr=self.log, check=True)
            subprocess.run(["wineserver", "-w"], env=self.base_env, check=True)
            # FONIKA_E2E_WINE_VERSION=winxp (or win7, ...): every program of the prefix is told it
            # runs on that version of Windows.
            if os.environ.get("FONIKA_E2E_WINE_VERSION"):
                subprocess.run(["winecfg", "-v", os.environ["FONIKA_E2E_WINE_VERSION"]], env=self.base_env,
                               stdout=self.log, stderr=self.log, check=True)
                subprocess.run(["wineserver", "-w"], env=self.base_env, check=True)
        self.tools.mkdir(parents=True, exist_ok=True)
        shutil.copy(self.source_probe, self.probe_exe)
        # The same probe marked as a windowed program, for where the program under test starts it
        # (as the stand-in browser): a console program started from a windowed one gets a console
        # window of its own, and Wine now and then leaves that window behind over the desktop.
        image = bytearray(self.probe_exe.read_bytes())
        subsystem = int.from_bytes(image[0x3C:0x40], "little") + 0x5C  # in the PE optional header
        image[subsystem:subsystem + 2] = (2).to_bytes(2, "little")  # IMAGE_SUBSYSTEM_WINDOWS_GUI
        (self.tools / "probe-windowed.exe").write_bytes(bytes(image))
        self.start_wine()
        # There is no window manager: Wine draws Fonika's frames and captions itself and handles
        # their activation, as Windows does. (Left to a window manager that is not there, every
        # hide of an activated pop-up would wait two seconds for it.)
        self.reg_add(r"Software\Wine\AppDefaults\Fonika.exe\X11 Driver", "Managed", "N")

    def start_wine(self):
        self.wineserver = subprocess.Popen(["wineserver", "-f", "-p"], env=self.base_env,
                                           stdout=self.log, stderr=self.log)
        # The shell with its notification area first, as on a desktop where the user has logged on.
        # (The probe waits up to 30 s; the shell of a new prefix on a busy machine can take longer.)
        for attempt in range(3):
            status, _ = self.probe("wait-tray")
            if status == 0:
                return
        raise Failure("the shell's notification area did not come up within 90 s")

    def stop_wine(self):
        if self.wineserver is None:
            return
        subprocess.run(["wineserver", "-k"], env=self.base_env, stdout=self.log, stderr=self.log)
        try:
            self.wineserver.wait(15)
        except subprocess.TimeoutExpired:
            self.wineserver.kill()
        self.wineserver = None

    def restart_wine(self):
        """Ends every Wine process (the shell included) and starts the shell again, so that
        changed Wine settings take effect."""
        self.stop_wine()
        self.start_wine()

    @contextlib.contextmanager
    def scaled_screen(self, dpi):
        """The desktop as a screen scaled to `dpi` (Windows' "LogPixels": 120 at 125 %, 144 at
        150 %, 192 at 200 %) with as many more pixels, as a laptop's screen at that scale has:
        a new X server of that size, the scale set, Wine started again on it. Back to 96 dpi and
        the usual screen afterwards."""
        size = (SCREEN[0] * dpi // 96, SCREEN[1] * dpi // 96)
        self._use_screen(size, dpi)
        try:
            yield size
        finally:
            self._use_screen(SCREEN, 96)

    def _use_screen(self, size, dpi):
        self.stop_wine()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(10)
        self.xvfb, self.display = xdesktop.start_xvfb(size, self.log)
        self.width, self.height = size
        self.base_env["DISPLAY"] = self.display
        self.start_wine()
        self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi),
                  "/f")
        self.restart_wine()

    def stop(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
        self.stop_wine()
        if self.pulse:
            self.pulse.stop()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(10)
        self.log.close()

    def env(self, **extra):
        return dict(self.base_env, **extra)

    def spawn(self, args, **extra_env):
        process = subprocess.Popen(args, env=self.env(**extra_env), stdout=self.log, stderr=self.log)
        self.processes.append(process)
        return process

    # -- small commands --
    def run(self, args, check_status=True):
        result = subprocess.run(list(map(str, args)), env=self.base_env, stdout=subprocess.PIPE,
                                stderr=self.log)
        if check_status and result.returncode != 0:
            raise Failure(f"{' '.join(map(str, args))} failed with status {result.returncode}")
        return result.stdout.decode("utf-8", "replace")

    def wine(self, *args, check_status=True):
        return self.run(["wine", *args], check_status=check_status)

    def probe(self, *args, check_status=False, **extra_env):
        result = subprocess.run(["wine", str(self.probe_exe), *args], env=self.env(**extra_env),
                                stdout=subprocess.PIPE, stderr=self.log)
        if check_status and result.returncode != 0:
            raise Failure(f"probe {' '.join(args)} failed with status {result.returncode}")
        return result.returncode, result.stdout.decode("utf-8", "replace")

    def xdotool(self, *args):
        return self.run(["xdotool", *args], check_status=False)

    # -- the registry, read from outside as a person would with reg.exe --
    def reg_query(self, key, name):
        """The data of a string value under HKCU as reg.exe shows it, or None when there is none."""
        result = subprocess.run(["wine", "reg", "query", f"HKCU\\{key}", "/v", name], env=self.base_env,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if result.returncode != 0:
            return None
        for line in result.stdout.decode("gbk", "replace").splitlines():
            parts = line.strip().split("    ")
            if len(parts) >= 3 and parts[0] == name:
                return "    ".join(parts[2:])
        return None

    def reg_add(self, key, name, data, root="HKCU"):
        self.wine("reg", "add", f"{root}\\{key}", "/v", name, "/t", "REG_SZ", "/d", data, "/f")

    def reg_add_default(self, key, data, root="HKCU"):
        self.wine("reg", "add", f"{root}\\{key}", "/ve", "/t", "REG_SZ", "/d", data, "/f")

    def reg_delete(self, key, name):
        self.wine("reg", "delete", f"HKCU\\{key}", "/v", name, "/f", check_status=False)

    def registry_value(self, key, name):
        """(type, byte length, text) of a value under HKCU as the registry holds it, or None."""
        status, out = self.probe("regvalue", key, name)
        if status != 0:
            return None
        match = re.match(r"type=(\d+) bytes=(\d+) text=(.*)", out.strip())
        check(match, f"probe regvalue gave {out!r}")
        return int(match.group(1)), int(match.group(2)), match.group(3)

    # -- windows --
    def visible_windows(self, classname="fonika.exe", by="--classname"):
        """The visible X windows of a program (Wine names their class after the exe)."""
        out = self.xdotool("search", "--onlyvisible", by, f"^{re.escape(classname)}$")
        found = []
        for wid in out.split():
            info = xdesktop.window_info(self.base_env, wid)
            if info is None:
                continue
            name = self.xdotool("getwindowname", wid).rstrip("\n")
            found.append(XWindow(int(wid), name, info["x"], info["y"], info["width"], info["height"]))
        return found

    def window_named(self, name, classname="fonika.exe"):
        return next((w for w in self.visible_windows(classname) if w.name == name), None)

    def wait_window(self, name, timeout=30, classname="fonika.exe"):
        return wait_until(lambda: self.window_named(name, classname), timeout, f"the window {name!r}")

    def win32_windows(self, caption=CAPTION):
        """The window with that caption and the windows it owns as Windows reports them."""
        status, out = self.probe("windows", caption)
        if status != 0:
            return []
        windows = []
        for line in out.splitlines():
            fields = dict(part.split("=", 1) for part in line.split()[1:] if "=" in part)
            windows.append(Win32Window(line.split()[0], fields))
        return windows

    def main_window(self):
        return next((w for w in self.win32_windows() if w.kind == "main"), None)

    def owned_window(self, class_name):
        return next((w for w in self.win32_windows() if w.kind == "owned" and w.class_name == class_name), None)

    def card(self):
        return self.owned_window("FonikaCardWindow")

    def card_visible(self):
        card = self.card()
        return card if card is not None and card.visible else None

    def about(self):
        return self.owned_window("FonikaAboutWindow")

    def tray_window(self):
        """Wine's own notification area, shown while it holds an icon and no tray host exists."""
        return self.window_named("Wine System Tray", "explorer.exe")

    def tray_host(self):
        """The XEmbed notification area (trayer) when it is on the desktop."""
        return next(iter(self.visible_windows("trayer", by="--class")), None)

    def popup_menu(self):
        """The open pop-up menu: a caption-less window of the program that no program window is."""
        for window in self.visible_windows():
            if window.name == "" and window.height > 250 and window.width < 250:
                return window
        return None

    def wait_menu(self, timeout=15):
        return wait_until(self.popup_menu, timeout, "the context menu")

    # -- pointer and keys --
    def move(self, x, y):
        self.xdotool("mousemove", x, y)

    def click(self, button=1, repeat=1, delay_ms=60):
        if repeat == 1:
            self.xdotool("click", button)
        else:
            self.xdotool("click", "--repeat", repeat, "--delay", delay_ms, button)

    def press(self, button=1):
        self.xdotool("mousedown", button)

    def release(self, button=1):
        self.xdotool("mouseup", button)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def key_down(self, *keys):
        self.xdotool("keydown", *keys)

    def key_up(self, *keys):
        self.xdotool("keyup", *keys)

    def pointer(self):
        return xdesktop.parse_pointer(self.xdotool("getmouselocation", "--shell"))

    # -- screen --
    def screenshot(self):
        """The whole screen as an int16 RGB array, indexed [y, x]."""
        return xdesktop.screenshot(self.base_env, (self.width, self.height)).pixels.astype(np.int16)

    def save_screenshot(self, path):
        subprocess.run(["import", "-silent", "-window", "root", str(path)], env=self.base_env,
                       stdout=self.log, stderr=self.log)

    # -- sound --
    def mark(self):
        check(self.pulse is not None, "this desktop records no sound")
        return self.pulse.recorder.position()

    def sound_since(self, mark, settle=0.5):
        """What the sink played from the mark until `settle` seconds from now."""
        self.pulse.recorder.wait_for(settle)
        return self.pulse.recorder.since(mark)

    def clip_onsets(self, mark, index, settle=0.5):
        """Where clip `index` started since the mark (samples after it), in what the sink played
        until `settle` seconds from now (sound.clip_starts: also a clip whose stream ran dry for a
        few milliseconds near its start, as Wine's sound path now and then does on a busy
        machine)."""
        return clip_starts(self.sound_since(mark, settle), index)

    def wait_clip(self, mark, index, count=1, timeout=10):
        """Waits until clip `index` has started `count` times since the mark; returns the starts."""
        def starts():
            found = self.clip_onsets(mark, index, settle=0)
            return found if len(found) >= count else None
        return wait_until(starts, timeout, f"clip {index} to be heard {count} time(s)", interval=0.2)


# ---------------------------------------------------------------------------------------------
# The program.

class Program:
    """One copy of Fonika.exe in its own folder of the prefix, started and watched."""

    def __init__(self, desktop, folder, exe, args=(), settings=None):
        self.desktop = desktop
        # Each copy starts as for a user who has never run the program.
        self.user_settings_path = desktop.user_settings_folder / "Fonika.ini"
        shutil.rmtree(desktop.user_settings_folder, ignore_errors=True)
        self.folder = desktop.drive_c / "fonika" / folder
        if self.folder.exists():
            subprocess.run(["chattr", "-R", "-i", str(self.folder)], stderr=subprocess.DEVNULL)
            for path in self.folder.rglob("*"):
                if not path.is_symlink():  # a link's target may be gone, or lie outside
                    path.chmod(0o755 if path.is_dir() else 0o644)
            self.folder.chmod(0o755)
            shutil.rmtree(self.folder)
        self.folder.mkdir(parents=True)
        self.exe = self.folder / "Fonika.exe"
        shutil.copy(exe, self.exe)
        self.windows_exe = "C:\\fonika\\" + folder.replace("/", "\\") + "\\Fonika.exe"
        self.settings_path = self.folder / "Fonika.ini"
        if settings is not None:
            self.settings_path.write_bytes(settings)
        self.args = list(args)
        self.process = None
        self.log_path = self.folder.parent / f"{self.folder.name}.log"
        self.log_path.unlink(missing_ok=True)  # a fresh copy: its output only

    def start(self, **env):
        with open(self.log_path, "ab") as log:  # the child keeps its own copy
            self.process = subprocess.Popen(["wine", self.windows_exe, *self.args], env=self.desktop.env(**env),
                                            stdout=log, stderr=log)
        self.desktop.processes.append(self.process)
        return self

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait_exit(self, timeout=20):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout} s") from None

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait(10)

    def main(self, timeout=30):
        """The main window once it is on the screen (found by its caption), as Windows reports it."""
        self.desktop.wait_window(CAPTION, timeout)
        return wait_until(self.desktop.main_window, timeout, "the main window's rectangle")

    def settings_bytes(self):
        """The settings file's bytes: the one beside the exe, else the one in the user's folder;
        None when there is neither."""
        for path in (self.settings_path, self.user_settings_path):
            if path.exists():
                return path.read_bytes()
        return None


@contextlib.contextmanager
def launch(ctx, folder, args=(), settings=None, wait_main=True, **env):
    """Starts a fresh copy of the program for the test `ctx` (a WineTest) with the pointer parked
    outside its windows; yields the Program, and ends it if the test left it running."""
    ctx.desktop.move(*PARK)
    program = Program(ctx.desktop, folder, ctx.exe, args, settings).start(**env)
    ctx.programs.append(program)
    if wait_main:
        program.main()
    # A failing test leaves the program as it is, for its evidence to be kept first; the test's
    # cleanup ends it.
    yield program
    program.kill()


# ---------------------------------------------------------------------------------------------
# The tests: one desktop per module, shared by its tests.

_desktop = None


def setUpModule():
    """The module's desktop (a test module takes this function in as its own setUpModule)."""
    global _desktop
    started = time.monotonic()
    fresh = not (WORK / "desktop" / "prefix" / "system.reg").exists()
    _desktop = Desktop(WORK / "desktop", PROBE).__enter__()
    print(f"     desktop up in {time.monotonic() - started:.1f} s{' (the Wine prefix made)' if fresh else ''}",
          flush=True)


def tearDownModule():
    global _desktop
    if _desktop is not None:
        _desktop.stop()
        _desktop = None


class WineTest(EndToEndTest):
    """A test of Fonika.exe on its module's desktop; every copy it starts (`launch`) is ended
    after it."""

    evidence_folder = str(WORK)

    @property
    def desktop(self):
        return _desktop

    exe = EXE
    work = WORK

    def setUp(self):
        self.programs = []
        self.addCleanup(self._end_programs)
        self.sound_mark = self.desktop.mark() if self.desktop.pulse else None

    def _end_programs(self):
        for program in self.programs:
            program.kill()

    def keep_evidence(self, stem):
        shot = f"{stem}.png"
        self.desktop.save_screenshot(shot)
        lines = [f"screenshot: {shot}", f"windows: {self.desktop.win32_windows()}"]
        if self.sound_mark is not None:
            recording = f"{stem}.wav"
            sound.write_recording(recording, self.desktop.pulse.recorder.since(self.sound_mark))
            lines.append(f"what the sound server played during the test: {recording}")
        for program in self.programs:
            state = "running" if program.running() else f"ended with {program.process.returncode}"
            lines.append(f"program {program.windows_exe}: {state}, output in {program.log_path}")
        return lines


DEFAULT_MARKS = [True] * 11 + [False] * 4


def marks_for(values):
    return list(values) + [False] * 4


def parse_settings(data):
    """Section name -> {key: value} of an INI file in GBK, and the file's lines, read strictly:
    only CR LF ends a line, and a space before a key is part of it."""
    return read_sections(data, any_line_end=False, strip=False)


def still_running_after(d, program, main, symbol):
    """Input is handled in order: once a hover that follows a key has drawn its frame, the key has
    been handled; the program must still be there."""
    hover(d, main, *centre(symbol_spot(symbol)))
    wait_frame(d, main, symbol_spot(symbol), f"the frame on symbol {symbol}")
    check(program.running(), "the program ended")
    check(d.main_window() is not None and d.main_window().visible, "the window is gone")


# ---------------------------------------------------------------------------------------------
# Acting on the program as a person would.

def point_in(window, x, y):
    """The screen position of a client point of a window."""
    return window.client_x + x, window.client_y + y


def hover(desktop, main, x, y):
    desktop.move(*point_in(main, x, y))


def panel(desktop, main, shot=None):
    return main.client(desktop.screenshot() if shot is None else shot)


def wait_panel(desktop, main, predicate, timeout, what):
    """Waits until the chart panel's pixels satisfy the predicate; returns them."""
    def look():
        pixels = panel(desktop, main)
        return [pixels] if predicate(pixels) else None
    return wait_until(look, timeout, what, interval=0.02)[0]


def focus_main(desktop, main):
    """Clicks the empty header of the chart, which activates the main window (and, being on no
    hot spot, hides the card)."""
    hover(desktop, main, *EMPTY_CHART_POINT)
    desktop.click()
    wait_until(lambda: desktop.xdotool("getwindowfocus").strip() == str(desktop.window_named(CAPTION).id),
               10, "the main window to have the keyboard focus")


def open_menu_at(desktop, main, x, y):
    """Right-clicks the chart and waits for the menu. A click that comes while the previous menu
    is still closing is eaten by that menu (as on Windows), so an unanswered click is repeated."""
    hover(desktop, main, x, y)
    for attempt in range(3):
        desktop.click(3)
        try:
            return desktop.wait_menu(timeout=3 if attempt < 2 else 15)
        except Failure:
            if attempt == 2:
                raise
    return None


def read_menu(desktop, menu):
    """The menu's 15 text rows and their check marks, from a screenshot of it."""
    bands, marks = menu_rows(menu.crop(desktop.screenshot()))
    check(len(bands) == len(MENU_ITEMS), f"the menu shows {len(bands)} text rows, expected {len(MENU_ITEMS)}")
    return bands, marks


def choose_menu_item(desktop, menu, item, button=1):
    """Clicks the item (either mouse button chooses) and waits for the menu to close."""
    bands, _ = read_menu(desktop, menu)
    top, bottom = bands[item]
    desktop.move(menu.x + menu.width // 2, menu.y + (top + bottom) // 2)
    desktop.click(button)
    wait_until(lambda: desktop.popup_menu() is None, 10, "the menu to close")


def menu_marks(desktop, main):
    """Opens the menu on the empty header, reads its check marks and closes it again."""
    menu = open_menu_at(desktop, main, *EMPTY_CHART_POINT)
    _, marks = read_menu(desktop, menu)
    desktop.key("Escape")
    wait_until(lambda: desktop.popup_menu() is None, 10, "the menu to close")
    return marks


def toggle_setting(desktop, main, item):
    menu = open_menu_at(desktop, main, *EMPTY_CHART_POINT)
    choose_menu_item(desktop, menu, item)


def click_tray(desktop, button=1):
    """Clicks the program's icon in Wine's notification area. Waits longer than the double-click
    time first, so that two clicks in a row stay two clicks."""
    tray = wait_until(desktop.tray_window, 15, "the notification icon")
    time.sleep(0.6)
    desktop.move(tray.x + 10, tray.y + 10)
    desktop.click(button)


# ---------------------------------------------------------------------------------------------
# Pixel checks.

def colour_at(image, x, y):
    return tuple(int(v) for v in image[y, x])


# How GDI draws the program's frames (frames.Pen).
PEN = frames.GDI_PEN


def covering_boxes(desktop, origin):
    """Where the program's other windows (the card, a menu, the help box) lie over its chart
    panel, whose top-left corner is at `origin` on the screen, as Boxes in panel pixels."""
    return [Box.of_area(w.x - origin[0], w.y - origin[1], w.width, w.height) for w in desktop.visible_windows()
            if w.name != CAPTION]


def frame_problem(pixels, spot, colour=RED, covered=()):
    """What is wrong with the frame on the spot in the panel's pixels (frames.frame_problem), or None."""
    return frames.frame_problem(pixels, spot, PEN, colour, covered)


def has_frame(pixels, spot, colour=RED, covered=()):
    return frame_problem(pixels, spot, colour, covered) is None


def wait_frame(desktop, main, spot, what, colour=RED, timeout=15):
    """Waits until the panel shows the frame on the spot (and no other frame of its colour where
    no other window of the program lies over it; those are read after the screenshot)."""
    def problem():
        pixels = panel(desktop, main)
        return frame_problem(pixels, spot, colour, covering_boxes(desktop, (main.client_x, main.client_y)))
    wait_until_right(problem, timeout, what, interval=0.02)


def drawn_box(pixels, colour):
    """The Box around the pixels of the colour drawn where the chart picture has another; None
    when there are none."""
    return frames.drawn_box(pixels, colour)


def is_plain_chart(pixels):
    """True when the panel shows the chart picture and nothing drawn on it."""
    return frames.chart_problem(pixels) is None


def wait_plain_chart(desktop, main, what="the chart to be cleared", timeout=15):
    wait_until_right(lambda: frames.chart_problem(panel(desktop, main)), timeout, what, interval=0.02)


def picture_difference(pixels, picture):
    """Mean absolute difference between a window's pixels and a picture at its top-left corner."""
    height = min(pixels.shape[0], picture.shape[0])
    width = min(pixels.shape[1], picture.shape[1])
    return float(np.abs(pixels[:height, :width] - picture[:height, :width]).mean())


def shown_card(desktop, card, shot=None):
    """Which card picture the card window shows (1..48), or 0 when it matches none."""
    pixels = card.client(desktop.screenshot() if shot is None else shot)
    differences = [picture_difference(pixels, card_picture(i)) for i in range(1, 49)]
    best = int(np.argmin(differences))
    return best + 1 if differences[best] < 6 else 0


def menu_rows(menu_image):
    """The rows (top, bottom) of the menu's text items, found as bands of dark ink, and whether
    each shows a check mark in the left margin."""
    grey = menu_image.mean(axis=2)
    width = grey.shape[1]
    ink_rows = (grey[:, 16:width - 4] < 110).any(axis=1)
    bands = []
    y = 0
    while y < len(ink_rows):
        if ink_rows[y]:
            start = y
            while y < len(ink_rows) and ink_rows[y]:
                y += 1
            if bands and start - bands[-1][1] < 5:  # a gap inside one line of glyphs
                bands[-1] = (bands[-1][0], y)
            else:
                bands.append((start, y))
        y += 1
    marks = [bool((grey[top:bottom, 2:16] < 110).any()) for top, bottom in bands]
    return bands, marks
