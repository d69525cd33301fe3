// The notification-area icon: the program's own icon with the tip "Fonika(Qira)", shown from the
// main window's creation until the window goes. When the desktop's tray comes back after a
// restart the icon is shown again with the same tip. Its mouse actions are commands
// (app/commands.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "program/program.h"

namespace fonika {

inline constexpr std::string_view notifyIconTip = "Fonika(Qira)";
// The longest tip a tray takes, in bytes.
inline constexpr std::size_t notifyIconTipLimit = 127;

// Shows the icon with the tip, cut to notifyIconTipLimit bytes.
void installNotifyIcon(Program& program, std::string_view tip);

// The shell restarted (its tray was made anew): the icon, while shown, is shown again with the
// same tip. Each restart does so again.
void onShellRestarted(Program& program);

// The main window is going: the icon goes with it (once; later calls do nothing).
void removeNotifyIcon(Program& program);

// The desktop has no notification area to show the icon in (the platform has looked and waited
// a moment). A hidden main window would leave the user nothing to reach the program by (started
// hidden, "隐藏"): it is shown, and one line says why. A shown window, or no icon, needs nothing.
void onNoNotificationArea(Program& program);

}  // namespace fonika
