"""The notification icon: hidden start, show and hide, shell restarts, tray hosts."""

import os
import signal
import time

from .fonika_e2e import setUpModule, tearDownModule  # noqa: F401 (the module's desktop)
from .fonika_e2e import (CAPTION, EMPTY_CHART_POINT, Program, WineTest, centre, check, click_tray, focus_main, hover,
                         is_plain_chart, launch, symbol_spot, wait_frame, wait_panel, wait_plain_chart, wait_until)


def main_visible(d):
    main = d.main_window()
    check(main is not None, "the main window is gone")
    return main.visible


def program_windows(d):
    """The program's windows on the screen with the chart's caption (one per copy that shows)."""
    return [w for w in d.visible_windows() if w.name == CAPTION]


class TrayTest(WineTest):
    def test_hidden_start_shows_only_the_icon(self):
        d = self.desktop
        with launch(self, "hidden", args=["隐藏"], wait_main=False) as program:
            wait_until(d.tray_window, 20, "the notification icon")
            main = wait_until(d.main_window, 10, "the main window to exist")
            check(not main.visible, "started with 隐藏, the window is visible")
            check(d.window_named(CAPTION) is None, "started with 隐藏, the window is on the screen")
            click_tray(d)
            main = program.main()
            hover(d, main, *centre(symbol_spot(7)))
            wait_frame(d, main, symbol_spot(7), "the chart to answer the pointer")
            click_tray(d)
            wait_until(lambda: not main_visible(d), 15, "a left click on the icon to hide the window")
            click_tray(d)
            main = program.main()
            focus_main(d, main)
            d.key("Escape")
            check(program.wait_exit() == 0, "Esc did not end the program with code 0")
            # Closing removes the icon: nothing stale is left in the notification area.
            wait_until(lambda: d.tray_window() is None, 15, "the icon to be removed")

    def test_a_different_first_argument_shows_the_window(self):
        d = self.desktop
        for args in (["其他", "隐藏"], ["隐藏x"]):
            with launch(self, "shown", args=args) as program:
                check(main_visible(d), f"started with {args}, the window is not visible")
                program.kill()

    def test_taskbar_created_brings_the_icon_back(self):
        d = self.desktop
        with launch(self, "taskbar") as program:
            program.main()
            wait_until(d.tray_window, 15, "the notification icon")
            # The shell loses every icon (as when it crashes) and announces its new taskbar.
            d.probe("forget-icon", CAPTION, check_status=True)
            wait_until(lambda: d.tray_window() is None, 15, "the icon to be gone")
            d.probe("taskbar-created", check_status=True)
            wait_until(d.tray_window, 15, "the icon to come back after TaskbarCreated")
            click_tray(d)
            wait_until(lambda: not main_visible(d), 15, "the icon that came back to hide the window")
            # Announced again while the icon is there: adding it fails, and that is fine.
            d.probe("taskbar-created", check_status=True)
            click_tray(d)
            program.main()
            check(program.running(), "the program ended after a second TaskbarCreated")

    def test_right_release_on_the_icon_opens_the_menu(self):
        d = self.desktop
        with launch(self, "traymenu") as program:
            program.main()
            tray = wait_until(d.tray_window, 15, "the notification icon")
            d.move(tray.x + 10, tray.y + 10)
            d.press(3)
            d.release(3)
            menu = d.wait_menu()
            x, y = d.pointer()
            check((menu.x, menu.y) == (x + 3, y + 3),
                  f"the menu's corner is at {menu.x},{menu.y}, expected {x + 3},{y + 3}")
            d.key("Escape")
            wait_until(lambda: d.popup_menu() is None, 10, "the menu to close")

    def test_a_tray_host_holds_the_icon(self):
        """With an XEmbed notification area on the desktop the icon docks there and works."""
        d = self.desktop
        trayer = d.spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
                          "--SetDockType", "true", "--expand", "false"])
        try:
            wait_until(d.tray_host, 15, "the tray host")
            with launch(self, "trayer") as program:
                program.main()
                host = wait_until(lambda: d.tray_host() if d.tray_host().width >= 16 else None, 15,
                                  "the icon to dock in the tray host")
                check(d.tray_window() is None, "Wine's own notification area opened although a tray host exists")
                d.move(host.x + host.width - 8, host.y + host.height // 2)
                d.click()
                wait_until(lambda: not main_visible(d), 15, "a click on the docked icon to hide the window")
        finally:
            trayer.terminate()
            trayer.wait(10)

    def test_no_notification_area_then_a_shell_comes(self):
        """No notification area at all: the program runs and closes as usual; when a shell with a
        tray host comes up and announces itself, the icon appears there."""
        d = self.desktop
        d.reg_add(r"Software\Wine\X11 Driver", "ShowSystray", "N")
        d.restart_wine()
        trayer = None
        try:
            with launch(self, "notray") as program:
                main = program.main()
                hover(d, main, *centre(symbol_spot(9)))
                wait_frame(d, main, symbol_spot(9), "the chart to answer the pointer")
                check(d.tray_window() is None, "a notification area showed although there is none")
                trayer = d.spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height",
                                  "32", "--SetDockType", "true", "--expand", "false"])
                wait_until(d.tray_host, 15, "the tray host")
                d.probe("forget-icon", CAPTION)
                d.probe("taskbar-created", check_status=True)
                host = wait_until(lambda: d.tray_host() if d.tray_host().width >= 16 else None, 15,
                                  "the icon to dock once the shell announced its taskbar")
                d.move(host.x + host.width - 8, host.y + host.height // 2)
                d.click()
                wait_until(lambda: not main_visible(d), 15, "a click on the icon to hide the window")
                time.sleep(0.6)  # longer than the double-click time: two clicks, not a double-click
                d.click()
                main = program.main()
                hover(d, main, *EMPTY_CHART_POINT)
                focus_main(d, main)
                d.key("Escape")
                check(program.wait_exit() == 0, "Esc did not end the program with code 0")
        finally:
            if trayer is not None:
                trayer.terminate()
                trayer.wait(10)
            d.reg_delete(r"Software\Wine\X11 Driver", "ShowSystray")
            d.restart_wine()

    def test_a_later_start_brings_the_first_copy_forward_and_ends(self):
        """A start while a copy runs (the hidden one from the Run key, say) makes no window, icon or
        sound of its own: it brings the first copy's window forward, restored, and ends; a later start
        with 隐藏 just ends."""
        d = self.desktop
        with launch(self, "first", args=["隐藏"], wait_main=False) as first:
            wait_until(d.tray_window, 20, "the first copy's notification icon")
            wait_until(d.main_window, 10, "the first copy's main window to exist")

            def later(folder, *args):
                program = Program(d, folder, self.exe, args)
                self.programs.append(program.start())
                check(program.wait_exit(20) == 0, f"the later start {list(args)} did not end with code 0")
                return program

            later("later-hidden", "隐藏")
            check(not d.main_window().visible, "a later hidden start showed the first copy's window")
            later("later")
            main = wait_until(lambda: d.main_window() if d.main_window().visible else None, 15,
                              "the first copy's window to come forward")
            check(len(program_windows(d)) == 1, f"windows with the chart's caption: {program_windows(d)}")
            check(first.running(), "the first copy ended")
            # Minimised, it comes back restored.
            d.probe("minimise", CAPTION, check_status=True)
            wait_until(lambda: d.main_window().iconic, 15, "the window to be minimised")
            later("later-again")
            wait_until(lambda: not d.main_window().iconic and d.main_window().visible, 15,
                       "the minimised window to come back restored")
            main = first.main()
            hover(d, main, *centre(symbol_spot(3)))
            wait_frame(d, main, symbol_spot(3), "the first copy to answer the pointer")
            focus_main(d, main)
            d.key("Escape")
            check(first.wait_exit() == 0, "Esc did not end the first copy with code 0")
        # With the first copy gone, a start is the first again.
        with launch(self, "first") as program:
            check(program.running(), "a start after the first copy ended did not run")

    def test_a_start_while_the_first_copy_is_ending_runs_once_it_has_ended(self):
        """A copy that is ending (closed a moment ago, still saving: its window answers nothing,
        and it still holds the mutex) is stood in for by a first copy that is stopped. A start then
        gets no answer; it must not end as if served, but wait and run once the other is gone."""
        d = self.desktop
        with launch(self, "first") as first:
            os.kill(first.process.pid, signal.SIGSTOP)
            try:
                again = Program(d, "again", self.exe, [])
                self.programs.append(again.start())
                deadline = time.monotonic() + 4  # past the 2 s in which an answer is waited for
                while time.monotonic() < deadline:
                    check(again.running(), "the start ended while no first copy answered")
                    time.sleep(0.2)
            finally:
                os.kill(first.process.pid, signal.SIGKILL)
            first.process.wait(10)
            wait_until(lambda: d.main_window() is not None and d.main_window().visible, 30,
                       "the start to run as the first copy once the other is gone")
            check(again.running(), "the start that waited ended")
            again.main()
            check(len(program_windows(d)) == 1, f"windows with the chart's caption: {program_windows(d)}")

    def test_the_icon_brings_back_a_minimised_or_covered_window(self):
        """A left press on the icon shows the window restored and in front: a minimised one comes back,
        one that another window covers comes to the front; only a window shown in front is hidden."""
        d = self.desktop
        with launch(self, "restore") as program:
            main = program.main()
            d.probe("minimise", CAPTION, check_status=True)
            wait_until(lambda: d.main_window().iconic, 15, "the window to be minimised")
            click_tray(d)
            wait_until(lambda: not d.main_window().iconic and d.main_window().visible, 15,
                       "the minimised window to come back")
            main = program.main()
            wait_plain_chart(d, main, "the chart on the screen again")
            cover = d.spawn(["wine", str(d.probe_exe), "cover", CAPTION])
            try:
                wait_panel(d, main, lambda p: not is_plain_chart(p), 15, "another window over the chart")
                click_tray(d)
                wait_plain_chart(d, main, "the covered window to come to the front")
                check(d.main_window().visible, "the covered window was hidden")
                click_tray(d)
                wait_until(lambda: not d.main_window().visible, 15, "a press to hide the window shown in front")
            finally:
                cover.kill()
                cover.wait(10)
