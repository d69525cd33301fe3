// Start with the system: while "随系统启动" is checked, an entry named "Tavimo(Qira)" starts the
// program, hidden, when the user logs on. It is written (unconditionally) or removed to match the
// check mark at every start-up and at every toggle of the item.
#pragma once

#include <string_view>

#include "program/program.h"

namespace fonika {

inline constexpr std::string_view startEntryName = "Tavimo(Qira)";
// The argument with which the entry launches the program: start hidden.
inline constexpr std::string_view hiddenStartArgument = "隐藏";

// The entry for the running executable: its name, the executable's full path (directory,
// separator, file name, as fixed at process start) and the argument "隐藏".
StartEntry startEntryFor(Program& program);

void applyStartWithSystem(Program& program);

}  // namespace fonika
