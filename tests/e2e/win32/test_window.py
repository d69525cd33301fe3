"""The main window and the card window as they come up, and the close box."""

from .fonika_e2e import setUpModule, tearDownModule  # noqa: F401 (the module's desktop)
from .fonika_e2e import (ALL_ON, CAPTION, MENU_HOVER_POPUP, RUN_KEY, RUN_VALUE, SCREEN, WS_CAPTION, WS_DLGFRAME,
                         WS_EX_APPWINDOW, WS_EX_CLIENTEDGE, WS_MAXIMIZEBOX, WS_MINIMIZEBOX, WS_POPUP, WS_SYSMENU,
                         WS_THICKFRAME, WineTest, asset_picture, centre, check, click_tray, focus_main, hover,
                         is_plain_chart, launch, panel, picture_difference, settings_file, symbol_spot, toggle_setting,
                         wait_frame, wait_until, with_setting)


class WindowTest(WineTest):
    def test_window_comes_up_centred_with_the_chart(self):
        d = self.desktop
        with launch(self, "window") as program:
            main = program.main()
            # Found by its caption (the wide API gives the X window its Chinese title).
            check(d.window_named(CAPTION) is not None, f"no visible window is called {CAPTION!r}")
            # Centred with the nominal 536 x 488 on the whole screen, then fitted to the chart.
            check((main.left, main.top) == ((SCREEN[0] - 536) // 2, (SCREEN[1] - 488) // 2),
                  f"the window's corner is at {main.left},{main.top}, expected the nominal size centred "
                  f"at {(SCREEN[0] - 536) // 2},{(SCREEN[1] - 488) // 2}")
            check((main.client_width, main.client_height) == (530, 459),
                  f"the client area is {main.client_width} x {main.client_height}, expected 530 x 459")
            check(main.width == 536, f"the outer width is {main.width}: a fixed 3-pixel frame gives 536")
            # A fixed frame with a caption, the system menu and only the minimize box.
            check(main.style & WS_CAPTION == WS_CAPTION and main.style & WS_SYSMENU and main.style & WS_MINIMIZEBOX,
                  f"style {main.style:#x} lacks the caption, system menu or minimize box")
            check(not main.style & (WS_MAXIMIZEBOX | WS_THICKFRAME),
                  f"style {main.style:#x} lets the window be maximised or resized")
            check(main.topmost, "with no settings file the window must be always on top")
            pixels = panel(d, main)
            check(is_plain_chart(pixels), "the client area does not show the chart picture exactly")

            # The card: created hidden with the main window, owned by it, caption-less.
            card = d.card()
            check(card is not None, "no card window is owned by the main window")
            check(not card.visible, "the card is visible before any pointer event")
            check(card.owner == main.hwnd, "the card's owner is not the main window")
            check((card.width, card.height) == (309, 314), f"the card is {card.width} x {card.height}, expected 309 x 314")
            check(card.style & WS_POPUP and card.style & WS_DLGFRAME and card.style & WS_CAPTION != WS_CAPTION,
                  f"the card's style {card.style:#x} is not a caption-less pop-up with a dialog frame")
            check(card.exstyle & WS_EX_CLIENTEDGE and not card.exstyle & WS_EX_APPWINDOW,
                  f"the card's extended style {card.exstyle:#x}: a sunken client edge, no taskbar button expected")

            # The notification icon shows the program's own icon.
            tray = wait_until(d.tray_window, 15, "the notification icon")
            icon = asset_picture("icon/fonika-16.png")
            area = tray.crop(d.screenshot())
            best = min(picture_difference(area[y:, x:], icon) for y in range(0, tray.height - 15)
                       for x in range(0, 24))
            check(best < 12, f"the notification area shows no copy of the program icon (best difference {best:.1f})")

            # The close box (drawn at the caption's right end) closes and saves like any close.
            close_x = main.right - 3 - 9
            close_y = main.top + 3 + 9
            d.move(close_x, close_y)
            d.click()
            check(program.wait_exit() == 0, "the program ended with a non-zero code after the close box")
            check(program.settings_bytes() == settings_file(ALL_ON),
                  f"after the close box the settings file holds {program.settings_bytes()!r}")
            check(d.reg_query(RUN_KEY, RUN_VALUE) is not None, "the first run did not write the start entry")
            wait_until(lambda: d.tray_window() is None, 15, "the notification icon to go with the program")

    def test_texts_are_right_on_another_code_page(self):
        """With an English system code page (1252) the caption, the hidden start argument and the
        settings file's GBK bytes are still right: every text goes through the wide API."""
        d = self.desktop
        _, acp = d.probe("acp", LANG="C.UTF-8")
        check(acp.strip() and acp.strip() != "936", f"Wine gives the C.UTF-8 locale the ANSI code page {acp.strip()!r}")
        with launch(self, "codepage", args=["隐藏"], wait_main=False, LANG="C.UTF-8") as program:
            wait_until(d.tray_window, 20, "the notification icon of the hidden start")
            main = wait_until(d.main_window, 10, "the hidden main window")
            check(not main.visible, "started with 隐藏 on code page 1252, the window is visible")
            click_tray(d)
            main = program.main()
            check(d.window_named(CAPTION) is not None, f"on code page 1252 no window is called {CAPTION!r}")
            focus_main(d, main)
            d.key("Escape")
            check(program.wait_exit() == 0, "the program did not end with code 0")
            check(program.settings_bytes() == settings_file(ALL_ON),
                  f"on code page 1252 the settings file holds {program.settings_bytes()!r}")

    def test_told_it_runs_on_windows_xp_the_program_works_as_elsewhere(self):
        """Wine set to Windows XP for the exe: the window, a symbol's frame and sound, the menu and a
        save to the user's folder work as on a newer version (the functions newer than XP are looked
        up, and the program falls back where they are missing)."""
        d = self.desktop
        key = r"Software\Wine\AppDefaults\Fonika.exe"
        d.reg_add(key, "Version", "winxp")
        try:
            with launch(self, "xp") as program:
                main = program.main()
                mark = d.mark()
                hover(d, main, *centre(symbol_spot(6)))
                wait_frame(d, main, symbol_spot(6), "the frame on symbol 6")
                d.wait_clip(mark, 6, timeout=15)
                toggle_setting(d, main, MENU_HOVER_POPUP)
                focus_main(d, main)
                d.key("Escape")
                check(program.wait_exit() == 0, "Esc did not end the program with code 0")
                check(program.settings_bytes() == settings_file(with_setting(ALL_ON, "移过时弹出", False)),
                      f"the settings saved on XP: {program.settings_bytes()!r}")
        finally:
            d.reg_delete(key, "Version")
