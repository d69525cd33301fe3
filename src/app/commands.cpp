#include "app/commands.h"

#include <optional>

#include "app/help_about.h"
#include "settings/settings_file.h"
#include "settings/start_with_system.h"
#include "shell/notify_icon.h"

namespace fonika {

namespace {

// The menu's top-left corner relative to the pointer, in design pixels.
constexpr std::int32_t menuOffset = 3;

}  // namespace

void popUpContextMenu(Program& program) {
    const std::vector<MenuEntry> entries = buildMenuEntries(program.menu);
    const ScreenPort& screen = program.ports.screen;
    const std::int32_t offset = screen.scaleAtCursor().toScreen(menuOffset);
    const std::int32_t left = screen.cursorScreenX() + offset;
    const std::int32_t top = screen.cursorScreenY() + offset;
    const std::optional<std::int32_t> chosen = program.ports.menu.popUpMenu(entries, left, top);
    if (!chosen) return;
    if (MenuItem* item = menuItemById(program.menu, *chosen)) runMenuCommand(program, *item);
}

void onChartRightPressed(Program& program) { popUpContextMenu(program); }

void runMenuCommand(Program& program, MenuItem& item) {
    MenuTree& menu = program.menu;
    if (item.kind == MenuItemKind::check) {
        item.checked = !item.checked;
        if (&item == &menu.menuKeepOnTop) program.ports.mainWindow.setAlwaysOnTop(item.checked);
        if (&item == &menu.menuEscExits) program.ports.mainWindow.setEscCloses(item.checked);
        if (&item == &menu.menuStartWithSystem) applyStartWithSystem(program);
        program.ports.trayIcon.menuMarksChanged();
        return;
    }
    if (&item == &menu.menuHelp) {
        showHelp(program);
    } else if (&item == &menu.menuAbout) {
        showAbout(program);
    } else if (&item == &menu.menuExit) {
        exitProgram(program);
    }
    // menuCancel, the separators and menuRoot have no command.
}

void exitProgram(Program& program) {
    syncSettings(program, true);
    // Ended at once, the process destroys no window: the icon goes first, or a stale one would
    // stay in the tray.
    removeNotifyIcon(program);
    program.ports.process.exitProcess(0);
}

void onNotifyIconMouse(Program& program, std::int32_t mouseMessage) {
    if (mouseMessage == notifyIconLeftButtonDown) {
        MainWindowPort& window = program.ports.mainWindow;
        if (!window.isVisible() || window.isMinimised() || window.isCovered()) {
            window.showInFront();
        } else {
            window.setVisible(false);
        }
    } else if (mouseMessage == notifyIconRightButtonUp) {
        popUpContextMenu(program);
    }
}

std::vector<MenuEntry> notifyIconMenuEntries(Program& program) { return buildMenuEntries(program.menu); }

void onNotifyIconMenuChosen(Program& program, std::int32_t id) {
    if (MenuItem* item = menuItemById(program.menu, id)) runMenuCommand(program, *item);
}

}  // namespace fonika
