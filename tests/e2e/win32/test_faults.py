"""Bad input and faults: a corrupt or read-only settings file, no sound device."""

import random
import subprocess

from fonika_e2e import (ALL_ON, CATEGORY_MEMBERS, CATEGORY_SPOTS, MENU_HOVER_POPUP, SETTINGS_KEYS, Skip, centre,
                        check, focus_main, has_frame, hover, launch, marks_for, menu_marks, parse_settings,
                        settings_file, sound_onsets, still_running_after, symbol_spot, toggle_setting, wait_panel,
                        wait_until)


def scenario_corrupt_settings_file(ctx):
    """Garbage, an overlong line, bytes that are no GBK, values that are not exactly "真": the
    program starts with the defaults where it finds nothing, and only an exact "真" checks."""
    d = ctx.desktop
    noise = random.Random(5).randbytes(3000).replace(b"[", b"(")
    corrupt = (noise + b"\r\n" + b"A" * 20000 + b"\r\n" + "[菜单配置]\r\n".encode("gbk")
               + "保持前端=真x\r\n移过时发音=\r\nEsc键退出=1\r\n点击时发音=TRUE\r\n".encode("gbk")
               + b"\xff\xfe\x81=\x80\r\n" + noise[:500])
    off = {"保持前端", "移过时发音", "Esc键退出", "点击时发音"}
    values = [key not in off for key in SETTINGS_KEYS]
    with launch(ctx, "corrupt", settings=corrupt) as program:
        main = program.main()
        check(not main.topmost, "保持前端=真x made the window always on top")
        check(menu_marks(d, main) == marks_for(values), "the menu's marks do not follow the corrupt file")
        focus_main(d, main)
        d.key("Escape")
        still_running_after(d, program, main, 11)
        focus_main(d, main)
        d.key("alt+F4")
        check(program.wait_exit() == 0, "Alt+F4 did not end the program with code 0")
        saved = parse_settings(program.settings_bytes())[0].get("菜单配置", {})
        check(all(saved.get(key) == ("真" if on else "假") for key, on in zip(SETTINGS_KEYS, values)),
              f"after the corrupt file the saved settings are {saved}")


def scenario_read_only_settings_file(ctx):
    d = ctx.desktop
    values = list(ALL_ON)
    values[SETTINGS_KEYS.index("点击时弹出")] = False
    original = settings_file(values)
    with launch(ctx, "readonly", settings=original, wait_main=False) as program:
        # Read-only as Windows sees it (the R attribute); the tests run as root, whom Wine lets
        # write such a file anyway, so the file is also made immutable.
        program.settings_path.chmod(0o444)
        if subprocess.run(["chattr", "+i", str(program.settings_path)], stderr=subprocess.DEVNULL).returncode != 0:
            raise Skip("chattr +i is not available here, and root may write any read-only file")
        try:
            main = program.main()
            check(menu_marks(d, main) == marks_for(values), "the read-only file was not read")
            toggle_setting(d, main, MENU_HOVER_POPUP)
            focus_main(d, main)
            d.key("Escape")
            check(program.wait_exit() == 0, "the program did not end with code 0 on a read-only file")
            check(program.settings_bytes() == original, "the read-only settings file was changed")
        finally:
            subprocess.run(["chattr", "-i", str(program.settings_path)])


def scenario_no_sound_device(ctx):
    """Without any sound device the program runs on, silent: frames, cards, presses and a
    read-aloud all go on."""
    d = ctx.desktop
    mark = d.mark()
    # No sound server for this program: Wine finds no output device at all.
    with launch(ctx, "silent", PULSE_SERVER="unix:/nonexistent/pulse.sock") as program:
        main = program.main()
        hover(d, main, *centre(symbol_spot(6)))
        wait_panel(d, main, lambda p: has_frame(p, symbol_spot(6)), 15, "the frame on symbol 6")
        wait_until(d.card_visible, 15, "the card without sound")
        members = CATEGORY_MEMBERS["长元音"]
        hover(d, main, *centre(CATEGORY_SPOTS["长元音"]))
        d.click()
        for index in members:
            wait_panel(d, main, lambda p, i=index: has_frame(p, symbol_spot(i)), 20,
                       f"the silent read-aloud to reach symbol {index}")
        check(not sound_onsets(d.sound_since(mark, settle=0.5)), "sound was heard without a sound device")
        focus_main(d, main)
        d.key("Escape")
        check(program.wait_exit() == 0, "without a sound device the program did not end with code 0")

