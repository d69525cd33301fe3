// The settings file through the program's own INI code: GBK bytes on disk with CRLF line ends
// (or the file's own UTF-8 or UTF-16 when it starts with a byte-order mark), every line it does
// not own kept as it was, and each save replacing the file atomically. Only a regular file is
// read or written; a link to one is read and saved through, and stays a link.
#pragma once

#include <cstddef>

#include "platform/ports.h"

namespace fonika {

// A settings file is a few hundred bytes; anything beyond this is neither read nor replaced.
inline constexpr std::size_t settingsFileLimit = 16u << 20;

class IniSettingsFile final : public SettingsFilePort {
public:
    explicit IniSettingsFile(FileStorePort& files) : files_(files) {}

    FileFacts inspect(const std::string& path) override { return files_.inspect(path); }
    std::vector<std::string> readTexts(const std::string& path, std::string_view section,
                                       std::span<const SettingText> keys) override;
    // All the keys of one call go into the file in one atomic replacement. Where the folder takes
    // no temporary file but the file itself may be written, the file is rewritten in place.
    Problem writeTexts(const std::string& path, std::string_view section,
                       std::span<const SettingText> texts) override;

private:
    FileStorePort& files_;
};

}  // namespace fonika
