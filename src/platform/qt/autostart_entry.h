// Start with the system: a desktop autostart entry, as desktop sessions read them.
//   + $XDG_CONFIG_HOME/autostart/ ($HOME/.config/autostart/ when that is unset, empty or not
//     absolute) holds "<name>.desktop" while the setting is checked; with neither variable set
//     there is no such folder, and no entry is written
//   + entries are made only at the user's request: a first start leaves the setting unchecked
//   + the entry shows as the launcher does (Name=Fonika(Qira), the installed icon's name) and
//     names the program in TryExec, so that a desktop skips it once the program is gone
//   + its Exec line runs this executable with the argument "隐藏", each argument quoted and escaped
//     as the Desktop Entry rules for the Exec key require; a path that a launcher cannot take as
//     the command itself is handed to a program that runs it: a % in it (GLib looks for the
//     program before it turns %% into %) to env; bytes that are no UTF-8 (no desktop file can
//     hold them), or a % and an = (env would take the path for a variable), to sh, written with
//     octal escapes that it decodes
//   + written atomically (as the settings file), the folder made when missing, and not written
//     again while it already reads the same (every start with the setting on asks for it); removed at once
//     when the setting is unchecked; no other file is touched
//   - systemd's autostart generator (KDE Plasma's autostart) reads the Exec line otherwise than
//     the Desktop Entry rules in two ways: it unescapes each argument a second time (C escapes),
//     and it keeps the backslash of a quoted \$ or \`: there a path with a backslash, a $ or a `
//     fails, and so does the sh form; no one text reads the same to it and to GLib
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
    bool entryOnlyOnRequest() const override { return true; }
};

// The folder of the session's autostart entries; nothing when it cannot be known.
std::optional<std::string> autostartDirectory();

// The whole .desktop file for the entry (UTF-8 with LF line ends, whatever the path's bytes).
std::string desktopEntryText(const StartEntry& entry);

// The value of the Exec key that starts `program` with `arguments` under every launcher: the
// program's path itself where it can stand there, otherwise env or sh (the path in octal
// escapes) running it.
std::string desktopCommand(const std::string& program, const std::vector<std::string>& arguments);

// The value of an Exec key that runs `program` with `arguments`: an argument holding a reserved
// character is quoted with \" \` \$ \\ escaped inside; % is doubled; then the value's own escapes
// (\\, \n, \t, \r) apply. Bytes of 0x80 and above pass unchanged.
std::string desktopExecValue(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace fonika::qt
