// The settings file through the program's own INI code: GBK bytes on disk with CRLF line ends
// (or the file's own UTF-8 or UTF-16 when it starts with a byte-order mark, or UTF-8 without one
// as Notepad saves it: formats/ini_encoding.h says how that is told from GBK), every line it does
// not own kept as it was, and each save replacing the file atomically. Only a regular file is
// read or written; a link to one is read and saved through, and stays a link.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports.h"

namespace fonika {

// A key with its value to write, or with its default to read. Keys, values and the section name
// are UTF-8 here; on disk they are GBK (code page 936) with CRLF line ends, or the file's own
// encoding when it is UTF-8 or UTF-16.
struct SettingText {
    std::string_view key;
    std::string_view value;
};

// A settings file is a few hundred bytes; anything beyond this is neither read nor replaced.
inline constexpr std::size_t settingsFileLimit = 16u << 20;

// The private-profile (INI) file of the settings, kept in a platform's file store.
class IniSettingsFile final {
public:
    explicit IniSettingsFile(FileStorePort& files) : files_(files) {}

    // One text for each key, in order: the key's value (at most 10239 bytes of it), or the
    // default text given with the key when the file, the section or the key does not exist, or
    // the path names no regular file. The file is read once for all the keys.
    std::vector<std::string> readTexts(const std::string& path, std::string_view section,
                                       std::span<const SettingText> keys);
    // Writes the keys in order, as so many single writes would: creates the file and the section
    // when missing, replaces a key's value in place or appends the key at the end of the section.
    // All or nothing: on any failure the file on disk is as it was, and the problem says why.
    // All the keys of one call go into the file in one atomic replacement. Where the folder takes
    // no temporary file but the file itself may be written, the file is rewritten in place.
    Problem writeTexts(const std::string& path, std::string_view section, std::span<const SettingText> texts);

private:
    FileStorePort& files_;
};

}  // namespace fonika
