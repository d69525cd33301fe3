// The private-profile (INI) text format on raw bytes, as the Windows service reads and writes it:
// "[section]" lines and "key=value" lines. Section names, keys and values are compared and stored
// as the bytes given, GBK or UTF-8; names match case-insensitively for ASCII letters, with
// multi-byte characters compared whole.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace fonika {

inline constexpr std::size_t iniValueLimit = 10239;  // bytes returned of a value

// How the bytes of names and values form characters.
enum class IniCharset { gbk, utf8 };

// The value of the key in the first section of that name (the first such key counts), with
// blanks around it and one pair of enclosing quotes removed, at most iniValueLimit bytes; nothing
// when the section or the key is missing. Lines end with CR LF, LF or CR.
std::optional<std::string> iniReadValue(std::string_view file, std::string_view section,
                                        std::string_view key, IniCharset charset = IniCharset::gbk);

using IniKeyValue = std::pair<std::string, std::string>;

// The file with each key set to its value, in order: the first line of the key in the first
// section of that name is replaced in place; a missing key is appended after the section's last
// non-blank line, a missing section at the end of the file. Every other line keeps its bytes and
// its line end; new and replaced lines end with CR LF.
std::string iniWriteValues(std::string_view file, std::string_view section,
                           std::span<const IniKeyValue> values, IniCharset charset = IniCharset::gbk);

}  // namespace fonika
