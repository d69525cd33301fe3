"""The program under a real window manager (openbox), which draws the frames and moves the focus."""

from .fonika_e2e import setUpModule, tearDownModule  # noqa: F401 (the module's desktop)
from ..common import xdesktop
from .fonika_e2e import (CAPTION, CATEGORY_SPOTS, WineTest, centre, check, covering_boxes, has_frame, launch,
                         symbol_spot, wait_until)

MANAGED = r"Software\Wine\AppDefaults\Fonika.exe\X11 Driver"


def xprop(d, window, *names):
    return d.run(["xprop", "-id", window, *names], check_status=False)


def active_window(d):
    return d.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], check_status=False).split()[-1]


def card_x_window(d):
    return next((w for w in d.visible_windows() if w.name == "" and w.width < 400 and w.height > 250
                 and w.height < 400), None)


class WindowManagerTest(WineTest):
    def test_frame_focus_and_card_under_a_window_manager(self):
        d = self.desktop
        d.reg_add(MANAGED, "Managed", "Y")
        openbox = d.spawn(["openbox", "--sm-disable"])
        try:
            xdesktop.wait_for_window_manager(d.display)
            with launch(self, "openbox", wait_main=False) as program:
                x_main = d.wait_window(CAPTION)
                wait_until(d.main_window, 15, "the main window")
                props = xprop(d, str(x_main.id), "_NET_WM_NAME", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_STATE")
                check(f'"{CAPTION}"' in props, f"the window manager shows another caption: {props}")
                check("_NET_WM_ACTION_MINIMIZE" in props and "_NET_WM_ACTION_CLOSE" in props,
                      f"minimize or close is not offered: {props}")
                check("MAXIMIZE" not in props and "_NET_WM_ACTION_RESIZE" not in props,
                      f"the window can be maximised or resized: {props}")
                check("_NET_WM_STATE_ABOVE" in props, f"the window is not kept above the others: {props}")
                check((x_main.width, x_main.height) == (530, 459), f"the client area is {x_main.width} x {x_main.height}")
                desktop_spot = (1000, 740)  # the bare desktop, away from every window

                def point(spot):
                    where = d.wait_window(CAPTION)  # the window manager may have moved it
                    return where.x + centre(spot)[0], where.y + centre(spot)[1]

                # The card: no taskbar entry, owned by the chart window, active when shown.
                spot = symbol_spot(3)
                d.move(*point(spot))
                wait_until(d.card_visible, 15, "the card")
                card = wait_until(lambda: card_x_window(d), 15, "the card on the screen")
                props = xprop(d, str(card.id), "_NET_WM_STATE", "WM_TRANSIENT_FOR")
                check("_NET_WM_STATE_SKIP_TASKBAR" in props, f"the card would show in the taskbar: {props}")
                check(f"{x_main.id:#x}" in props, f"the card does not belong to the chart window: {props}")
                wait_until(lambda: int(active_window(d), 16) == card.id, 15, "the shown card to be active")

                # A click elsewhere takes the focus from the card: it hides.
                d.move(*desktop_spot)
                d.click()
                wait_until(lambda: not d.card_visible(), 15, "the card to hide when it loses the focus")

                # A second press on the symbol under the pointer keeps the card once.
                d.move(*point(spot))
                d.click()
                wait_until(d.card_visible, 15, "the card after the press")
                card = wait_until(lambda: card_x_window(d), 15, "the card on the screen")
                wait_until(lambda: int(active_window(d), 16) == card.id, 15, "the card to be active again")
                d.move(*desktop_spot)
                d.click()
                wait_until(lambda: int(active_window(d), 16) != card.id, 15, "the card to lose the focus")
                # A hover on a label (it only draws a frame) comes after the focus change: once drawn,
                # the focus change has been handled.
                label = CATEGORY_SPOTS["清辅音"]
                d.move(*point(label))
                def label_framed():
                    where = d.wait_window(CAPTION)
                    shot = d.screenshot()
                    return has_frame(where.crop(shot), label, covered=covering_boxes(d, (where.x, where.y)))
                wait_until(label_framed, 15, "the frame on 清辅音")
                check(d.card_visible(), "the card hid although the repeated press asked to keep it once")
                # The flag was used up: the next card hides at its first loss of focus. (A click on the
                # chart first makes the program the foreground one again, so that its card may take
                # the focus; the window manager refuses that to a program in the background.)
                where = d.wait_window(CAPTION)
                d.move(where.x + 480, where.y + 60)
                d.click()
                wait_until(lambda: not d.card_visible(), 15, "a press on empty chart area to hide the card")
                d.move(*point(symbol_spot(4)))
                wait_until(lambda: int(active_window(d), 16) == card.id and d.card_visible(), 15,
                           "the card of symbol 4 to be shown and active")
                d.move(*desktop_spot)
                d.click()
                wait_until(lambda: not d.card_visible(), 15, "the card to hide at the next loss of focus")

                x_main = d.wait_window(CAPTION)
                d.move(x_main.x + 480, x_main.y + 60)
                d.click()
                wait_until(lambda: int(active_window(d), 16) == x_main.id, 15, "the chart window to be active")
                d.key("Escape")
                check(program.wait_exit() == 0, "Esc did not end the program under the window manager")
        finally:
            openbox.terminate()
            openbox.wait(10)
            d.reg_add(MANAGED, "Managed", "N")
