"""The program on screens scaled to 125 %, 150 % and 200 % (QT_SCALE_FACTOR): Qt scales every
window, position and distance; the program draws the double-size pictures for the screen, pixel for
pixel, and the chart's frames on the scaled cells, and reads the pointer back at the scale."""

import math

import numpy as np

from ..common.frames import scaled_outline_box, turned_box
from ..common.scaling import differences_from_doubled, scaled
from .fonika_e2e import ProgramTest, Session, chart, wait_until


def qt_first_pixel(design, factor):
    """The first device pixel whose nearest logical pixel (as Qt rounds a position) is `design`."""
    return math.ceil((design - 0.5) * factor)


class ScaledSession(Session):
    # Room for the window at 200 %: a screen of twice the usual logical size.
    screen_size = (2560, 2048)


class ScalingTest(ProgramTest):
    session_options = {"tray": False}

    @classmethod
    def setUpClass(cls):
        cls.session = ScaledSession(**cls.session_options)

    def start_scaled(self, factor):
        program = self.program(wait=False, env={"QT_SCALE_FACTOR": str(factor)})
        wait_until(lambda: program.main_window(mapped=True), what="the main window at %g" % factor)
        program.main = program.main_window(mapped=True)
        return program

    def panel(self, program, width, height):
        x, y = program.panel_origin()
        return self.session.screenshot().crop(x, y, width, height).pixels.astype(np.int16)

    def wait_frame(self, program, size, before, wanted, what):
        seen = [None]

        def look():
            seen[0] = turned_box(self.chart_pixels(program, size, before), before)
            return seen[0] == wanted
        try:
            wait_until(look, what="%s at %s" % (what, wanted))
        except AssertionError as error:
            raise AssertionError("%s (last seen at %s)" % (error, seen[0])) from None

    def chart_pixels(self, program, size, reference):
        """The chart panel's pixels, with the reference's where the card lies over it."""
        pixels = self.panel(program, *size)
        card = self.card(program)
        if card is not None:
            ox, oy = program.panel_origin()
            left, top = max(card["x"] - ox, 0), max(card["y"] - oy, 0)
            right, bottom = card["x"] + card["width"] - ox, card["y"] + card["height"] - oy
            if right > left and bottom > top:
                pixels[top:bottom, left:right] = reference[top:bottom, left:right]
        return pixels

    @staticmethod
    def card(program):
        windows = [w for w in program.mapped_windows() if w["width"] > 300 and w["height"] > 300]
        return windows[0] if windows else None

    def check_scale(self, factor):
        dpi = round(96 * factor)
        program = self.start_scaled(factor)
        size = (scaled(dpi, 530), scaled(dpi, 459))
        info = program.geometry()
        # Qt makes the window a whole number of device pixels; the chart fills what it covers.
        self.assertLessEqual(abs(info["width"] - 530 * factor), 1, "the window's width at %g" % factor)
        self.assertLessEqual(abs(info["height"] - 459 * factor), 1, "the window's height at %g" % factor)
        # The double chart averaged down, pixel for pixel (at 200 %: as it is).
        wait_until(lambda: differences_from_doubled(self.panel(program, *size), "chart.gif", size)[0] == 0,
                   what="the chart for the scale at %g" % factor)
        before = self.panel(program, *size)

        # Hit-testing at the edges of symbol 1's cell, and the frame on the scaled cell. Qt hands
        # the program whole logical pixels, the nearest to the device pixel: the cell begins at
        # the first device pixel nearer to its design pixel 157 than to 156.
        spot1 = chart.SYMBOL_SPOTS[1]
        spot2 = chart.SYMBOL_SPOTS[2]
        row = scaled(dpi, spot1.top + spot1.height // 2)
        ox, oy = program.panel_origin()
        self.session.move_pointer(ox + qt_first_pixel(spot1.left, factor), oy + row)
        self.wait_frame(program, size, before, scaled_outline_box(spot1, dpi), "the frame of symbol 1 on its first pixel")
        self.session.move_pointer(ox + qt_first_pixel(spot1.left, factor) - 1, oy + row)
        wait_until(lambda: turned_box(self.chart_pixels(program, size, before), before) is None,
                   what="the frame to go one pixel left of symbol 1")
        self.session.move_pointer(ox + qt_first_pixel(spot2.left, factor) - 1, oy + row)
        self.wait_frame(program, size, before, scaled_outline_box(spot1, dpi), "the frame of symbol 1 on its last pixel")
        self.session.move_pointer(ox + qt_first_pixel(spot2.left, factor), oy + row)
        self.wait_frame(program, size, before, scaled_outline_box(spot2, dpi), "the frame of symbol 2 on the next pixel")

        # The card: Qt places and sizes it in logical pixels, 50 of them from the pointer.
        px, py = self.session.pointer()
        card = wait_until(lambda: self.card(program), what="the card at %g" % factor)
        self.assertLessEqual(abs(card["x"] - (px + 50 * factor)), 1.5, "the card's left at %g: %s" % (factor, card))
        self.assertLessEqual(abs(card["y"] - (py + 50 * factor)), 1.5, "the card's top at %g: %s" % (factor, card))
        self.assertLessEqual(abs(card["width"] - 309 * factor), 1, "the card's width at %g" % factor)
        self.assertLessEqual(abs(card["height"] - 314 * factor), 1, "the card's height at %g" % factor)
        # The picture inside the 5-pixel frame, as far as the frame lets it be seen (where a
        # fraction of a device pixel rounds either way, one pixel further in).
        shot = self.session.screenshot().pixels
        frame = int(5 * factor)
        picture = (scaled(dpi, 300), scaled(dpi, 304))
        seen = (card["width"] - 2 * frame - 2, card["height"] - 2 * frame - 2)
        differing = min(differences_from_doubled(shot[card["y"] + dy:, card["x"] + dx:], "cards/02.gif", picture,
                                                 seen)[0]
                        for dx in (frame, frame + 1) for dy in (frame, frame + 1))
        self.assertEqual(differing, 0, "card 2 at %g: pixels that differ from the double picture averaged down" % factor)

        # The menu, 3 logical pixels from the pointer.
        program.hover_empty()
        wait_until(lambda: self.card(program) is None, what="the card to hide")
        px, py = self.session.pointer()
        self.session.press(3)
        self.session.release(3)
        menu = wait_until(lambda: next((w for w in program.mapped_windows() if w["height"] > 300 * factor), None),
                          what="the context menu at %g" % factor)
        self.assertLessEqual(abs(menu["x"] - (px + 3 * factor)), 1.5, "the menu's left at %g" % factor)
        self.assertLessEqual(abs(menu["y"] - (py + 3 * factor)), 1.5, "the menu's top at %g" % factor)
        program.key("Escape")
        wait_until(lambda: not any(w["height"] > 300 * factor for w in program.mapped_windows()),
                   what="the menu to close")
        self.close_with_escape(program)

    def test_125_percent(self):
        self.check_scale(1.25)

    def test_150_percent(self):
        self.check_scale(1.5)

    def test_200_percent(self):
        self.check_scale(2)


if __name__ == "__main__":
    import unittest
    unittest.main()
