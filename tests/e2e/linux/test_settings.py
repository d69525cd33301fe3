"""The context menu and the eleven settings: the menu at the pointer, its marks, the settings file
after closing, keep-on-top, Esc-closes, and the autostart entry."""

import os
import signal
import time
import unittest

import numpy as np

from .fonika_e2e import (MENU_ITEMS, ProgramTest, find_onsets, parse_desktop_exec, settings_file_text,
                         wait_until)
from ..common.settings_file import ALL_ON


def row_bands(before, after):
    """The rows (y) where two screenshots of the menu differ, grouped into bands."""
    rows = np.nonzero((before.pixels != after.pixels).any(axis=2).any(axis=1))[0]
    bands = []
    for y in rows:
        if bands and y - bands[-1][1] <= 1:
            bands[-1][1] = y
        else:
            bands.append([y, y])
    return bands


class MenuTest(ProgramTest):
    def menu_image(self, program):
        menu = program.open_menu()
        # The menu is painted once it is mapped; two equal screenshots in a row mean it is done.
        previous = None
        while True:
            image = self.session.screenshot().crop(menu["x"], menu["y"], menu["width"], menu["height"])
            if previous is not None and (image.pixels == previous.pixels).all():
                break
            previous = image
            time.sleep(0.05)
        program.key("Escape")
        wait_until(lambda: program.popup_menu() is None, what="the menu to close")
        return image

    def test_toggling_a_setting_flips_its_mark_and_its_effect(self):
        program = self.program()
        recorder = self.recorder()
        before = self.menu_image(program)
        program.choose("移过时发音")
        after = self.menu_image(program)
        bands = row_bands(before, after)
        self.assertEqual(len(bands), 1, "exactly one entry's mark changed")
        top, bottom = bands[0]
        self.assertLess(bottom, before.size[1] / 15, "the first entry's row")
        columns = np.nonzero((before.pixels != after.pixels).any(axis=2).any(axis=0))[0]
        self.assertLess(columns.max(), 30, "only the check mark at the left changed")

        # The hover now shows the card but plays nothing.
        program.hover_symbol(30)
        wait_until(program.card, what="card 30")
        time.sleep(1.0)
        self.assertEqual(find_onsets(recorder.samples(), 30), [])

        program.hover_empty()
        program.choose("移过时发音")
        again = self.menu_image(program)
        self.assertTrue((again.pixels == before.pixels).all(), "toggled twice, the menu is as it was")
        # Neither choice wrote the settings file.
        self.assertIsNone(program.settings_bytes())

    def test_cancel_and_dismissing_change_nothing(self):
        program = self.program()
        program.open_menu()
        program.key("Escape")
        wait_until(lambda: program.popup_menu() is None, what="Esc to dismiss the menu")
        program.choose("取消菜单")
        self.assertTrue(program.running())
        self.assertTrue(program.always_on_top())
        self.close_with_escape(program)
        self.assertEqual(program.settings_bytes(), settings_file_text(ALL_ON))

    def test_either_mouse_button_chooses(self):
        program = self.program()
        menu = program.open_menu()
        # Find the row of "保持前端" as the menu highlights it from the keyboard.
        plain = self.session.screenshot().crop(menu["x"], menu["y"], menu["width"], menu["height"])
        program.key(*["Down"] * (MENU_ITEMS.index("保持前端") + 1))
        time.sleep(0.3)
        lit = self.session.screenshot().crop(menu["x"], menu["y"], menu["width"], menu["height"])
        bands = row_bands(plain, lit)
        self.assertEqual(len(bands), 1)
        row = (bands[0][0] + bands[0][1]) // 2
        self.session.move_pointer(menu["x"] + menu["width"] // 2, menu["y"] + row)
        self.session.press(3)
        self.session.release(3)
        wait_until(lambda: program.popup_menu() is None, what="the right button to choose")
        wait_until(lambda: not program.always_on_top(), what="keep-on-top to be switched off")


class KeepOnTopTest(ProgramTest):
    def test_keep_on_top_is_switched_without_remapping_moving_or_activating(self):
        program = self.program()
        self.assertTrue(program.always_on_top(), "on by default")
        window, geometry = program.main, program.geometry()
        program.choose("保持前端")
        wait_until(lambda: not program.always_on_top(), what="keep-on-top off")
        self.assertEqual(program.main_window(mapped=True), window, "the same native window")
        self.assertEqual(program.geometry(), geometry)
        # Switched back on from the icon's menu while another program is active: the chart is
        # raised into the topmost band but does not take the focus.
        other, other_id = self.session.other_window()
        self.addCleanup(other.kill)
        program.open_tray_menu()
        program.choose_in_open_menu("保持前端")
        wait_until(program.always_on_top, what="keep-on-top on")
        self.assertEqual(program.main_window(mapped=True), window)
        self.assertEqual(program.geometry(), geometry)
        self.assertEqual(int(self.session.xdotool("getactivewindow")), other_id)

    def test_a_saved_off_setting_starts_without_keep_on_top(self):
        values = list(ALL_ON)
        values[8] = False
        program = self.program(settings=settings_file_text(values))
        self.assertFalse(program.always_on_top())
        self.close_with_escape(program)
        self.assertEqual(program.settings_bytes(), settings_file_text(values))


class CloseTest(ProgramTest):
    def test_esc_closes_only_while_esc_closes_is_checked_and_saves_first(self):
        program = self.program()
        program.choose("Esc键退出")
        program.focus()
        program.key("Escape")
        time.sleep(1.5)  # nothing may happen: give it time to go wrong
        self.assertTrue(program.running(), "Esc does nothing while unchecked")
        self.assertIsNone(program.settings_bytes())
        program.choose("Esc键退出")
        self.close_with_escape(program)
        self.assertEqual(program.settings_bytes(), settings_file_text(ALL_ON))

    def test_the_file_written_at_close_is_byte_exact_and_read_back_at_the_next_start(self):
        program = self.program()
        self.assertIsNone(program.settings_bytes(), "a first run writes the file only when closed")
        program.choose("点击时弹出")
        program.choose(" Ctrl键时忽略", occurrence=1)  # the hover sound's
        program.focus()
        program.key("alt+F4")  # the window manager's close
        self.assertEqual(program.exit_code(), 0)
        values = list(ALL_ON)
        values[6] = False
        values[1] = False
        self.assertEqual(program.settings_bytes(), settings_file_text(values))
        # No file was beside the program, so it is kept in the user's folder, made at this save.
        self.assertFalse(os.path.exists(program.settings_path))
        self.assertTrue(os.path.isfile(program.user_settings_path))

        # The next start reads it: a press shows no card now.
        again = self.program(settings=program.settings_bytes())
        self.session.xdotool("keydown", "ctrl")
        again.hover_symbol(44)  # Ctrl alone: the hover card is muted
        self.session.xdotool("keyup", "ctrl")
        time.sleep(0.5)
        self.assertIsNone(again.card())
        self.session.click(1)
        time.sleep(1.0)
        self.assertIsNone(again.card(), "点击时弹出 is off")

    def test_the_end_of_the_session_closes_and_saves_as_the_close_box_does(self):
        for hidden in (False, True):
            program = self.program(*(["隐藏"] if hidden else []), wait=not hidden)
            values = list(ALL_ON)
            if hidden:
                program.tray_icon()  # running, hidden in the tray
            else:
                program.choose("保持前端")
                values[8] = False
            program.process.send_signal(signal.SIGTERM)  # what the session sends at log-off
            self.assertEqual(program.exit_code(), 0)
            self.assertEqual(program.settings_bytes(), settings_file_text(values))

    def test_exit_saves_and_ends_at_once_while_the_card_is_shown(self):
        program = self.program()
        program.choose("移过时弹出")  # changed, so the save is visible
        program.choose("移过时弹出")
        program.choose("点击时发音")
        program.hover_symbol(2)
        program.open_menu(at=(100, 60))
        program.key(*["Down"] * (MENU_ITEMS.index("退出") + 1), "Return")
        self.assertEqual(program.exit_code(), 0)
        values = list(ALL_ON)
        values[4] = False
        self.assertEqual(program.settings_bytes(), settings_file_text(values))


class AutostartTest(ProgramTest):
    def test_entry_is_written_at_start_and_removed_at_once_when_unchecked(self):
        program = self.program()
        text = wait_until(program.autostart_text, what="the autostart entry")
        lines = text.split("\n")
        self.assertEqual(lines[0], "[Desktop Entry]")
        self.assertEqual(text.count("\n"), len(lines) - 1)
        self.assertEqual(lines[-1], "", "ends with a line end")
        entries = dict(line.split("=", 1) for line in lines[1:-1])
        self.assertEqual(sorted(entries), ["Exec", "Name", "Terminal", "Type"])
        self.assertEqual((entries["Type"], entries["Name"], entries["Terminal"]),
                         ("Application", "Tavimo(Qira)", "false"))
        self.assertEqual(parse_desktop_exec(entries["Exec"]), [program.executable, "隐藏"])
        self.assertEqual(text, "[Desktop Entry]\nType=Application\nName=Tavimo(Qira)\nExec=%s 隐藏\n"
                               "Terminal=false\n" % program.executable)
        folder = os.path.dirname(program.autostart_path)
        self.assertEqual(os.listdir(folder), ["Tavimo(Qira).desktop"])

        program.choose("随系统启动")
        wait_until(lambda: not os.path.exists(program.autostart_path), what="the entry to go at once")
        self.assertTrue(program.running())
        self.assertEqual(os.listdir(folder), [])
        program.choose("随系统启动")
        self.assertEqual(wait_until(program.autostart_text, what="the entry to come back"), text)
        self.close_with_escape(program)

    def test_a_path_with_reserved_characters_is_quoted_so_the_session_runs_this_program(self):
        program = self.program(folder="My $HOME \"100%\" `x` \\ Fonika")
        text = wait_until(program.autostart_text, what="the autostart entry")
        exec_value = [line.split("=", 1)[1] for line in text.split("\n") if line.startswith("Exec=")][0]
        self.assertEqual(parse_desktop_exec(exec_value), [program.executable, "隐藏"])
        self.assertTrue(exec_value.startswith('"'), exec_value)

    def test_unchecked_in_the_file_no_entry_is_written(self):
        values = list(ALL_ON)
        values[10] = False
        program = self.program(settings=settings_file_text(values))
        os.makedirs(os.path.dirname(program.autostart_path), exist_ok=True)
        self.assertIsNone(program.autostart_text())
        self.close_with_escape(program)
        self.assertIsNone(program.autostart_text())

    def test_a_stale_entry_is_rewritten_for_the_running_copy(self):
        program = self.program()
        first = wait_until(program.autostart_text, what="the entry")
        self.close_with_escape(program)
        # The same user's autostart folder; the program copied to another folder and started there.
        moved = self.program(folder="Moved", config_home=program.config_home)
        wait_until(lambda: moved.autostart_text() != first, what="the entry to be rewritten")
        self.assertIn("Exec=%s 隐藏\n" % moved.executable, moved.autostart_text())
        self.close_with_escape(moved)


if __name__ == "__main__":
    unittest.main()
