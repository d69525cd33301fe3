"""The notification icon: the hidden start, showing and hiding the chart, the menu on the right
button's release, the tip, and a tray host that appears late or restarts."""

import time
import unittest

from .fonika_e2e import FIRST_START, TRAY_GRACE, ProgramTest, settings_file_text, wait_until


class HiddenStartTest(ProgramTest):
    def test_started_hidden_only_the_icon_shows_and_a_left_press_toggles_the_chart(self):
        program = self.program("隐藏", wait=False)
        icon = program.tray_icon()
        # The chart must stay hidden: past the moment the program would show it for want of a tray.
        time.sleep(TRAY_GRACE + 1.0)
        self.assertFalse(program.is_mapped(), "no window after a hidden start")
        self.assertTrue(all(w["width"] <= 32 and w["height"] <= 32 for w in program.mapped_windows()),
                        "nothing but the icon")
        self.session.move_pointer(*icon)
        self.session.click(1)
        wait_until(program.is_mapped, what="the chart to show")
        program.wait_main_window()
        self.session.move_pointer(*program.tray_icon())
        self.session.click(1)
        wait_until(lambda: not program.is_mapped(), what="the chart to hide")
        self.session.click(1)
        wait_until(program.is_mapped, what="the chart to show again")
        self.close_with_escape(program)
        self.assertEqual(self.session.tray_icons(), [], "the icon goes with the program")

    def test_hidden_the_icon_menu_still_opens_the_about_window_and_exits(self):
        program = self.program("隐藏", wait=False)
        program.open_tray_menu()
        program.choose_in_open_menu("关于")
        about = wait_until(program.about, what="the about window over a hidden chart")
        self.session.xdotool("windowactivate", "--sync", about["id"])
        program.key("Escape")
        wait_until(lambda: program.about() is None, what="Esc to close the about window")
        self.assertFalse(program.is_mapped(), "the chart stays hidden")
        program.open_tray_menu()
        program.choose_in_open_menu("退出")
        self.assertEqual(program.exit_code(), 0)
        self.assertIsNotNone(program.settings_bytes(), "退出 saved the settings")

    def test_other_first_arguments_show_the_chart(self):
        for args in (("隐藏x",), ("x", "隐藏")):
            program = self.program(*args)
            self.assertTrue(program.is_mapped(), args)
            program.kill()


class IconMouseTest(ProgramTest):
    def test_the_menu_opens_on_the_right_release_and_is_the_chart_menu(self):
        program = self.program()
        chart_menu = program.open_menu()
        chart_image = self.session.screenshot().crop(chart_menu["x"], chart_menu["y"], chart_menu["width"],
                                                     chart_menu["height"])
        program.key("Escape")
        wait_until(lambda: program.popup_menu() is None, what="the menu to close")

        self.session.move_pointer(*program.tray_icon())
        self.session.press(3)
        time.sleep(0.5)  # the press alone must open nothing
        self.assertIsNone(program.popup_menu(), "nothing happens until the button is released")
        self.session.release(3)
        menu = wait_until(program.popup_menu, what="the menu on the release")
        time.sleep(0.3)
        image = self.session.screenshot().crop(menu["x"], menu["y"], menu["width"], menu["height"])
        self.assertEqual((menu["width"], menu["height"]), (chart_menu["width"], chart_menu["height"]))
        self.assertTrue((image.pixels == chart_image.pixels).all(), "the same menu with the same marks")
        program.choose_in_open_menu("Esc键退出")
        self.assertTrue(program.running())
        program.focus()
        program.key("Escape")
        time.sleep(1.0)
        self.assertTrue(program.running(), "the choice made in the icon's menu took effect")
        program.kill()

    def test_hovering_the_icon_shows_its_tip(self):
        program = self.program()
        x, y = program.tray_icon()
        self.session.move_pointer(x - 2, y)
        self.session.move_pointer(x, y)
        tip = wait_until(lambda: [w for w in program.mapped_windows() if w["y"] > 20 and w["height"] < 40],
                         what="the tip window")[0]
        image = self.session.screenshot().crop(tip["x"], tip["y"], tip["width"], tip["height"])
        dark = (image.pixels.sum(axis=2) < 200).sum()
        self.assertGreater(dark, 30, "the tip carries text")
        self.assertGreater(tip["width"], 40)


class TrayHostTest(ProgramTest):
    session_options = {"tray": False}

    def test_without_a_tray_host_the_program_runs_and_the_icon_docks_once_one_appears(self):
        program = self.program()
        self.assertEqual(self.session.tray_host(), 0)
        program.hover_symbol(1)
        wait_until(program.card, what="the chart to work without a tray")
        self.session.start_tray()
        self.addCleanup(self.session.stop_tray)
        self.session.move_pointer(*program.tray_icon())
        self.session.click(1)
        wait_until(lambda: not program.is_mapped(), what="the docked icon to hide the chart")

        # The tray host restarts: the icon comes back and still works.
        self.session.stop_tray()
        wait_until(lambda: self.session.tray_host() == 0, what="the tray host to go")
        self.assertTrue(program.running())
        self.session.start_tray()
        self.session.move_pointer(*program.tray_icon())
        self.session.click(1)
        wait_until(program.is_mapped, what="the icon to work after the restart")
        self.close_with_escape(program)
        self.assertEqual(program.settings_bytes(), settings_file_text(FIRST_START))


class NoNotificationAreaTest(ProgramTest):
    """A desktop with no tray at all (neither an X tray nor a D-Bus one), as GNOME without the
    AppIndicator extension: a hidden start would leave nothing on the screen."""
    session_options = {"tray": False}

    def start_hidden(self):
        """The program started hidden, its standard error kept apart; returns (program, the
        file its standard error goes to)."""
        program = self.program(start=False)
        errors = program.log_path + ".stderr"
        program.start("隐藏", wait=False, wrapper=("sh", "-c", 'exec "$@" 2>"$0"', errors))
        return program, errors

    def test_started_hidden_the_window_shows_and_standard_error_says_why(self):
        program, errors = self.start_hidden()
        wait_until(program.is_mapped, what="the window to show, there being no tray for the icon")
        program.wait_main_window()
        with open(errors, encoding="utf-8") as f:
            said = f.read()
        self.assertEqual(said.count("no notification area"), 1, said)
        self.assertIn("隐藏", said)
        self.close_with_escape(program)

    def test_a_tray_that_comes_within_moments_keeps_it_hidden(self):
        # At log-on the program may start a moment before the panel with its tray.
        program, errors = self.start_hidden()
        self.session.start_tray()
        self.addCleanup(self.session.stop_tray)
        program.tray_icon()
        time.sleep(TRAY_GRACE + 1.0)
        self.assertFalse(program.is_mapped(), "the icon is there: the window stays hidden")
        with open(errors, encoding="utf-8") as f:
            self.assertEqual(f.read(), "")


if __name__ == "__main__":
    unittest.main()
