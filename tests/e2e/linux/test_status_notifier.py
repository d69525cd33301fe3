"""The notification icon on a D-Bus tray (StatusNotifierItem, as KDE Plasma and others host it):
a StatusNotifierWatcher from Debian (status-notifier-watcher) and a tray bar that shows what is
registered with it (gtk-sni-tray-standalone), on a private session bus.

That bar calls the item's Activate on a left click, as every such host does; on a right click it
shows only a menu the item exports over D-Bus and never asks the item for its own, so the test
makes the call that KDE Plasma makes on a right click (ContextMenu) itself."""

import re
import unittest

from .fonika_e2e import SCREEN, ProgramTest, wait_until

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
        self.assertLessEqual((right - left + 1, bottom - top + 1), (32, 32), "one icon")
        return (left + right) // 2, SCREEN[1] - 32 + (top + bottom) // 2

    def test_started_hidden_the_icon_shows_on_the_bus_and_shows_the_chart_and_the_menu(self):
        program = self.program("隐藏", wait=False)
        item = wait_until(self.item, what="the program's item registered with the watcher")
        tooltip = self.item_property(item, "ToolTip")
        self.assertEqual(re.findall(r'string "([^"]*)"', tooltip), ["", "Fonika(Qira)", ""], tooltip)
        self.assertIn("Active", self.item_property(item, "Status"))
        icon = self.icon_in_bar()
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


if __name__ == "__main__":
    unittest.main()
