// The private-profile (INI) text format on raw bytes, as the Windows service reads and writes it:
// "[section]" lines and "key=value" lines. Section names, keys and values are compared and stored
// as the bytes given (GBK for the settings file); names match case-insensitively for ASCII
// letters, with double-byte characters compared whole.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace fonika {

inline constexpr std::size_t iniValueLimit = 10239;  // bytes returned of a value

// The value of the key in the first section of that name (the first such key counts), with
// blanks around it and one pair of enclosing quotes removed, at most iniValueLimit bytes; nothing
// when the section or the key is missing. Lines end with CR LF or LF.
std::optional<std::string> iniReadValue(std::string_view file, std::string_view section,
                                        std::string_view key);

using IniKeyValue = std::pair<std::string, std::string>;

// The file with each key set to its value, in order: the first line of the key in the first
// section of that name is replaced in place; a missing key is appended after the section's last
// non-blank line, a missing section at the end of the file. Every other line keeps its bytes and
// its line end; new and replaced lines end with CR LF.
std::string iniWriteValues(std::string_view file, std::string_view section,
                           std::span<const IniKeyValue> values);

}  // namespace fonika
