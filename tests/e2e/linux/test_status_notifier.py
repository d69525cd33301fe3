"""The notification icon on a D-Bus tray (StatusNotifierItem, as KDE Plasma and others host it):
a StatusNotifierWatcher from Debian (status-notifier-watcher) and a tray bar that shows what is
registered with it (gtk-sni-tray-standalone), on a private session bus.

That bar calls the item's Activate on a left click, as every such host does; on a right click it
shows the menu the item exports over D-Bus (com.canonical.dbusmenu), as GNOME's AppIndicator
extension does, and never asks the item for its own. KDE Plasma asks an item that exports none for
its menu (ContextMenu): the test makes that call itself."""

import re
import time
import unittest

from ..common.settings_file import with_off
from .fonika_e2e import (FIRST_START, MENU_ITEMS, SCREEN, TRAY_GRACE, ProgramTest, run, settings_file_text, wait_until,
                         window_info)

MENU_INTERFACE = "com.canonical.dbusmenu"

ITEM_INTERFACE = "org.kde.StatusNotifierItem"


class StatusNotifierTest(ProgramTest):
    session_options = {"tray": False, "status_notifier": True}

    def item(self):
        """(bus name, object path) of the one registered item, or None."""
        items = self.session.status_notifier_items()
        if len(items) != 1:
            return None
        service, _slash, path = items[0].partition("/")
        return service, "/" + path if path else "/StatusNotifierItem"

    def item_property(self, item, name):
        service, path = item
        return self.session.dbus("--dest=" + service, path, "org.freedesktop.DBus.Properties.Get",
                                 "string:" + ITEM_INTERFACE, "string:" + name)

    def menu_layout(self, item):
        """The exported menu as the host reads it: [(id, label or "-", toggle-state or None)]."""
        out = run(["gdbus", "call", "--session", "--dest", item[0], "--object-path", "/MenuBar", "--method",
                   MENU_INTERFACE + ".GetLayout", "--", "0", "-1", "@as []"], self.session.env)
        entries = []
        for id_text, properties in re.findall(r"<\((\d+), \{([^}]*)\}, @av \[\]\)>", out):
            label = re.search(r"'label': <'([^']*)'>", properties)
            state = re.search(r"'toggle-state': <(\d+)>", properties)
            entries.append((int(id_text), label.group(1) if label else "-", int(state.group(1)) if state else None))
        return entries

    def host_menu(self):
        """The tray bar's own menu window while it is open (geometry), or None."""
        for wid in self.session.windows_of(self.session.processes["sni-tray"].pid):
            info = window_info(self.session.env, wid)
            if info and info["mapped"] and info["height"] > 300:
                return info
        return None

    def open_host_menu(self, icon):
        """A right click on the icon in the bar: the bar's menu, once it stands still, and its picture."""
        self.session.move_pointer(*icon)
        self.session.click(3)
        last = [None]

        def drawn():
            menu = self.host_menu()
            if menu is None:
                return None
            image = self.session.screenshot().crop(menu["x"], menu["y"], menu["width"], menu["height"])
            settled = last[0] is not None and (last[0].pixels.shape == image.pixels.shape and
                                                (last[0].pixels == image.pixels).all())
            last[0] = image
            return (menu, image) if settled else None
        return wait_until(drawn, interval=0.2, what="the tray bar's menu")

    def icon_in_bar(self):
        """The centre of what the tray bar along the bottom shows, once it stays put."""
        last = [None]

        def drawn():
            bar = self.session.screenshot().crop(0, SCREEN[1] - 32, SCREEN[0], 32).pixels.astype(int)
            ys, xs = (abs(bar - bar[0, 0]).sum(axis=2) > 0).nonzero()
            box = (int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())) if len(xs) else None
            settled = box is not None and box == last[0]
            last[0] = box
            return box if settled else None
        left, top, right, bottom = wait_until(drawn, interval=0.2, what="the icon in the tray bar")
        # One icon: one item on the bus, no icon of Qt's own beside the program's. The bar itself
        # may draw an item twice (it registers as a host before it has read the items already
        # there, and an item that comes in between it adds twice): its icons stand side by side
        # along the bar, each calling the same item, so the last one is taken.
        self.assertEqual(len(self.session.status_notifier_items()), 1, self.session.status_notifier_items())
        size = bottom - top + 1
        self.assertLessEqual(size, 32, "one row of icons")
        return right - size // 2, SCREEN[1] - 32 + (top + bottom) // 2

    def test_started_hidden_the_icon_shows_on_the_bus_and_shows_the_chart_and_the_menu(self):
        program = self.program("隐藏", wait=False)
        item = wait_until(self.item, what="the program's item registered with the watcher")
        tooltip = self.item_property(item, "ToolTip")
        self.assertEqual(re.findall(r'string "([^"]*)"', tooltip), ["", "Fonika(Qira)", ""], tooltip)
        self.assertIn("Active", self.item_property(item, "Status"))
        icon = self.icon_in_bar()
        time.sleep(TRAY_GRACE + 1.0)  # past the moment it would show the window for want of a tray
        self.assertFalse(program.is_mapped(), "started hidden: only the icon")

        # A left click on the icon in the bar shows the chart; another hides it.
        self.session.move_pointer(*icon)
        self.session.click(1)
        wait_until(program.is_mapped, what="the chart to show")
        program.wait_main_window()
        self.session.move_pointer(*icon)
        self.session.click(1)
        wait_until(lambda: not program.is_mapped(), what="the chart to hide")

        # A right click, as KDE Plasma reports it: the call is answered at once (dbus-send would
        # time out otherwise) and the program's own menu opens, from which 退出 ends it.
        service, path = item
        self.session.dbus("--dest=" + service, path, ITEM_INTERFACE + ".ContextMenu", "int32:%d" % icon[0],
                          "int32:%d" % icon[1])
        wait_until(program.popup_menu, what="the program's menu")
        program.choose_in_open_menu("退出")
        self.assertEqual(program.exit_code(), 0)
        self.assertIsNotNone(program.settings_bytes(), "退出 saved the settings")
        wait_until(lambda: self.session.status_notifier_items() == [], what="the item to leave the watcher")

    def test_the_tray_shows_the_programs_own_menu_and_its_choices_run_the_programs_commands(self):
        program = self.program()
        item = wait_until(self.item, what="the program's item registered with the watcher")
        self.assertIn('object path "/MenuBar"', self.item_property(item, "Menu"))
        layout = self.menu_layout(item)
        self.assertEqual([label for _id, label, _state in layout if label != "-"], MENU_ITEMS)
        self.assertEqual([label for _id, label, _state in layout].count("-"), 6, "the six separators")
        self.assertEqual([state for _id, _label, state in layout if state is not None],
                         [int(on) for on in FIRST_START], "the eleven settings as check items, as a first start has them")
        ids = {label: n for n, label, _state in layout}

        # The bar's own menu, chosen in with the keyboard as a person may: 保持前端 is the ninth
        # item (separators are passed over). The program takes its window out of the top band.
        self.assertTrue(program.always_on_top())
        icon = self.icon_in_bar()
        _menu, before = self.open_host_menu(icon)
        self.session.xdotool("key", *(["Down"] * 9 + ["Return"]))
        wait_until(lambda: self.host_menu() is None, what="the bar's menu to close")
        wait_until(lambda: not program.always_on_top(), what="保持前端 to take the window out of the top band")
        self.assertEqual(dict((n, state) for n, _label, state in self.menu_layout(item))[ids["保持前端"]], 0)
        # Opened again, the bar's menu shows the new mark: one row differs.
        _menu, after = self.open_host_menu(icon)
        ys, _xs = (before.pixels != after.pixels).any(axis=2).nonzero()
        self.assertTrue(len(ys) and ys.max() - ys.min() < 30, "only the row of 保持前端 changed")
        self.session.xdotool("key", "Escape")
        wait_until(lambda: self.host_menu() is None, what="Esc to close the bar's menu")

        # A host's choice as D-Bus carries it: Event "clicked" on Esc键退出. Esc no longer closes.
        service, _path = item
        self.session.dbus("--dest=" + service, "/MenuBar", MENU_INTERFACE + ".Event", "int32:%d" % ids["Esc键退出"],
                          "string:clicked", "variant:int32:0", "uint32:0")
        wait_until(lambda: dict((n, s) for n, _l, s in self.menu_layout(item))[ids["Esc键退出"]] == 0,
                   what="Esc键退出 to be unchecked")
        program.focus()
        program.key("Escape")
        time.sleep(1.0)
        self.assertTrue(program.running(), "Esc键退出 was unchecked through the exported menu")
        program.focus()
        program.key("alt+F4")
        self.assertEqual(program.exit_code(), 0)
        self.assertEqual(program.settings_bytes(), settings_file_text(with_off("保持前端", "Esc键退出", "随系统启动")))

    def test_after_the_tray_restarts_the_icon_is_back_with_its_menu(self):
        # The program registers with the new watcher at once, while the bar that follows it still
        # starts: the bar may show the item twice and, once the program has ended, keep a dead
        # icon beside the next program's. The module's next test gets a bar started afresh, with
        # no program running (a cleanup added first runs last, after the program has ended).
        self.addCleanup(self.session.start_status_notifier)
        self.addCleanup(self.session.stop_status_notifier)
        program = self.program()
        first = wait_until(self.item, what="the program's item registered with the watcher")
        self.session.stop_status_notifier()
        self.session.start_status_notifier()
        item = wait_until(self.item, what="the item registered with the new watcher")
        self.assertNotEqual(item, first, "a new registration")
        self.assertEqual([label for _id, label, _state in self.menu_layout(item) if label != "-"], MENU_ITEMS)
        self.session.move_pointer(*self.icon_in_bar())
        self.session.click(1)
        wait_until(lambda: not program.is_mapped(), what="a left click on the icon to hide the chart")


if __name__ == "__main__":
    unittest.main()
