// Start with the system: a desktop autostart entry, as desktop sessions read them.
//   + $XDG_CONFIG_HOME/autostart/ ($HOME/.config/autostart/ when that is unset, empty or not
//     absolute) holds "<name>.desktop" while the setting is checked; with neither variable set
//     there is no such folder, and no entry is written
//   + its Exec line runs this executable with the argument "隐藏", each argument quoted and escaped
//     as the Desktop Entry rules for the Exec key require; the path keeps its bytes as the system
//     gave them
//   + written atomically (as the settings file), the folder made when missing, and not written
//     again while it already reads the same (every start with the setting on asks for it); removed at once
//     when the setting is unchecked; no other file is touched
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ports.h"

namespace fonika::qt {

class AutostartEntry final : public StartEntryPort {
public:
    Problem writeStartEntry(const StartEntry& entry) override;
    Problem removeStartEntry(const StartEntry& entry) override;
};

// The folder of the session's autostart entries; nothing when it cannot be known.
std::optional<std::string> autostartDirectory();

// The whole .desktop file for the entry (LF line ends).
std::string desktopEntryText(const StartEntry& entry);

// The value of an Exec key that runs `program` with `arguments`: an argument holding a reserved
// character is quoted with \" \` \$ \\ escaped inside; % is doubled; then the value's own escapes
// (\\, \n, \t, \r) apply. Bytes of 0x80 and above pass unchanged.
std::string desktopExecValue(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace fonika::qt
