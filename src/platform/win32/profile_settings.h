// The settings file through Windows' private-profile (INI) service.
// Implements: SettingsFilePort with GetPrivateProfileStringA / WritePrivateProfileStringA. The
// section, keys and values go in as GBK bytes (UTF-8 -> UTF-16 -> code page 936) and come back
// from GBK, so the file on disk holds GBK text with CRLF line ends and no byte-order mark. The
// path is given in the ANSI code page; a directory whose name that code page cannot hold is
// passed by its short (8.3) name.
// Does not: report failures (a read-only file or folder leaves the file as it was); lock the
// file; the service rewrites the file in place.
#pragma once

#include "platform/ports.h"

namespace fonika::win32 {

class ProfileSettingsFile final : public SettingsFilePort {
public:
    std::string readText(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view defaultText) override;
    void writeTexts(const std::string& path, std::string_view section,
                    std::span<const SettingText> texts) override;
};

}  // namespace fonika::win32
