"""The about window and the help box."""

import re

import numpy as np

from .fonika_e2e import setUpModule, tearDownModule  # noqa: F401 (the module's desktop)
from .fonika_e2e import (ALL_ON, BLUE, EMPTY_CHART_POINT, HELP_CAPTION, MAGENTA, MENU_ABOUT, MENU_HELP, RED, SCREEN,
                         WS_CAPTION, WS_EX_TOPMOST, Spot, WineTest, asset_picture, centre, check, choose_menu_item,
                         hover, launch, open_menu_at, picture_difference, settings_file, symbol_spot, wait_frame,
                         wait_until)

LINKS = {  # name: (where it lies in the about window, what the system is asked to open)
    "超级链接框4": (Spot(360, 159, 185, 20), "https://fonika.example.org/fonika-qira/"),
    "超级链接框3": (Spot(263, 224, 102, 20), "mailto:qira@example.org"),
}


def colour_count(pixels, colour):
    """How many pixels are the colour laid over white at some strength (smoothed text edges)."""
    wanted = np.array(colour, dtype=np.float64)
    ink = pixels.reshape(-1, 3).astype(np.float64)
    ink = ink[(255 - ink).sum(axis=1) > 60]
    if len(ink) == 0:
        return 0
    varying = wanted < 255
    strength = np.clip(((255 - ink[:, varying]) / (255 - wanted[varying])).max(axis=1), 0, 1)
    predicted = 255 - strength[:, None] * (255 - wanted)
    return int((np.abs(ink - predicted).max(axis=1) < 30).sum())


def link_pixels(d, about, name):
    link, _ = LINKS[name]
    shot = d.screenshot()
    return about.client(shot)[link.top + 2: link.bottom - 2, link.left + 2: link.right - 2]


def link_colour_is(d, about, name, colour):
    pixels = link_pixels(d, about, name)
    others = [c for c in (BLUE, RED, MAGENTA) if c != colour]
    return colour_count(pixels, colour) > 60 and all(colour_count(pixels, c) < 10 for c in others)


def open_about(d, main):
    menu = open_menu_at(d, main, *EMPTY_CHART_POINT)
    choose_menu_item(d, menu, MENU_ABOUT)
    return wait_until(lambda: d.about() if d.about() and d.about().visible else None, 15, "the about window")


def about_gone(d):
    about = d.about()
    return about is None or not about.visible


class AboutHelpTest(WineTest):
    def test_about_window_links_drag_and_close(self):
        d = self.desktop
        links_file = d.tools / "links.txt"
        if links_file.exists():
            links_file.unlink()
        # A stand-in browser and mail program (in this private prefix) that writes down what it was
        # asked to open.
        handler = f'"{d.tools_windows}\\probe-windowed.exe" record "{d.tools_windows}\\links.txt" "%1"'
        for scheme in ("http", "https", "mailto"):
            d.reg_add_default(f"Software\\Classes\\{scheme}", f"URL:{scheme}", root="HKLM")
            d.reg_add(f"Software\\Classes\\{scheme}", "URL Protocol", "", root="HKLM")
            d.reg_add_default(f"Software\\Classes\\{scheme}\\shell\\open\\command", handler, root="HKLM")
        with launch(self, "about") as program:
            main = program.main()
            about = open_about(d, main)
            check((about.width, about.height) == (356, 395), f"the about window is {about.width} x {about.height}")
            check((about.left, about.top) == ((SCREEN[0] - 356) // 2, (SCREEN[1] - 395) // 2),
                  f"the about window is at {about.left},{about.top}, not centred")
            check(about.owner == main.hwnd, "the about window is not owned by the main window")
            check(about.style & WS_CAPTION != WS_CAPTION, "the about window has a caption")
            shot = d.screenshot()
            client = about.client(shot)
            check(picture_difference(client, asset_picture("logo.gif")) < 6, "the logo is not at the top-left corner")
            check(picture_difference(client[198:348, 8:158], asset_picture("author.gif")) < 6,
                  "the author picture is not at 8,198")

            # A link: blue, red under the pointer, opened through the shell, magenta afterwards.
            check(link_colour_is(d, about, "超级链接框4", BLUE), "the program's link is not drawn blue")
            link, target = LINKS["超级链接框4"]
            d.move(about.client_x + link.centre[0], about.client_y + link.centre[1])
            wait_until(lambda: link_colour_is(d, about, "超级链接框4", RED), 10, "the link to turn red under the pointer")
            d.click()
            wait_until(lambda: links_file.exists() and target in links_file.read_text(), 20,
                       f"the shell to be asked to open {target}")
            d.move(about.client_x + 300, about.client_y + 100)  # onto the logo, off the link
            wait_until(lambda: link_colour_is(d, about, "超级链接框4", MAGENTA), 10, "the opened link to turn magenta")
            link, target = LINKS["超级链接框3"]
            d.move(about.client_x + link.centre[0], about.client_y + link.centre[1])
            d.click()
            wait_until(lambda: target in links_file.read_text(), 20, f"the shell to be asked to open {target}")
            check(d.about().visible, "clicking the links closed the about window")

            # A click on a label does nothing; "关于" again makes no second window.
            d.move(about.client_x + 184 + 10, about.client_y + 229 + 10)
            d.click()
            open_about(d, main)
            abouts = [w for w in d.win32_windows() if w.class_name == "FonikaAboutWindow"]
            check(len(abouts) == 1 and abouts[0].visible, f"after 关于 twice there are {len(abouts)} about windows")

            # Dragged by the author picture: it moves and stays open.
            about = d.about()
            d.move(about.client_x + 80, about.client_y + 270)
            d.press()
            for step in range(1, 5):
                d.move(about.client_x + 80 + 10 * step, about.client_y + 270 + 6 * step)
            d.release()
            moved = wait_until(lambda: d.about() if (d.about().left, d.about().top) == (about.left + 40, about.top + 24)
                               else None, 10, "the about window to follow the drag by 40,24")
            check(moved.visible, "the drag closed the about window")

            # Esc closes it (the click on the picture made it active); a background click too.
            d.key("Escape")
            wait_until(lambda: about_gone(d), 10, "Esc to close the about window")
            check(program.running(), "Esc in the about window ended the program")
            about = open_about(d, main)
            d.move(about.client_x + 200, about.client_y + 80)
            d.click()
            wait_until(lambda: about_gone(d), 10, "a click on the logo to close the about window")
            check(program.running(), "closing the about window ended the program")

    def test_help_box_leaves_the_chart_working(self):
        d = self.desktop
        values = list(ALL_ON)
        values[2] = False  # 移过时弹出 off: no card takes the focus from the box
        with launch(self, "help", settings=settings_file(values)) as program:
            main = program.main()
            menu = open_menu_at(d, main, *EMPTY_CHART_POINT)
            choose_menu_item(d, menu, MENU_HELP)
            box = d.wait_window(HELP_CAPTION)
            boxes = d.win32_windows(HELP_CAPTION)
            check(boxes and boxes[0].owner == 0, "the help box has an owner")
            check(boxes[0].exstyle & WS_EX_TOPMOST, "the help box is not system-modal (topmost)")
            # The box has no owner: the chart still answers the pointer while it is open.
            mark = d.mark()
            spot = symbol_spot(45)  # below the box, which covers the middle of the chart
            hover(d, main, *centre(spot))
            wait_frame(d, main, spot, "the chart to answer while the help box is open")
            d.wait_clip(mark, 45)
            d.move(box.x + box.width // 2, box.y + 10)
            d.click()
            d.key("Return")
            wait_until(lambda: d.window_named(HELP_CAPTION) is None, 10, "the help box to close")
            check(program.running(), "closing the help box ended the program")

    def test_the_about_window_takes_simsun_by_its_english_name_where_songti_is_missing(self):
        """The labels ask for "宋体"; a system that knows the font only by its English name "SimSun"
        gets that name instead; one that knows neither keeps "宋体" for the font mapper."""
        d = self.desktop
        key = r"Software\Wine\Fonts\Replacements"
        cases = [(None, "宋体"), ("SimSun", "SimSun"), ("宋体", "宋体")]
        try:
            for name, face in cases:
                for other in ("SimSun", "宋体"):
                    d.reg_delete(key, other)
                if name is not None:
                    d.reg_add(key, name, "Noto Sans CJK SC")
                _, listed = d.probe("has-font", name or "宋体")
                check(listed.strip() == ("1" if name else "0"), f"Wine lists {name or '宋体'!r}: {listed.strip()!r}")
                with launch(self, "about-font", WINEDEBUG="-all,trace+font") as program:
                    main = program.main()
                    menu = open_menu_at(d, main, *EMPTY_CHART_POINT)
                    choose_menu_item(d, menu, MENU_ABOUT)
                    wait_until(d.about, 15, "the about window")
                    # The labels' font as Wine selects it to draw them (9 pt: 12 pixels high).
                    wait_until(lambda: "h=-12" in program.log_path.read_text(errors="replace"), 15, "the labels drawn")
                    program.kill()
                    faces = {re.sub(r"\\([0-9a-f]{4})", lambda m: chr(int(m.group(1), 16)), raw) for raw in
                             re.findall(r'font_SelectFont L"([^"]*)", h=-12,', program.log_path.read_text(errors="replace"))}
                    chosen = faces & {"宋体", "SimSun"}  # beside the system's own dialog font
                    check(chosen == {face}, f"with {name!r} installed the labels use {chosen}, not {face!r}")
        finally:
            for other in ("SimSun", "宋体"):
                d.reg_delete(key, other)
