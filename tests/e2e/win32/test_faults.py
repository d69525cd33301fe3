"""Bad input and faults: a corrupt or read-only settings file, files in every encoding Windows'
reader takes, the process killed during saves, a full disk, other system code pages, no sound
device. Whatever happens, the program runs on, the old file stays whole (or is the new one), and a
failed save says so in one line of debugger output."""

import os
import random
import re
import shutil
import signal
import subprocess
import time

from .fonika_e2e import setUpModule, tearDownModule  # noqa: F401 (the module's desktop)
from .fonika_e2e import (ALL_ON, CATEGORY_MEMBERS, CATEGORY_SPOTS, MENU_HOVER_POPUP, PARK, RUN_KEY, RUN_VALUE,
                         SETTINGS_KEYS, Failure, Program, Skip, WineTest, centre, check, focus_main, hover, launch,
                         marks_for, menu_marks, parse_settings, settings_file, sound_onsets, still_running_after,
                         symbol_spot, toggle_setting, wait_frame, wait_plain_chart, wait_until, with_setting)
from ..common.settings_file import BYTE_ORDER_MARKS, NOTEPAD_UTF8, TWO_OFF_WITH_COMMENT
from ..common.xdesktop import XK_ESCAPE, XTest


# ---------------------------------------------------------------------------------------------
# Saves that fail or are cut short, and files in the encodings Windows' reader takes.

# An old file that every save changes: two of the keys, with LF line ends, and a line of the user's.
OLD_SETTINGS = "[菜单配置]\n保持前端=假\n随系统启动=假\n; 我的注释\n".encode("gbk")
# The save replaces the two lines in place (with CR LF) and adds the other nine keys after the
# section's last line; every other line keeps its bytes.
NEW_SETTINGS = ("[菜单配置]\n保持前端=假\r\n随系统启动=假\r\n; 我的注释\n".encode("gbk")
                + "".join(f"{key}=真\r\n" for key in SETTINGS_KEYS if key not in ("保持前端", "随系统启动")).encode("gbk"))
DEBUG_OUTPUT = "-all,warn+seh"  # Wine shows what the program passes to OutputDebugString


def debug_lines(program, encoding="gbk"):
    """The lines the program passed to OutputDebugString. Wine shows each in C escapes, in the
    system's code page."""
    if not program.log_path.exists():
        return []
    lines = []
    for line in program.log_path.read_bytes().decode("latin-1").splitlines():
        if "OutputDebugStringA " in line:
            quoted = line.split("OutputDebugStringA ", 1)[1].strip()
            check(quoted.startswith('"') and quoted.endswith('"'), f"an odd line of debugger output: {line!r}")
            text = quoted[1:-1].encode("latin-1").decode("unicode_escape").encode("latin-1").decode(encoding)
            lines.append(text.rstrip("\n"))
    return lines


def close_with_escape(d, program, main):
    focus_main(d, main)
    d.key("Escape")
    check(program.wait_exit() == 0, "Esc did not end the program with code 0")


def on_small_disk(ctx, folder, settings, free):
    """A copy of the program in a folder on a file system of its own, holding the settings file,
    filled until `free` bytes are left; the caller unmounts it."""
    program = Program(ctx.desktop, folder, ctx.exe)
    program.log_path.unlink(missing_ok=True)  # its debugger output is read afterwards
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m,mode=0755", "tmpfs", str(program.folder)], check=True)
    shutil.copy(ctx.exe, program.exe)
    program.settings_path.write_bytes(settings)
    filler = program.folder / "filler"
    fd = os.open(filler, os.O_WRONLY | os.O_CREAT)
    try:
        for block in (65536, 4096):
            try:
                while True:
                    os.write(fd, b"\0" * block)
            except OSError:
                pass
    finally:
        os.close(fd)
    os.truncate(filler, filler.stat().st_size - free)
    return program


def manifest_with_utf8_code_page(exe_bytes):
    """The exe with its manifest asking for UTF-8 as the ANSI code page (as the system's "use
    Unicode UTF-8 for worldwide language support" does), in the same number of bytes."""
    start = exe_bytes.index(b'<?xml version="1.0"')
    end = exe_bytes.index(b"</assembly>", start) + len(b"</assembly>")
    original = exe_bytes[start:end].decode("utf-8")
    compact = re.sub(r">\s+<", "><", original).replace(
        "</windowsSettings>", '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8'
        "</activeCodePage></windowsSettings>").encode("utf-8")
    check(len(compact) <= len(original.encode("utf-8")), "the manifest does not fit")
    patched = compact[:-len(b"</assembly>")] + b" " * (end - start - len(compact)) + b"</assembly>"
    return exe_bytes[:start] + patched + exe_bytes[end:]


CALL = re.compile(r"\d+\s+(\w+)\(")


class FaultsTest(WineTest):
    def test_corrupt_settings_file(self):
        """Garbage, an overlong line, bytes that are no GBK, values that are not exactly "真": the
        program starts with the defaults where it finds nothing, and only an exact "真" checks."""
        d = self.desktop
        noise = random.Random(5).randbytes(3000).replace(b"[", b"(")
        corrupt = (noise + b"\r\n" + b"A" * 20000 + b"\r\n" + "[菜单配置]\r\n".encode("gbk")
                   + "保持前端=真x\r\n移过时发音=\r\nEsc键退出=1\r\n点击时发音=TRUE\r\n".encode("gbk")
                   + b"\xff\xfe\x81=\x80\r\n" + noise[:500])
        off = {"保持前端", "移过时发音", "Esc键退出", "点击时发音"}
        values = [key not in off for key in SETTINGS_KEYS]
        with launch(self, "corrupt", settings=corrupt) as program:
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

    def test_read_only_settings_file(self):
        """A file beside the exe that may not be written is no settings file of the program's (as in a
        folder the user cannot write): it is left as it is, and the settings go to the user's folder."""
        d = self.desktop
        values = list(ALL_ON)
        values[SETTINGS_KEYS.index("点击时弹出")] = False
        original = settings_file(values)
        with launch(self, "readonly", settings=original, wait_main=False, WINEDEBUG=DEBUG_OUTPUT) as program:
            # Read-only as Windows sees it (the R attribute); the tests run as root, whom Wine lets
            # write such a file anyway, so the file is also made immutable.
            program.settings_path.chmod(0o444)
            if subprocess.run(["chattr", "+i", str(program.settings_path)], stderr=subprocess.DEVNULL).returncode != 0:
                raise Skip("chattr +i is not available here, and root may write any read-only file")
            try:
                main = program.main()
                check(menu_marks(d, main) == marks_for(ALL_ON), "the read-only file beside the exe was taken as the "
                      "settings file")
                toggle_setting(d, main, MENU_HOVER_POPUP)
                focus_main(d, main)
                d.key("Escape")
                check(program.wait_exit() == 0, "the program did not end with code 0 on a read-only file")
                check(program.settings_path.read_bytes() == original, "the read-only settings file was changed")
                saved = program.user_settings_path.read_bytes() if program.user_settings_path.exists() else None
                check(saved == settings_file(with_setting(ALL_ON, "移过时弹出", False)),
                      f"the user's settings file holds {saved!r}")
                check(debug_lines(program) == [], f"the debugger's output holds {debug_lines(program)}")
            finally:
                subprocess.run(["chattr", "-i", str(program.settings_path)])

    def test_no_sound_device(self):
        """Without any sound device the program runs on, silent: frames, cards, presses and a
        read-aloud all go on."""
        d = self.desktop
        mark = d.mark()
        # No sound server for this program: Wine finds no output device at all.
        with launch(self, "silent", PULSE_SERVER="unix:/nonexistent/pulse.sock") as program:
            main = program.main()
            hover(d, main, *centre(symbol_spot(6)))
            wait_frame(d, main, symbol_spot(6), "the frame on symbol 6")
            wait_until(d.card_visible, 15, "the card without sound")
            members = CATEGORY_MEMBERS["长元音"]
            hover(d, main, *centre(CATEGORY_SPOTS["长元音"]))
            d.click()
            for index in members:
                wait_frame(d, main, symbol_spot(index),
                           f"the silent read-aloud to reach symbol {index}", timeout=20)
            check(not sound_onsets(d.sound_since(mark, settle=0.5)), "sound was heard without a sound device")
            focus_main(d, main)
            d.key("Escape")
            check(program.wait_exit() == 0, "without a sound device the program did not end with code 0")

    def test_the_settings_file_is_read_as_windows_reads_it_and_written_back_in_its_own_encoding(self):
        """CR, LF and CR LF line ends, and UTF-8 or UTF-16 with a byte-order mark, as the system's own
        reader takes them, and UTF-8 without one as Notepad saves it; each file keeps its encoding when
        it is saved (Notepad's gets no second section in GBK)."""
        d = self.desktop
        text = TWO_OFF_WITH_COMMENT
        cases = [("CR", "gbk", b"", text.replace("\r\n", "\r"))] + [
            (name, encoding, mark, text) for name, encoding, mark in BYTE_ORDER_MARKS + [NOTEPAD_UTF8]]
        for name, encoding, mark, body in cases:
            with launch(self, f"encoding-{encoding}", settings=mark + body.encode(encoding)) as program:
                main = program.main()
                check(not main.topmost, f"{name}: 保持前端=假 was not read")
                check(d.reg_query(RUN_KEY, RUN_VALUE) is None, f"{name}: 随系统启动=假 was not read, the Run value is there")
                close_with_escape(d, program, main)
                saved = program.settings_bytes()
                check(saved.startswith(mark), f"{name}: the saved file starts {saved[:4]!r}")
                try:
                    decoded = saved[len(mark):].decode(encoding)  # strict: a line in another encoding fails here
                except UnicodeDecodeError as error:
                    raise Failure(f"{name}: the saved file is not {encoding} throughout: {error}") from None
                lines = decoded.replace("\r\n", "\n").replace("\r", "\n").split("\n")
                want = [f"{key}={'假' if key in ('保持前端', '随系统启动') else '真'}" for key in SETTINGS_KEYS]
                check(sorted(line for line in lines if "=" in line) == sorted(want), f"{name}: saved {decoded!r}")
                check("; 用户的注释" in lines, f"{name}: the user's line was lost: {decoded!r}")

    def test_killed_at_any_moment_of_a_save_the_file_is_old_or_new(self):
        """Every save writes all eleven keys in one replacement: a process killed at any moment around
        the save leaves the old file or the new one, never an empty or cut one."""
        d = self.desktop
        # Esc through the X test extension from this process: a key sent with xdotool reaches the
        # program long before xdotool returns, too late to time a kill against.
        keyboard = XTest(d.display)
        try:
            # The new file, and when it is on disk after Esc, from a close that runs to its end.
            with launch(self, "killed", settings=OLD_SETTINGS) as program:
                main = program.main()
                focus_main(d, main)
                keyboard.key(XK_ESCAPE)
                began = time.monotonic()
                wait_until(lambda: program.settings_bytes() != OLD_SETTINGS, 20, "the save", interval=0.0005)
                saved_after = time.monotonic() - began
                check(program.wait_exit() == 0, "Esc did not end the program with code 0")
                check(program.settings_bytes() == NEW_SETTINGS, f"a whole save wrote {program.settings_bytes()!r}")
            rng = random.Random(13)
            seen = {OLD_SETTINGS: 0, NEW_SETTINGS: 0}
            for attempt in range(100):
                with launch(self, "killed", settings=OLD_SETTINGS) as program:
                    main = program.main()
                    focus_main(d, main)
                    keyboard.key(XK_ESCAPE)
                    time.sleep(rng.uniform(0.0, 2 * saved_after))  # before, during and after the save
                    check(program.running(), "the program ended before it was killed")
                    os.kill(program.process.pid, signal.SIGKILL)
                    program.process.wait(20)
                    saved = program.settings_bytes()
                    check(saved in seen, f"kill {attempt + 1} left the file {saved!r}")
                    seen[saved] += 1
        finally:
            keyboard.close()
        print(f"     the save was on disk {saved_after * 1000:.1f} ms after Esc; of 100 kills within "
              f"{2 * saved_after * 1000:.1f} ms, {seen[OLD_SETTINGS]} left the old file and {seen[NEW_SETTINGS]} "
              "the new one", flush=True)

    def test_a_save_on_a_full_disk_leaves_the_old_file_whole_and_says_so(self):
        d = self.desktop
        small = settings_file(with_setting(ALL_ON, "随系统启动", False))
        # Three of the keys and the user's lines, 4013 bytes in one page: with the eight keys a save
        # adds, the file needs a second page, which the disk does not have.
        large = ("[菜单配置]\r\n保持前端=假\r\n随系统启动=假\r\nEsc键退出=真\r\n".encode("gbk")
                 + "".join(f"; 用户的注释 {n:04d}\r\n" for n in range(300)).encode("gbk"))[:4011] + b"\r\n"
        for old, free in ((small, 0), (large, 0)):
            program = on_small_disk(self, f"disk-{len(old)}", old, free)
            try:
                self.programs.append(program.start(WINEDEBUG=DEBUG_OUTPUT))
                main = program.main()
                toggle_setting(d, main, MENU_HOVER_POPUP)  # a change, so that the save has new bytes
                close_with_escape(d, program, main)
                check(program.settings_bytes() == old,
                      f"a full disk left {len(program.settings_bytes())} of the file's {len(old)} bytes")
                names = sorted(p.name for p in program.folder.iterdir())
                check(names == ["Fonika.exe", "Fonika.ini", "filler"], f"left in the folder: {names}")
                want = (f"Fonika: the settings were not saved: {program.windows_exe[:-len('Fonika.exe')]}Fonika.ini "
                        "could not be written (")
                lines = debug_lines(program)
                check(len(lines) == 1 and lines[0].startswith(want) and "(error 112)); nothing on disk was changed."
                      in lines[0], f"the debugger's output holds {lines}")
            finally:
                program.kill()
                subprocess.run(["umount", str(program.folder)], check=True)

    def test_the_settings_file_is_the_same_on_every_system_code_page(self):
        """The file keeps its GBK bytes, and the Run value its text, whatever the system's ANSI code
        page: Japanese, Korean, traditional Chinese, and UTF-8."""
        d = self.desktop
        values = with_setting(ALL_ON, "保持前端", False)
        user_lines = "[其他]\r\n颜色=蓝\r\n".encode("gbk")
        original = user_lines + settings_file(values)
        utf8_exe = self.work / "Fonika-utf8-acp.exe"
        utf8_exe.write_bytes(manifest_with_utf8_code_page(self.exe.read_bytes()))
        cases = [("ja_JP.UTF-8", self.exe, 932), ("ko_KR.UTF-8", self.exe, 949), ("zh_TW.UTF-8", self.exe, 950),
                 ("zh_CN.UTF-8", utf8_exe, 65001)]
        for lang, exe, code_page in cases:
            if exe is self.exe:
                _, acp = d.probe("acp", LANG=lang)
                if acp.strip() != str(code_page):
                    raise Skip(f"{lang} gives the code page {acp.strip()!r} here: is the locale generated?")
            folder = f"代码页 {code_page}"
            program = Program(d, folder, exe, settings=original)
            self.programs.append(program.start(LANG=lang))
            try:
                main = program.main()
                check(not main.topmost, f"code page {code_page}: 保持前端=假 was not read")
                want = f'"{program.windows_exe}" 隐藏'
                check(d.reg_query(RUN_KEY, RUN_VALUE) == want, f"code page {code_page}: the Run value is "
                      f"{d.reg_query(RUN_KEY, RUN_VALUE)!r}")
                toggle_setting(d, main, MENU_HOVER_POPUP)
                close_with_escape(d, program, main)
                saved = program.settings_bytes()
                expected = user_lines + settings_file(with_setting(values, "移过时弹出", False))
                check(saved == expected, f"code page {code_page}: saved {saved!r}")
            finally:
                program.kill()
                d.reg_delete(RUN_KEY, RUN_VALUE)

    def test_threads_that_cannot_start_leave_the_program_running(self):
        """When the system starts no thread for it, the program runs without the sound (silent, as
        without a device) and decodes the chart on the window thread, and says so on the debugger's
        output, rather than ending. (Nothing under Wine makes the system refuse this process alone a
        thread: an exe whose default stack is 1 GB hangs in Wine's own threads before its first
        window. The program's FONIKA_FAIL_THREAD_START makes every start fail as CreateThread would.)"""
        d = self.desktop
        mark = d.mark()
        with launch(self, "no-threads", WINEDEBUG=DEBUG_OUTPUT, FONIKA_FAIL_THREAD_START="1") as program:
            main = program.main()
            wait_plain_chart(d, main, "the chart, decoded on the window thread")
            hover(d, main, *centre(symbol_spot(6)))
            wait_frame(d, main, symbol_spot(6), "the frame on symbol 6")
            wait_until(d.card_visible, 15, "the card")
            check(not sound_onsets(d.sound_since(mark, settle=1.0)), "sound was heard although no thread plays it")
            focus_main(d, main)
            d.key("Escape")
            check(program.wait_exit() == 0, "without threads the program did not end with code 0")
            lines = debug_lines(program)
            check(any(line.startswith("Fonika: no thread could be started for the sound (") and
                      line.endswith("), so the program runs silent.") for line in lines), f"the debugger's output: {lines}")
            check(any(line.startswith("Fonika: no thread could be started to decode the chart (") and
                      line.endswith("), so it is decoded on the window thread.") for line in lines),
                  f"the debugger's output: {lines}")
            check(program.settings_bytes() == settings_file(ALL_ON), "the settings were not saved")

    def test_a_stale_temporary_name_is_cleared_or_named_never_written_through(self):
        """Fonika.ini.saving left by a crash, or put there: a plain file or a link to another file is
        removed and the save goes through (the other file untouched, Fonika.ini no link); a folder of
        that name is left alone and the message names it."""
        d = self.desktop
        old = settings_file(with_setting(ALL_ON, "保持前端", False))
        for kind in ("file", "link", "folder"):
            with launch(self, f"stale-{kind}", settings=old, wait_main=False, WINEDEBUG=DEBUG_OUTPUT) as program:
                temporary = program.folder / "Fonika.ini.saving"
                other = program.folder.parent / f"stale-{kind}-other.ini"
                other.write_bytes(b"another program's file")
                if kind == "file":
                    temporary.write_bytes(b"left by a crash")
                elif kind == "link":
                    temporary.symlink_to(other)
                else:
                    temporary.mkdir()
                main = program.main()
                toggle_setting(d, main, MENU_HOVER_POPUP)
                close_with_escape(d, program, main)
                check(other.read_bytes() == b"another program's file", f"{kind}: the save wrote through the link")
                saved = program.settings_path.read_bytes()
                lines = debug_lines(program)
                if kind == "folder":
                    check(saved == old, f"{kind}: the file changed to {saved!r}")
                    check(temporary.is_dir(), "the folder in the way was removed")
                    windows_folder = program.windows_exe[:-len("Fonika.exe")]
                    want = (f"Fonika: the settings were not saved: {windows_folder}Fonika.ini.saving, where the save makes "
                            f"its new file before it replaces {windows_folder}Fonika.ini, is a folder; nothing on disk was "
                            "changed.")
                    check(lines == [want], f"the debugger's output holds {lines}, not {[want]}")
                else:
                    check(saved == settings_file(with_setting(with_setting(ALL_ON, "保持前端", False), "移过时弹出", False)),
                          f"{kind}: saved {saved!r}")
                    check(not program.settings_path.is_symlink(), f"{kind}: Fonika.ini became a link")
                    check(not os.path.lexists(temporary), f"{kind}: the stale name is still there")
                    check(lines == [], f"{kind}: the debugger's output holds {lines}")

    def test_the_rewrite_in_place_killed_in_each_system_call_leaves_the_old_file_or_the_new(self):
        """A folder that takes no new file, holding a settings file that may be written, has the file
        rewritten in place; the Wine process killed in each of its system calls on the file (strace's
        injection) leaves the old file or the new one, either perhaps followed by blanks, never the
        new keys with the old file's tail."""
        d = self.desktop
        grows = "[菜单配置]\r\n保持前端=假\r\n随系统启动=假\r\n".encode("gbk")
        shrinks = settings_file(with_setting(with_setting(ALL_ON, "保持前端", False), "随系统启动", False)).replace(
            "点击时发音=真".encode("gbk"), "点击时发音=真真真真真真真真真真真真".encode("gbk"))
        keep = with_setting(with_setting(ALL_ON, "保持前端", False), "随系统启动", False)
        cases = [(grows, keep), (shrinks, with_setting(keep, "点击时发音", False))]

        def run(old, strace):
            program = Program(d, "in-place", self.exe, settings=old)
            # Root writes any folder; an immutable one it cannot, while the file in it stays writable.
            subprocess.run(["chattr", "+i", str(program.folder)], check=True)
            try:
                d.move(*PARK)
                command = ["strace", "-f", "-qq", "-P", str(program.settings_path), *strace, "wine", program.windows_exe]
                with open(program.log_path, "ab") as log:
                    program.process = subprocess.Popen(command, env=d.env(), stdout=log, stderr=log)
                d.processes.append(program.process)
                self.programs.append(program)
                main = program.main()
                focus_main(d, main)
                d.key("Escape")
                code = program.wait_exit(30)
                return code, program.settings_path.read_bytes(), sorted(p.name for p in program.folder.iterdir())
            finally:
                program.kill()
                subprocess.run(["chattr", "-i", str(program.folder)])

        for old, values in cases:
            trace = self.work / f"in-place-{len(old)}.strace"
            code, new, names = run(old, ["-o", str(trace)])
            check(code == 0, f"a whole rewrite ended with {code}")
            saved = parse_settings(new)[0].get("菜单配置", {})
            check(all(saved.get(key) == ("真" if on else "假") for key, on in zip(SETTINGS_KEYS, values)),
                  f"a whole rewrite gave {new!r}")
            check(names == ["Fonika.exe", "Fonika.ini"], f"left in the folder: {names}")
            seen, steps = {}, []
            for line in trace.read_text(errors="replace").splitlines():
                match = CALL.match(line)
                if match:
                    seen[match.group(1)] = seen.get(match.group(1), 0) + 1
                    steps.append((match.group(1), seen[match.group(1)], line))
            writes = [n for n, (name, _, line) in enumerate(steps) if name.startswith(("pwrite", "write", "ftruncate"))]
            check(writes, f"the rewrite made no write on the file: {[line for _, _, line in steps]}")
            steps = [(name, number) for name, number, _ in steps[writes[0]:]]
            print(f"     the rewrite of a {len(old)}-byte file: {' '.join(f'{n}#{k}' for n, k in steps)}", flush=True)
            for name, number in steps:
                code, on_disk, _ = run(old, ["-o", "/dev/null", "-e", f"inject={name}:signal=SIGKILL:when={number}"])
                check(code == -signal.SIGKILL, f"the save was not killed in {name} #{number} (exit {code})")
                check(on_disk.rstrip(b" ") in (old, new), f"killed in {name} #{number} the file holds {on_disk!r}")
