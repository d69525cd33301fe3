// GBK (code page 936), the byte format of the settings file. Both programs convert with this table
// rather than a system service, so the file's bytes are the same on every platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fonika {

// UTF-8 to GBK; nothing when the text holds a character that GBK cannot express or is not valid
// UTF-8.
std::optional<std::string> utf8ToGbk(std::string_view utf8);

// GBK to UTF-8; bytes that form no GBK character become U+FFFD.
std::string gbkToUtf8(std::string_view gbk);

}  // namespace fonika
