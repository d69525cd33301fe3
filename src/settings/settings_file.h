// The eleven on/off settings between runs: the file "Fonika.ini", section "菜单配置", one key per
// setting with the value "真" (checked) or "假" (unchecked). While the program runs the menu's
// check marks are the settings; this moves them between the menu and the file.
#pragma once

#include <string>
#include <string_view>

#include "program/program.h"

namespace fonika {

inline constexpr std::string_view settingsFileName = "Fonika.ini";
inline constexpr std::string_view settingsSection = "菜单配置";
inline constexpr std::string_view checkedText = "真";
inline constexpr std::string_view uncheckedText = "假";

// Where the settings live: "Fonika.ini" beside the executable when the platform has no folder
// for the user's own settings, or when a file there may be written (a portable copy); otherwise
// "Fonika.ini" in the user's folder (an installed copy, whose folder the user cannot write).
std::string settingsFilePath(Program& program);

// Moves the eleven settings between the menu's check marks and the file; never fails towards the
// caller.
// - save false (once, while the main window is made): reads the eleven check marks, each key
//   defaulting to the item's current mark and only an exact "真" checking it; keep-on-top and
//   Esc-closes are applied right after their keys, and the start-with-system entry is brought in
//   line after the last key.
// - save true (every close request, and "退出"): writes all eleven check marks, in menu order, in
//   one save. A save that fails leaves the file as it was and reports one line. Touches no start
//   entry.
void syncSettings(Program& program, bool save);

}  // namespace fonika
