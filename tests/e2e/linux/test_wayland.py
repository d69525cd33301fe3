"""The program on a Wayland desktop: weston, the reference compositor, with and without an X display
(Xwayland) for X programs.

Weston runs on its X11 back end inside a private Xvfb screen, which stands in for the monitor and
the input devices: xdotool moves the pointer on that screen, weston passes it on to its clients,
and a screenshot of that screen is what weston shows. (Weston's headless back end has no pointer
at all: Xwayland 22 crashes on the first xdotool move there.) The Xvfb screen is larger than
weston's window, so that the pointer can enter the window as a person's pointer enters a screen.

With Xwayland the program must choose X, where it can read the pointer and place its own windows;
X windows are placed on weston's screen at their X coordinates, so the screenshot serves both.
"""

import os
import re
import subprocess
import time
import unittest

import numpy as np

from ..common import frames
from ..common.frames import judge_press, watch_press
from .fonika_e2e import (CATEGORY, FIRST_START, PEN, SYMBOL, Box, ProgramTest, Session, card_picture, centre,
                         chart_picture, differing_pixels, settings_file_text, wait_until, wait_until_right, window_image,
                         window_property)

WESTON_SIZE = (1280, 1024)
OUTSIDE = (1350, 1050)  # on the Xvfb screen, beyond weston's window


class WestonSession(Session):
    """A private Wayland desktop: weston on a private Xvfb screen, with Xwayland when asked."""

    screen_size = (1400, 1100)

    def __init__(self, xwayland):
        self.with_xwayland = xwayland
        self.windows_apart = xwayland  # weston draws the pointer into its screen
        self.xwayland = None
        super().__init__(tray=False, audio=False, window_manager=False)

    def _start(self, tray, audio, window_manager):
        for d in ("bin", "home", "xdg"):
            os.makedirs(os.path.join(self.dir, d), mode=0o700, exist_ok=True)
        self._start_display()
        self.outer = self.display
        self.socket = "fonika-wayland-%d" % os.getpid()
        args = ["weston", "--backend=x11-backend.so", "--use-pixman", "--socket=" + self.socket, "--idle-time=0",
                "--width=%d" % WESTON_SIZE[0], "--height=%d" % WESTON_SIZE[1]]
        if self.with_xwayland:
            args.append("--xwayland")
        self._spawn("weston", args)
        wait_until(lambda: os.path.exists(os.path.join(self.env["XDG_RUNTIME_DIR"], self.socket)), what="weston")
        if self.with_xwayland:
            found = wait_until(lambda: re.search(rb"xserver listening on display (:\d+)", self.weston_log()),
                               what="weston's X display")
            self.xwayland = found.group(1).decode()
            self.env["DISPLAY"] = self.xwayland
        self.env["PULSE_SERVER"] = "unix:" + os.path.join(self.dir, "no-pulse.sock")
        # The pointer waits outside weston's window: moving it in is the first thing weston sees.
        run_outer = dict(self.env, DISPLAY=self.outer)
        subprocess.run(["xdotool", "mousemove", str(OUTSIDE[0]), str(OUTSIDE[1])], env=run_outer, check=True)
        # Weston's desktop is up once its panel is drawn along the top.
        wait_until(lambda: self.screenshot().pixels[10, 600].sum() > 0, what="weston's desktop")

    def weston_log(self):
        with open(os.path.join(self.dir, "weston.log"), "rb") as f:
            return f.read()

    @property
    def screen_env(self):
        return dict(self.env, DISPLAY=self.outer)

    @property
    def program_env(self):
        env = dict(self.env, WAYLAND_DISPLAY=self.socket, XDG_SESSION_TYPE="wayland")
        env.pop("QT_QPA_PLATFORM")  # nobody chose a platform
        if self.xwayland is None:
            env.pop("DISPLAY")
        return env

    def move_outer_pointer(self, x, y):
        env = self.screen_env
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=env, check=True)
        wait_until(lambda: subprocess.run(["xdotool", "getmouselocation"], env=env, stdout=subprocess.PIPE,
                                          text=True).stdout.startswith("x:%d y:%d " % (x, y)),
                   interval=0.01, what="the pointer at %d,%d" % (x, y))

    def outer_key(self, *keys):
        subprocess.run(["xdotool", "key"] + list(keys), env=self.screen_env, check=True)


def find_picture(shot, picture):
    """The top-left corner of the first place where the whole picture is on the screen unchanged,
    or None."""
    screen, wanted = shot.pixels, picture.pixels
    height, width = wanted.shape[:2]
    rows, columns = screen.shape[0] - height + 1, screen.shape[1] - width + 1
    if rows <= 0 or columns <= 0:
        return None
    # Candidates: where sixteen pixels spread over the picture's middle row all agree.
    row = height // 2
    candidates = np.ones((rows, columns), dtype=bool)
    for x in np.linspace(0, width - 1, 16).astype(int):
        candidates &= (screen[row:row + rows, x:x + columns] == wanted[row, x]).all(axis=2)
    for y, x in zip(*np.nonzero(candidates)):
        if (screen[y:y + height, x:x + width] == wanted).all():
            return int(x), int(y)
    return None


class XwaylandTest(ProgramTest):
    """A Wayland session that offers an X display: the program runs on X."""

    @classmethod
    def setUpClass(cls):
        cls.session = WestonSession(xwayland=True)

    def test_the_program_chooses_x_and_places_the_card_and_the_menu_itself(self):
        program = self.program()  # found on the X display, with the chart painted on weston's screen
        program.hover_symbol(6)
        card = wait_until(program.card, what="card 6 on the X display")
        px, py = self.session.pointer()
        # The window manager (weston's) may put the card elsewhere; the program asked for its place.
        hints = window_property(self.session.env, card["id"], "WM_NORMAL_HINTS")
        self.assertIn("user specified location: %d, %d" % (px + 50, py + 50), hints)
        wait_until(lambda: differing_pixels(window_image(self.session.env, card["id"]).crop(5, 5, 299, 304),
                                            card_picture(6).crop(0, 0, 299, 304)) == 0, what="the card to show card 6")
        self.assertIsNone(program.frame_problem(SYMBOL[6]), "the red frame around symbol 6")

        # The press animation reaches the screen frame by frame here too.
        program.hover_empty()
        program.wait_chart_cleared("the chart to be cleared")
        program.hover_symbol(41)
        wait_until(program.card, what="card 41")
        time.sleep(self.session.double_click_time)
        spot = SYMBOL[41]
        seen, red_after, reads, rate = watch_press(self.session.xwayland, program.main, (0, 0), spot, PEN)
        self.session.release(1)
        problem = judge_press(seen, red_after, spot, PEN)
        self.assertIsNone(problem, "%s (%d reads, %.0f a second)" % (problem, reads, rate))

        # The menu opens at the pointer + 3: a pop-up that X lets the program place.
        program.hover_empty()
        menu, (x, y) = program.press_for_menu()
        self.assertEqual((menu["x"], menu["y"]), (x + 3, y + 3))
        program.close_menu_with_escape()
        self.close_with_escape(program)
        self.assertEqual(program.settings_bytes(), settings_file_text(FIRST_START))

    def test_a_platform_the_user_chose_is_kept(self):
        program = self.program(wait=False, env={"QT_QPA_PLATFORM": "wayland"})
        wait_until(lambda: find_picture(self.session.screenshot(), chart_picture()), timeout=15,
                   what="the chart on weston's screen")
        self.assertEqual(self.session.windows_of(program.pid), [], "no window on the X display")
        self.assertTrue(program.running())


class NativeWaylandTest(ProgramTest):
    """A Wayland session without X: the program runs on Wayland. It cannot read the pointer's
    place on the screen nor place its windows; the compositor places the card and the menu."""

    @classmethod
    def setUpClass(cls):
        cls.session = WestonSession(xwayland=False)

    def test_the_program_runs_on_wayland_hovers_presses_opens_its_menu_and_closes(self):
        program = self.program(wait=False)
        chart = chart_picture()
        origin = wait_until(lambda: find_picture(self.session.screenshot(), chart), timeout=15,
                            what="the chart on weston's screen")
        session = self.session

        def at(x, y):
            return origin[0] + x, origin[1] + y

        pointer = [None]

        def point_at(x, y):
            session.move_outer_pointer(*at(x, y))
            pointer[0] = (x, y)

        def pointer_box():
            """Where weston draws the pointer into its screen: the arrow and the pointing hand lie
            mostly below and right of the point (the hand reaches 6 pixels left of it, 3 up)."""
            x, y = pointer[0]
            return Box(x - 12, y - 12, x + 36, y + 36)

        def frame_problem(spot, card=None):
            """The red frame on the spot, where the screen shows the chart: not under the pointer,
            nor under the card when it lies over the chart (found by its picture)."""
            shot = session.screenshot()
            covered = [pointer_box()]
            where = find_picture(shot, card_picture(card).crop(0, 0, 299, 304)) if card else None
            if where is not None:
                covered.append(Box.of_area(where[0] - origin[0] - 5, where[1] - origin[1] - 5, 309, 314))
            return program.frame_problem(spot, covered=covered, panel=shot.crop(origin[0], origin[1], 530, 459))

        point_at(*centre(SYMBOL[6]))
        point_at(centre(SYMBOL[6])[0] + 1, centre(SYMBOL[6])[1])
        wait_until_right(lambda: frame_problem(SYMBOL[6], card=6), what="the red frame around symbol 6")
        wait_until(lambda: find_picture(session.screenshot(), card_picture(6).crop(0, 0, 299, 304)),
                   what="card 6 somewhere on the screen")

        # Another symbol: a new card; a press and a release on it.
        point_at(*centre(SYMBOL[9]))
        wait_until(lambda: find_picture(session.screenshot(), card_picture(9).crop(0, 0, 299, 304)),
                   what="card 9")
        subprocess.run(["xdotool", "click", "1"], env=session.screen_env, check=True)
        wait_until_right(lambda: frame_problem(SYMBOL[9], card=9), what="the red frame after the release")

        # The empty header: the card hides. The menu opens there (the compositor places it), and
        # Esc closes it.
        point_at(480, 60)

        def chart_problem():
            return frames.chart_problem(session.screenshot().crop(origin[0], origin[1], 530, 459),
                                        covered=[pointer_box()])
        wait_until_right(chart_problem, what="the chart cleared of its frame and the card")
        wait_until(lambda: find_picture(session.screenshot(), card_picture(9).crop(0, 0, 299, 304)) is None,
                   what="the card to hide")
        before = session.screenshot()
        subprocess.run(["xdotool", "click", "3"], env=session.screen_env, check=True)
        wait_until(lambda: differing_pixels(session.screenshot(), before) > 5000, what="the menu")
        # Where the menu lies: what changed below the chart's top (its title bar may change with
        # the activation).
        changed = (session.screenshot().pixels != before.pixels).any(axis=2)
        changed[:origin[1]] = False
        ys, xs = np.nonzero(changed)
        area = (slice(ys.min(), ys.max() + 1), slice(xs.min(), xs.max() + 1))
        self.assertGreater((ys.max() - ys.min()) * (xs.max() - xs.min()), 100 * 100, "a menu-sized change")
        session.outer_key("Escape")
        wait_until(lambda: (session.screenshot().pixels[area] == before.pixels[area]).all(),
                   what="Esc to close the menu")

        # A category: the read-aloud draws its first symbol's frame; Esc on the chart (clicked on
        # its header, so that it has the keyboard) closes the program during the read-aloud, which
        # saves the settings.
        point_at(*centre(CATEGORY[5]))
        time.sleep(session.double_click_time)
        subprocess.run(["xdotool", "click", "1"], env=session.screen_env, check=True)
        wait_until_right(lambda: frame_problem(SYMBOL[29]), what="the read-aloud's frame on symbol 29")
        session.move_outer_pointer(*at(480, 60))
        subprocess.run(["xdotool", "click", "1"], env=session.screen_env, check=True)
        session.outer_key("Escape")
        self.assertEqual(program.exit_code(), 0, program.log())
        self.assertEqual(program.settings_bytes(), settings_file_text(FIRST_START))

if __name__ == "__main__":
    unittest.main()
