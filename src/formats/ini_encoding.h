// The encodings a settings file may come in. Windows' reader takes a file that starts with a
// byte-order mark as UTF-8 or UTF-16 and every other file as bytes of the code page (GBK here);
// the program reads all of them and writes each back in its own encoding.
#pragma once

#include <string>
#include <string_view>

#include "formats/ini_text.h"

namespace fonika {

enum class IniFileForm { gbk, utf8WithMark, utf16LittleEndian, utf16BigEndian };

// A file's text in the form the INI code works on: GBK bytes for a file without a mark, UTF-8
// for the others. UTF-16 becomes UTF-8 in a form that keeps every 16-bit unit, a lone surrogate
// too, so that writing it back gives the same bytes.
struct IniFileText {
    IniFileForm form = IniFileForm::gbk;
    std::string text;
    std::string oddByte;  // the last byte of a UTF-16 file of odd length, kept as it was
    IniCharset charset() const { return form == IniFileForm::gbk ? IniCharset::gbk : IniCharset::utf8; }
};

IniFileText decodeIniFile(std::string_view bytes);

// The bytes of the file again: its mark, the text in its encoding, and its odd byte.
std::string encodeIniFile(const IniFileText& file);

}  // namespace fonika
