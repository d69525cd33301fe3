// The settings file through the program's own INI code, for platforms without a private-profile
// service: GBK bytes on disk, CRLF line ends, every line it does not own kept as it was, and each
// save replacing the file atomically.
#pragma once

#include "platform/ports.h"

namespace fonika {

class IniSettingsFile final : public SettingsFilePort {
public:
    explicit IniSettingsFile(FileStorePort& files) : files_(files) {}

    std::string readText(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view defaultText) override;
    // All the keys of one call go into the file in one atomic replacement.
    void writeTexts(const std::string& path, std::string_view section,
                    std::span<const SettingText> texts) override;

private:
    FileStorePort& files_;
};

// Whole files through the C++ standard library: the temporary file is written beside the target,
// flushed and closed, then renamed over it.
class StdFileStore final : public FileStorePort {
public:
    std::optional<std::string> readFile(const std::string& path) override;
    bool replaceFile(const std::string& path, std::string_view bytes) override;
};

}  // namespace fonika
