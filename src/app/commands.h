// The commands of the context menu, and the two ways outside the menu that open it or act on the
// main window: the right press on the chart and the notification icon's mouse callback.
#pragma once

#include <cstdint>

#include "program/program.h"

namespace fonika {

// Shows the context menu with its top-left corner 3 pixels (scaled with the screen) right of and
// below the pointer; the chosen item's command runs after the menu has closed. Dismissing it, or
// choosing "取消菜单", runs nothing.
void popUpContextMenu(Program& program);

// Runs the command of one menu item: the eleven setting items toggle their own check mark ("保持前端",
// "Esc键退出" and "随系统启动" also apply the new state at once); "帮助", "关于" and "退出" run their
// commands; everything else does nothing. No command but "退出" writes the settings file.
void runMenuCommand(Program& program, MenuItem& item);

// Saves the settings, removes the notification icon and ends the process at once with exit code 0.
void exitProgram(Program& program);  // does not return

// The chart panel's right press: opens the context menu at the pointer; plays nothing,
// highlights nothing.
void onChartRightPressed(Program& program);

// The mouse messages of the notification icon that the program acts on, by the standard Windows
// numbers, which the Win32 adapter passes on as the shell reports them and the Qt adapter reports
// for its own icon.
inline constexpr std::int32_t notifyIconLeftButtonDown = 0x0201;
inline constexpr std::int32_t notifyIconRightButtonUp = 0x0205;

// The notification icon's mouse callback: the left button's press brings the main window to the
// front, restored, when it is hidden, minimised or covered by another window, and hides it when it
// is shown in front; the right button's release opens the context menu; every other message
// (moves over the icon, the other presses and releases, double-clicks) does nothing.
void onNotifyIconMouse(Program& program, std::int32_t mouseMessage);

// The menu of a tray that shows the icon's menu itself (a D-Bus tray reads it when it opens the
// menu): the context menu's entries with their check marks as they stand now, the same ids.
std::vector<MenuEntry> notifyIconMenuEntries(Program& program);

// An entry of that menu was chosen: its item's command runs, as after a choice in the context
// menu (an id that names no item runs nothing).
void onNotifyIconMenuChosen(Program& program, std::int32_t id);

}  // namespace fonika
