// Start with the system: a desktop autostart entry, as desktop sessions read them.
//   + $XDG_CONFIG_HOME/autostart/ (~/.config/autostart/ when the variable is unset, empty or not
//     absolute) holds "<name>.desktop" while the setting is checked
//   + its Exec line runs this executable with the argument "隐藏", each argument quoted and escaped
//     as the Desktop Entry rules for the Exec key require
//   + written atomically (QSaveFile), the folder created when missing; removed at once when the
//     setting is unchecked; no other file is touched
#pragma once

#include <QString>

#include "platform/ports.h"

namespace fonika::qt {

class AutostartEntry final : public StartEntryPort {
public:
    void writeStartEntry(const StartEntry& entry) override;
    void removeStartEntry(const StartEntry& entry) override;
};

// The folder of the session's autostart entries.
QString autostartDirectory();

// The whole .desktop file for the entry (UTF-8, LF line ends).
QByteArray desktopEntryText(const StartEntry& entry);

// The value of an Exec key that runs `program` with `arguments`: an argument holding a reserved
// character is quoted with \" \` \$ \\ escaped inside; % is doubled; then the value's own escapes
// (\\, \n, \t, \r) apply.
QString desktopExecValue(const QString& program, const QStringList& arguments);

}  // namespace fonika::qt
