"""The context menu, the settings file and the start-with-system entry."""

import subprocess

from .fonika_e2e import setUpModule, tearDownModule  # noqa: F401 (the module's desktop)
from .fonika_e2e import (ALL_ON, CAPTION, CATEGORY_SPOTS, DEFAULT_MARKS, EMPTY_CHART_POINT, MENU_CANCEL,
                         MENU_CLICK_POPUP, MENU_ESC_EXITS, MENU_EXIT, MENU_HOVER_POPUP, MENU_ITEMS, MENU_KEEP_ON_TOP,
                         MENU_START_WITH_SYSTEM, RUN_KEY, RUN_VALUE, SETTINGS_KEYS, Program, WineTest, centre, check,
                         choose_menu_item, focus_main, hover, launch, marks_for, menu_marks, open_menu_at,
                         parse_settings, read_menu, settings_file, sound_onsets, still_running_after, symbol_spot,
                         toggle_setting, wait_frame, wait_until, with_setting)


class SettingsTest(WineTest):
    def test_menu_opens_at_the_pointer_and_toggles_flip_marks(self):
        d = self.desktop
        with launch(self, "menu") as program:
            main = program.main()
            menu = open_menu_at(d, main, 200, 60)
            x, y = d.pointer()
            check((menu.x, menu.y) == (x + 3, y + 3),
                  f"the menu's corner is at {menu.x},{menu.y}, expected the pointer + 3 = {x + 3},{y + 3}")
            _, marks = read_menu(d, menu)
            check(marks == DEFAULT_MARKS, f"the first menu shows the marks {marks}, expected every setting checked")
            choose_menu_item(d, menu, MENU_HOVER_POPUP)
            marks = menu_marks(d, main)
            want = list(DEFAULT_MARKS)
            want[MENU_HOVER_POPUP] = False
            check(marks == want, f"after choosing {MENU_ITEMS[MENU_HOVER_POPUP]!r} the marks are {marks}, expected {want}")

            # The new mark governs the very next hover: frame and sound, no card.
            mark = d.mark()
            hover(d, main, *centre(symbol_spot(5)))
            d.wait_clip(mark, 5)
            wait_frame(d, main, symbol_spot(5), "the frame on symbol 5")
            check(not d.card_visible(), "the card showed although 移过时弹出 is unchecked")

            # "取消菜单" changes nothing; the same item chosen again returns to checked.
            toggle_setting(d, main, MENU_CANCEL)
            check(menu_marks(d, main) == want, "choosing 取消菜单 changed a mark")
            # The right button chooses too.
            menu = open_menu_at(d, main, *EMPTY_CHART_POINT)
            choose_menu_item(d, menu, MENU_HOVER_POPUP, button=3)
            check(menu_marks(d, main) == DEFAULT_MARKS, "choosing the item twice did not restore its mark")
            check(program.settings_bytes() is None, "a menu toggle wrote the settings file")

    def test_esc_closes_only_while_checked_and_the_file_is_exact(self):
        d = self.desktop
        with launch(self, "esc") as program:
            main = program.main()
            toggle_setting(d, main, MENU_CLICK_POPUP)
            toggle_setting(d, main, MENU_ESC_EXITS)
            focus_main(d, main)
            d.key("Escape")
            still_running_after(d, program, main, 3)
            toggle_setting(d, main, MENU_ESC_EXITS)
            focus_main(d, main)
            d.key("Escape")
            check(program.wait_exit() == 0, "Esc did not end the program with code 0")
            want = settings_file(with_setting(ALL_ON, "点击时弹出", False))
            check(program.settings_bytes() == want,
                  f"the settings file holds {program.settings_bytes()!r}, expected {want!r}")
        # The next run starts from the file.
        with launch(self, "esc", settings=want) as program:
            main = program.main()
            check(menu_marks(d, main) == marks_for(with_setting(ALL_ON, "点击时弹出", False)),
                  "the next run does not show 点击时弹出 unchecked")

    def test_settings_are_read_applied_and_written_back(self):
        d = self.desktop
        values = with_setting(with_setting(with_setting(ALL_ON, "保持前端", False), "移过时发音", False),
                              "Esc键退出", False)
        # Lines the user added, another section and a key the program does not know, must survive.
        original = ("[其他]\r\n甲=乙\r\n".encode("gbk") + settings_file(values) + "用户键=值\r\n".encode("gbk"))
        with launch(self, "read", settings=original) as program:
            main = program.main()
            check(not main.topmost, "保持前端=假, yet the window is always on top")
            check(menu_marks(d, main) == marks_for(values), "the menu's marks do not follow the settings file")
            mark = d.mark()
            hover(d, main, *centre(symbol_spot(4)))
            wait_frame(d, main, symbol_spot(4), "the frame on symbol 4")
            check(not d.clip_onsets(mark, 4, settle=0.6), "移过时发音=假, yet the hover played")
            focus_main(d, main)
            d.key("Escape")
            still_running_after(d, program, main, 2)
            focus_main(d, main)
            d.key("alt+F4")
            check(program.wait_exit() == 0, "Alt+F4 did not end the program with code 0")
            sections, lines = parse_settings(program.settings_bytes())
            check(sections.get("其他") == {"甲": "乙"}, f"the user's section became {sections.get('其他')}")
            saved = sections.get("菜单配置", {})
            check(saved.get("用户键") == "值", "the user's key in 菜单配置 was lost")
            check(all(saved.get(key) == ("真" if on else "假") for key, on in zip(SETTINGS_KEYS, values)),
                  f"the saved settings are {saved}")

    def test_start_with_system_entry_follows_its_item_at_once(self):
        d = self.desktop
        folder = "带 空格"  # a path with a space and characters beyond ASCII
        d.reg_add(RUN_KEY, "OtherTool", r'"C:\Other\tool.exe" /min')
        try:
            with launch(self, folder) as program:
                main = program.main()
                want = f'"{program.windows_exe}" 隐藏'
                check(d.reg_query(RUN_KEY, RUN_VALUE) == want,
                      f"the Run value is {d.reg_query(RUN_KEY, RUN_VALUE)!r}, expected {want!r}")
                kind, size, text = d.registry_value(RUN_KEY, RUN_VALUE)
                check(kind == 1 and text == want, f"the Run value is of type {kind} holding {text!r}")
                check(size == 2 * (len(want) + 1), f"the Run value holds {size} bytes, expected the text and its zero")

                toggle_setting(d, main, MENU_START_WITH_SYSTEM)
                wait_until(lambda: d.reg_query(RUN_KEY, RUN_VALUE) is None, 15, "the Run value to go")
                check(program.running(), "unchecking 随系统启动 ended the program")
                toggle_setting(d, main, MENU_START_WITH_SYSTEM)
                wait_until(lambda: d.reg_query(RUN_KEY, RUN_VALUE) == want, 15, "the Run value to come back")
                toggle_setting(d, main, MENU_START_WITH_SYSTEM)
                wait_until(lambda: d.reg_query(RUN_KEY, RUN_VALUE) is None, 15, "the Run value to go again")

                # "退出" saves and ends at once, with the card on the screen.
                hover(d, main, *centre(symbol_spot(1)))
                wait_until(d.card_visible, 15, "the card")
                menu = open_menu_at(d, main, *EMPTY_CHART_POINT)
                choose_menu_item(d, menu, MENU_EXIT)
                check(program.wait_exit() == 0, "退出 did not end the program with code 0")
                saved = settings_file(with_setting(ALL_ON, "随系统启动", False))
                check(program.settings_bytes() == saved, f"退出 saved {program.settings_bytes()!r}")
                wait_until(lambda: d.tray_window() is None, 15, "the notification icon to go with the program")
            check(d.reg_query(RUN_KEY, "OtherTool") == r'"C:\Other\tool.exe" /min', "another program's Run value changed")
            # The next start with the setting off changes nothing in the registry.
            with launch(self, folder, settings=saved) as program:
                program.main()
                check(d.reg_query(RUN_KEY, RUN_VALUE) is None, "a start with 随系统启动=假 wrote the Run value")
        finally:
            d.reg_delete(RUN_KEY, "OtherTool")
            d.reg_delete(RUN_KEY, RUN_VALUE)

    def test_log_off_query_saves_and_lets_the_session_end(self):
        d = self.desktop
        with launch(self, "logoff") as program:
            main = program.main()
            toggle_setting(d, main, MENU_CLICK_POPUP)
            _, answer = d.probe("query-end-session", CAPTION, check_status=True)
            check(answer.strip() == "1", f"the window answered {answer.strip()!r} to the log-off query: it must let it end")
            want = settings_file(with_setting(ALL_ON, "点击时弹出", False))
            check(program.settings_bytes() == want, f"the log-off query saved {program.settings_bytes()!r}")

    def test_closing_during_a_read_aloud_saves_and_ends(self):
        """The read-aloud waits by processing messages; the close ends it at its next check, so the
        program ends instead of reading on (or hanging) without its window."""
        d = self.desktop
        with launch(self, "closeread") as program:
            main = program.main()
            mark = d.mark()
            toggle_setting(d, main, MENU_CLICK_POPUP)
            hover(d, main, *centre(CATEGORY_SPOTS["辅音"]))  # 28 symbols: half a minute of reading
            d.click()
            wait_until(lambda: len(sound_onsets(d.sound_since(mark, settle=0))) >= 2, 15, "the reading to be under way",
                       interval=0.2)
            d.key("Escape")
            check(program.wait_exit(15) == 0, "the program did not end with code 0 when closed during the reading")
            check(program.settings_bytes() == settings_file(with_setting(ALL_ON, "点击时弹出", False)),
                  f"closing during the reading saved {program.settings_bytes()!r}")

    def test_a_burst_of_label_presses_holds_up_no_close(self):
        """A thousand presses on a label, then a close that queues behind them (Esc, the window
        manager's close): the program ends at once, having saved, rather than after a run or an
        animation for every press."""
        d = self.desktop
        for close in ("Escape", "alt+F4"):
            with launch(self, "burst") as program:
                main = program.main()
                focus_main(d, main)
                hover(d, main, *centre(CATEGORY_SPOTS["清辅音"]))
                d.click(repeat=1000, delay_ms=1)
                d.key(close)
                code = program.wait_exit(10)  # generous: the close itself takes well under a second
                check(code == 0, f"after 1000 presses and {close} the program did not end with code 0 ({code})")
                check(program.settings_bytes() == settings_file(ALL_ON),
                      f"the close after 1000 presses saved {program.settings_bytes()!r}")

    def test_installed_where_the_user_cannot_write_the_settings_live_in_appdata(self):
        """A copy in a folder the user may not write (as C:\\Program Files\\Fonika): the settings go to
        %APPDATA%\\Fonika\\Fonika.ini, made at the first save, and the next start reads them, so
        随系统启动 can be turned off for good."""
        d = self.desktop
        values = with_setting(with_setting(ALL_ON, "随系统启动", False), "保持前端", False)
        program = Program(d, "只读", self.exe)
        # The folder read-only for everyone, root included: a read-only bind mount of itself.
        subprocess.run(["mount", "--bind", str(program.folder), str(program.folder)], check=True)
        try:
            subprocess.run(["mount", "-o", "remount,bind,ro", str(program.folder)], check=True)
            for start in (1, 2):
                self.programs.append(program.start())
                main = program.main()
                if start == 1:
                    check(main.topmost, "a first start is not always on top")
                    want = f'"{program.windows_exe}" 隐藏'
                    check(d.reg_query(RUN_KEY, RUN_VALUE) == want, "a first start wrote no Run value")
                    toggle_setting(d, main, MENU_START_WITH_SYSTEM)
                    wait_until(lambda: d.reg_query(RUN_KEY, RUN_VALUE) is None, 15, "the Run value to go")
                    toggle_setting(d, main, MENU_KEEP_ON_TOP)
                else:
                    check(not main.topmost, "the next start did not read 保持前端=假 from the user's folder")
                    check(menu_marks(d, main) == marks_for(values), "the next start does not show the saved marks")
                    check(d.reg_query(RUN_KEY, RUN_VALUE) is None, "the next start wrote the Run value again")
                focus_main(d, main)
                d.key("Escape")
                check(program.wait_exit() == 0, "Esc did not end the program with code 0")
                check(not program.settings_path.exists(), "a settings file appeared in the read-only folder")
                saved = program.user_settings_path.read_bytes() if program.user_settings_path.exists() else None
                check(saved == settings_file(values), f"start {start}: the user's settings file holds {saved!r}")
        finally:
            program.kill()
            subprocess.run(["umount", str(program.folder)])
            d.reg_delete(RUN_KEY, RUN_VALUE)
