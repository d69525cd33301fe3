"""The context menu and the eleven settings: the menu at the pointer, its marks, the settings file
after closing, keep-on-top, Esc-closes, and the autostart entry."""

import os
import signal
import subprocess
import time
import unittest

import numpy as np

from ..common.settings_file import ALL_ON
from .fonika_e2e import (FIRST_START, MENU_ITEMS, ProgramTest, find_onsets, parse_desktop_exec, parse_systemd_exec,
                         settings_file_text, wait_until)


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


def menu_image(program):
    """The context menu as it shows, opened on the chart and closed again."""
    menu = program.open_menu()
    # The menu is painted once it is mapped; two equal screenshots in a row mean it is done.
    previous = None
    while True:
        image = program.session.screenshot().crop(menu["x"], menu["y"], menu["width"], menu["height"])
        if previous is not None and (image.pixels == previous.pixels).all():
            break
        previous = image
        time.sleep(0.05)
    program.key("Escape")
    wait_until(lambda: program.popup_menu() is None, what="the menu to close")
    return image


class MenuTest(ProgramTest):
    def test_toggling_a_setting_flips_its_mark_and_its_effect(self):
        program = self.program()
        recorder = self.recorder()
        before = menu_image(program)
        program.choose("移过时发音")
        after = menu_image(program)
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
        again = menu_image(program)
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
        self.assertEqual(program.settings_bytes(), settings_file_text(FIRST_START))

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
        self.assertEqual(program.settings_bytes(), settings_file_text(FIRST_START))

    def test_the_file_written_at_close_is_byte_exact_and_read_back_at_the_next_start(self):
        program = self.program()
        self.assertIsNone(program.settings_bytes(), "a first run writes the file only when closed")
        program.choose("点击时弹出")
        program.choose(" Ctrl键时忽略", occurrence=1)  # the hover sound's
        program.focus()
        program.key("alt+F4")  # the window manager's close
        self.assertEqual(program.exit_code(), 0)
        values = list(FIRST_START)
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
            values = list(FIRST_START)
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
        values = list(FIRST_START)
        values[4] = False
        self.assertEqual(program.settings_bytes(), settings_file_text(values))


class AutostartTest(ProgramTest):
    def entry_keys(self, text):
        lines = text.split("\n")
        self.assertEqual(lines[0], "[Desktop Entry]")
        self.assertEqual(lines[-1], "", "ends with a line end")
        return dict(line.split("=", 1) for line in lines[1:-1])

    def test_a_first_start_leaves_it_unchecked_and_checking_it_writes_the_entry(self):
        program = self.program()
        before = menu_image(program)
        self.assertIsNone(program.autostart_text(), "nothing starts at log-on that the user did not ask for")
        self.assertFalse(os.path.exists(os.path.dirname(program.autostart_path)), "not even the folder")

        program.choose("随系统启动")
        text = wait_until(program.autostart_text, what="the entry, once asked for")
        after = menu_image(program)
        # 随系统启动's mark looked, before it was chosen, as 保持前端's does once that is unchecked.
        program.choose("保持前端")
        keep_off = menu_image(program)
        start_band, keep_band = row_bands(before, after), row_bands(after, keep_off)
        self.assertEqual((len(start_band), len(keep_band)), (1, 1), "one entry's mark changed each time")

        top, bottom = start_band[0]
        width = np.nonzero((before.pixels[top:bottom + 1] != after.pixels[top:bottom + 1]).any(axis=2).any(axis=0))[0]
        self.assertLess(width.max(), 30, "only the mark at the left changed")

        def mark(image, band):  # the mark's place in the row: up to the text
            return image.pixels[band[0]:band[1] + 1, :width.max() + 1]
        self.assertTrue((mark(before, start_band[0]) == mark(keep_off, keep_band[0])).all(),
                        "随系统启动 unchecked at first")
        self.assertTrue((mark(after, start_band[0]) == mark(after, keep_band[0])).all(), "then checked")
        program.choose("保持前端")

        entries = self.entry_keys(text)
        self.assertEqual(sorted(entries), ["Exec", "Icon", "Name", "Terminal", "TryExec", "Type"])
        self.assertEqual(parse_desktop_exec(entries["Exec"]), [program.executable, "隐藏"])
        self.assertEqual(text, "[Desktop Entry]\nType=Application\nName=Fonika(Qira)\nIcon=org.example.fonika\n"
                               "TryExec=%s\nExec=%s 隐藏\nTerminal=false\n" % (program.executable, program.executable))
        folder = os.path.dirname(program.autostart_path)
        self.assertEqual(os.listdir(folder), ["Tavimo(Qira).desktop"])

        program.choose("随系统启动")
        wait_until(lambda: not os.path.exists(program.autostart_path), what="the entry to go at once")
        self.assertTrue(program.running())
        self.assertEqual(os.listdir(folder), [])
        program.choose("随系统启动")
        self.assertEqual(wait_until(program.autostart_text, what="the entry to come back"), text)
        self.close_with_escape(program)
        self.assertEqual(program.settings_bytes(), settings_file_text(ALL_ON))

    # Folder names that each ask something of the entry: reserved characters of the Exec rules
    # and a % (which GLib looks for unescaped), Chinese with a %, a % with an = (which env would
    # take for a variable), and bytes that are no UTF-8.
    HOSTILE_FOLDERS = ["My $HOME \"100%\" `x` \\ Fonika", "音标 100%", "a=b 100%", os.fsdecode(b"\xff\xfe")]

    def test_glibs_launcher_starts_the_entry_hidden_whatever_the_folder(self):
        for folder in ["Fonika"] + self.HOSTILE_FOLDERS:
            with self.subTest(folder=folder):
                program = self.program(folder=folder, settings=settings_file_text(ALL_ON))
                wait_until(program.autostart_text, what="the entry")
                self.close_with_escape(program)
                result = program.launch_entry()
                self.assertEqual(result.returncode, 0, program.log())
                with open("/proc/%d/cmdline" % program.pid, "rb") as f:
                    self.assertEqual(f.read().split(b"\0")[:-1], [os.fsencode(program.executable), "隐藏".encode()])
                program.tray_icon()  # running, in the notification area
                time.sleep(1.0)  # the chart must stay hidden: give it time to show up wrongly
                self.assertFalse(program.is_mapped(), "no window after a start from the entry")
                program.process.send_signal(signal.SIGTERM)  # the end of the session
                self.assertEqual(program.exit_code(), 0)

    def test_systemds_autostart_generator_makes_a_unit_that_starts_the_program(self):
        # KDE Plasma (and other sessions started by systemd) start the autostart entries through
        # the units that systemd's generator makes of them. It reads a quoted \$ or \` and a
        # backslash otherwise than the Desktop Entry rules, so folders with them are not tried.
        generator = "/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator"
        for folder in ["Fonika", "My Apps (2)", "音标 100%"]:
            with self.subTest(folder=folder):
                program = self.program(folder=folder, settings=settings_file_text(ALL_ON))
                wait_until(program.autostart_text, what="the entry")
                self.close_with_escape(program)
                units = os.path.join(program.base, "units")
                os.mkdir(units)
                env = dict(os.environ, XDG_CONFIG_HOME=program.config_home, XDG_CONFIG_DIRS="/nonexistent")
                made = subprocess.run([generator, units, units, units], env=env, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, text=True)
                self.assertEqual((made.returncode, made.stdout), (0, ""))
                unit = os.path.join(units, "app-Tavimo\\x28Qira\\x29@autostart.service")
                with open(unit, encoding="utf-8") as f:
                    lines = f.read().split("\n")
                exec_start = [line.split("=", 1)[1] for line in lines if line.startswith("ExecStart=")]
                # systemd's own reading of the unit finds nothing it would keep as written.
                verified = subprocess.run(["systemd-analyze", "verify", "--man=no", unit], stdout=subprocess.PIPE,
                                          stderr=subprocess.STDOUT, text=True)
                self.assertEqual([line for line in verified.stdout.splitlines() if unit in line], [])
                command = parse_systemd_exec(exec_start[0])
                self.assertEqual(command[-2:], [program.executable, "隐藏"])
                self.assertIn(command[:-2], ([], ["/usr/bin/env"]))
                program.start("隐藏", wrapper=command[:-2], wait=False)
                program.tray_icon()
                time.sleep(1.0)  # the chart must stay hidden: give it time to show up wrongly
                self.assertFalse(program.is_mapped(), "no window after a start from the unit")
                program.process.send_signal(signal.SIGTERM)
                self.assertEqual(program.exit_code(), 0)

    def test_once_the_program_is_gone_launchers_skip_the_entry(self):
        for folder in ["Fonika", "音标 100%"]:
            with self.subTest(folder=folder):
                program = self.program(folder=folder, settings=settings_file_text(ALL_ON))
                wait_until(program.autostart_text, what="the entry")
                self.close_with_escape(program)
                os.remove(program.executable)  # as apt remove would
                result = program.launch_entry()
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("Unable to load application information", program.log())

    def test_a_path_with_reserved_characters_is_quoted_so_the_session_runs_this_program(self):
        program = self.program(folder="My $HOME \"x\" `x` \\ Fonika", settings=settings_file_text(ALL_ON))
        text = wait_until(program.autostart_text, what="the autostart entry")
        exec_value = self.entry_keys(text)["Exec"]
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
        program = self.program(settings=settings_file_text(ALL_ON))
        first = wait_until(program.autostart_text, what="the entry")
        self.close_with_escape(program)
        # The same user's autostart folder; the program copied to another folder and started there.
        moved = self.program(folder="Moved", config_home=program.config_home, settings=settings_file_text(ALL_ON))
        wait_until(lambda: moved.autostart_text() != first, what="the entry to be rewritten")
        self.assertIn("Exec=%s 隐藏\n" % moved.executable, moved.autostart_text())
        self.close_with_escape(moved)


if __name__ == "__main__":
    unittest.main()
