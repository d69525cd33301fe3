// Start with the system: one string value under the current user's Run key.
// Implements: StartEntryPort. The entry is the value <name> under the key
// HKCU\Software\Microsoft\Windows\CurrentVersion\Run, holding a double quote, the executable's
// path, a double quote, one space and the argument (runValueFor, shell_messages.h).
// Write: open the Run key for writing, else create it; set the value as REG_SZ through
// RegSetValueExW (UTF-16, so the path is right on every code page), the length counting the
// terminating zero. Remove: open the key and delete the value; when either failed, delete the
// key <Run key>\<name> should one exist.
// A failure is returned in words with the system's error text; a value that is not there is no
// failure to remove.
// Does not: read the registry or touch any other value under the key.
// The program's first start writes the value (the setting is on until the user turns it off).
#pragma once

#include "platform/ports.h"

namespace fonika::win32 {

class RegistryStartEntry final : public StartEntryPort {
public:
    Problem writeStartEntry(const StartEntry& entry) override;
    Problem removeStartEntry(const StartEntry& entry) override;
    // Windows programs that start with the system register from their first start.
    bool entryOnlyOnRequest() const override { return false; }
};

}  // namespace fonika::win32
