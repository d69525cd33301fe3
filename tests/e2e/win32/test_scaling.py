"""The program on screens scaled to 125 %, 150 % and 200 % (Windows' LogPixels, which Wine takes
over), and a running program whose screen's scale changes (WM_DPICHANGED, which Wine never sends:
the probe sends it as Windows does when a window moves to a screen of another scale).

Everything the program draws or places grows by the screen's scale, rounded to the nearest pixel
(a half down), and the double-size pictures are shown instead of the natural ones stretched. At
96 dpi nothing changes: the rest of the suite checks those pixels exactly."""

import numpy as np

from .fonika_e2e import setUpModule, tearDownModule  # noqa: F401 (the module's desktop)
from ..common.frames import scaled_outline_box, turned_box
from ..common.scaling import differences_from_doubled, doubled_picture, scaled
from .fonika_e2e import (CAPTION, EMPTY_CHART_POINT, MENU_ABOUT, MENU_CANCEL, WineTest, chart_picture, check,
                         choose_menu_item, focus_main, launch, panel, symbol_spot, wait_until)


def check_picture(pixels, relative, size, what, seen=None):
    """The pixels show the double picture averaged down to this size, pixel for pixel (as far as
    `seen` of it is visible)."""
    differing, mean = differences_from_doubled(pixels, relative, size, seen)
    check(differing == 0, f"{what}: {differing} pixels differ from the double picture averaged down to {size} "
                          f"(mean difference {mean:.2f})")


def chart_pixels(d, main, reference):
    """The chart panel as the screen shows it, where the card lies over it the reference's pixels
    instead (the card's own red text is no frame)."""
    pixels = panel(d, main)
    card = d.card_visible()
    if card is not None:
        left, top = max(card.left - main.client_x, 0), max(card.top - main.client_y, 0)
        right, bottom = card.right - main.client_x, card.bottom - main.client_y
        if right > left and bottom > top:
            pixels[top:bottom, left:right] = reference[top:bottom, left:right]
    return pixels


def wait_turned_box(d, main, before, wanted, what):
    seen = []

    def look():
        box = turned_box(chart_pixels(d, main, before), before)
        seen[:] = [box]
        return box if box is not None and all(abs(a - b) <= 1 for a, b in zip(box, wanted)) else None
    try:
        wait_until(look, 15, f"{what} at {wanted}", interval=0.05)
    except Exception as error:
        raise type(error)(f"{error} (last seen at {seen[0] if seen else None})") from None


def wait_plain(d, main, before, what):
    wait_until(lambda: turned_box(chart_pixels(d, main, before), before) is None, 15, what, interval=0.05)


def move_to_design(d, main, dpi, x, y):
    """The pointer onto the screen pixel where design pixel (x, y) of the chart begins."""
    d.move(main.client_x + scaled(dpi, x), main.client_y + scaled(dpi, y))


def menu_window(d):
    """The open pop-up menu: a visible caption-less window of the program while the card is
    hidden."""
    return next((w for w in d.visible_windows() if w.name == ""), None)


def check_scaled_program(ctx, dpi):
    d = ctx.desktop
    with d.scaled_screen(dpi) as screen, launch(ctx, f"dpi{dpi}") as program:
        main = program.main()
        # Centred with the nominal size at this scale, the client area exactly the scaled chart.
        panel_size = (scaled(dpi, 530), scaled(dpi, 459))
        check((main.client_width, main.client_height) == panel_size,
              f"at {dpi} dpi the client area is {main.client_width} x {main.client_height}, expected {panel_size}")
        corner = ((screen[0] - scaled(dpi, 536)) // 2, (screen[1] - scaled(dpi, 488)) // 2)
        check((main.left, main.top) == corner, f"at {dpi} dpi the window's corner is at {main.left},{main.top}, "
                                               f"expected the scaled nominal size centred at {corner}")
        before = panel(d, main)
        check_picture(before, "chart.gif", panel_size, f"the chart at {dpi} dpi")  # at 200 %: the double as it is

        # Hit-testing at the scaled edges: the first screen pixel of symbol 1's cell hits it, the
        # one before it nothing; the last pixel of the cell still hits it, the next one symbol 2.
        spot1, spot2 = symbol_spot(1), symbol_spot(2)
        row = spot1.top + spot1.height // 2
        d.move(main.client_x + scaled(dpi, spot1.left), main.client_y + scaled(dpi, row))
        wait_turned_box(d, main, before, scaled_outline_box(spot1, dpi), f"at {dpi} dpi the frame of symbol 1 on its first pixel")
        d.move(main.client_x + scaled(dpi, spot1.left) - 1, main.client_y + scaled(dpi, row))
        wait_plain(d, main, before, f"at {dpi} dpi the frame to go one pixel left of symbol 1")
        d.move(main.client_x + scaled(dpi, spot2.left) - 1, main.client_y + scaled(dpi, row))
        wait_turned_box(d, main, before, scaled_outline_box(spot1, dpi), f"at {dpi} dpi the frame of symbol 1 on its last pixel")
        d.move(main.client_x + scaled(dpi, spot2.left), main.client_y + scaled(dpi, row))
        wait_turned_box(d, main, before, scaled_outline_box(spot2, dpi), f"at {dpi} dpi the frame of symbol 2 on the next pixel")

        # The card: its scaled size at the scaled distance from the pointer, showing the card for
        # this scale.
        x, y = d.pointer()
        offset = scaled(dpi, 50)
        card = wait_until(lambda: (lambda c: c if c and (c.left, c.top) == (x + offset, y + offset) else None)(
            d.card_visible()), 15, f"the card at the pointer + {offset}")
        check((card.width, card.height) == (scaled(dpi, 309), scaled(dpi, 314)),
              f"at {dpi} dpi the card is {card.width} x {card.height}, expected {scaled(dpi, 309)} x {scaled(dpi, 314)}")
        picture = (scaled(dpi, 300), scaled(dpi, 304))
        seen = (min(picture[0], card.client_width), min(picture[1], card.client_height))
        check_picture(card.client(d.screenshot()), "cards/02.gif", picture, f"card 2 at {dpi} dpi", seen)

        # The menu 3 scaled pixels right of and below the pointer; 取消菜单 closes it.
        move_to_design(d, main, dpi, *EMPTY_CHART_POINT)
        wait_until(lambda: not d.card_visible(), 15, "the card to hide over empty chart area")
        x, y = d.pointer()
        d.click(3)
        menu = wait_until(lambda: menu_window(d), 15, "the context menu")
        check((menu.x, menu.y) == (x + scaled(dpi, 3), y + scaled(dpi, 3)),
              f"at {dpi} dpi the menu's corner is at {menu.x},{menu.y}, expected the pointer {x},{y} + {scaled(dpi, 3)}")
        choose_menu_item(d, menu, MENU_CANCEL)
        if dpi == 144:
            check_scaled_about_window(d, main, dpi, screen)
        focus_main(d, main)
        d.key("Escape")  # and the window, which Esc closes
        check(program.wait_exit() == 0, f"at {dpi} dpi the program did not end with code 0 after Esc")


def check_scaled_about_window(d, main, dpi, screen):
    """The about window at this scale: its size, centred, the two pictures for this scale at their
    scaled places, a link's text in the scaled font inside its scaled rectangle."""
    move_to_design(d, main, dpi, *EMPTY_CHART_POINT)
    d.click(3)
    choose_menu_item(d, wait_until(lambda: menu_window(d), 15, "the context menu"), MENU_ABOUT)
    about = wait_until(lambda: d.about() if d.about() and d.about().visible else None, 15, "the about window")
    size = (scaled(dpi, 356), scaled(dpi, 395))
    check((about.width, about.height) == size, f"at {dpi} dpi the about window is {about.width} x {about.height}, "
                                               f"expected {size}")
    corner = ((screen[0] - size[0]) // 2, (screen[1] - size[1]) // 2)
    check((about.left, about.top) == corner, f"at {dpi} dpi the about window is at {about.left},{about.top}, "
                                             f"not centred at {corner}")
    client = about.client(d.screenshot())
    logo = (scaled(dpi, 350), scaled(dpi, 195))
    check_picture(client, "logo.gif", logo, f"the logo at {dpi} dpi", (min(logo[0], about.client_width), logo[1]))
    left, top = scaled(dpi, 8), scaled(dpi, 198)
    check_picture(client[top:, left:], "author.gif", (scaled(dpi, 150), scaled(dpi, 150)),
                  f"the author picture at {dpi} dpi")
    # 超级链接框4 at 159, 360, 185 x 20: its blue text, centred, as tall as the scaled font makes it.
    link = client[scaled(dpi, 360):scaled(dpi, 380), scaled(dpi, 159):scaled(dpi, 344)]
    blue = (link[:, :, 2] > 150) & (link[:, :, 0] < 120) & (link[:, :, 1] < 120)
    ys, xs = np.nonzero(blue)
    check(len(xs) > 100, f"at {dpi} dpi the link 超级链接框4 shows {len(xs)} blue pixels in its scaled place")
    height = int(ys.max() - ys.min() + 1)
    check(height >= 14, f"at {dpi} dpi the link's text is {height} pixels high: the 12-pixel font is not scaled")
    d.key("Escape")
    wait_until(lambda: d.about() is None or not d.about().visible, 10, "Esc to close the about window")


class ScalingTest(WineTest):
    def test_125_percent(self):
        check_scaled_program(self, 120)


    def test_150_percent(self):
        check_scaled_program(self, 144)


    def test_200_percent(self):
        check_scaled_program(self, 192)


    def test_a_new_scale_rescales_the_running_program_and_96_dpi_comes_back_exact(self):
        """Windows tells a window that moved to a screen of another scale with WM_DPICHANGED and the
        rectangle it suggests; the program shows the chart, its frame and the card at that scale and
        reads the pointer at it, and back at 96 dpi every pixel is as it was."""
        d = self.desktop
        dpi = 144
        natural_chart = chart_picture()
        with launch(self, "rescale") as program:
            main = program.main()
            spot = symbol_spot(6)
            d.move(main.client_x + spot.left + 18, main.client_y + spot.top + 16)
            wait_turned_box(d, main, natural_chart, scaled_outline_box(spot, 96), "the frame on symbol 6 at 96 dpi")
            # Where the system would put the window on the new screen: its corner kept on the screen.
            suggested = (10, 0, 10 + scaled(dpi, 536), scaled(dpi, 488))
            status, _ = d.probe("dpi-changed", CAPTION, "-", str(dpi), *map(str, suggested))
            check(status == 0, "the probe could not send WM_DPICHANGED")
            main = wait_until(lambda: (lambda m: m if m and (m.client_width, m.client_height) == (795, 688) else None)(
                d.main_window()), 15, "the client area to become the chart at 150 %, 795 x 688")
            check((main.left, main.top) == suggested[:2], f"the window is at {main.left},{main.top}, not where the "
                                                          f"system suggested ({suggested[0]},{suggested[1]})")
            # The frame stays on symbol 6, drawn at the new scale, over the chart for that scale.
            expected_chart = doubled_picture("chart.gif", (795, 688))
            shown = chart_pixels(d, main, expected_chart)
            box = turned_box(shown, expected_chart)
            check(box is not None and all(abs(a - b) <= 1 for a, b in zip(box, scaled_outline_box(spot, dpi))),
                  f"after the change the frame lies at {box}, expected {scaled_outline_box(spot, dpi)}")
            outside = np.ones(shown.shape[:2], bool)
            left, top, right, bottom = scaled_outline_box(spot, dpi)
            outside[top - 1:bottom + 2, left - 1:right + 2] = False
            differing = int((np.abs(shown - expected_chart).max(axis=2) > 0)[outside].sum())
            check(differing == 0, f"after the change {differing} pixels of the chart away from the frame differ from the "
                                  f"double picture averaged down")
            # The pointer is read at the new scale: the middle of symbol 1's scaled cell (which at
            # 96 dpi would be symbol 14's) hits symbol 1.
            spot1 = symbol_spot(1)
            move_to_design(d, main, dpi, spot1.left + 18, spot1.top + 16)
            wait_turned_box(d, main, expected_chart, scaled_outline_box(spot1, dpi), "the frame of symbol 1 at 150 %")
            # The card, told of the same scale, takes its size there at its place.
            card = wait_until(d.card_visible, 15, "the card of symbol 1")
            corner = (card.left, card.top)
            status, _ = d.probe("dpi-changed", CAPTION, "FonikaCardWindow", str(dpi), str(card.left), str(card.top),
                                str(card.left + 463), str(card.top + 471))
            check(status == 0, "the probe could not send WM_DPICHANGED to the card")
            card = wait_until(lambda: (lambda c: c if c and (c.width, c.height) == (463, 471) else None)(d.card_visible()),
                              15, "the card to become 463 x 471")
            check((card.left, card.top) == corner, f"the card moved from {corner} to {card.left},{card.top}")
            check_picture(card.client(d.screenshot()), "cards/01.gif", (450, 456), "card 1 after the change")

            # Back at 96 dpi: the very pixels of the start.
            status, _ = d.probe("dpi-changed", CAPTION, "-", "96", "10", "0", "546", "488")
            check(status == 0, "the probe could not send WM_DPICHANGED back to 96 dpi")
            main = wait_until(lambda: (lambda m: m if m and (m.client_width, m.client_height) == (530, 459) else None)(
                d.main_window()), 15, "the client area to become 530 x 459 again")
            d.move(main.client_x + 300, main.client_y + 20)  # the header: the frame and the card go
            wait_until(lambda: not d.card_visible() and np.array_equal(panel(d, main), natural_chart), 15,
                       "the chart at 96 dpi to be the natural picture pixel for pixel again")
