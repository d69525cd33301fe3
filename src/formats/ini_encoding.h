// The encodings a settings file may come in. Windows' reader takes a file that starts with a
// byte-order mark as UTF-8 or UTF-16 and every other file as bytes of the code page (GBK here).
// Notepad on Windows 10 and 11 saves UTF-8 without a mark, so a file without one is read as UTF-8
// when it plainly is UTF-8 (utf8WithoutMark below), as GBK otherwise. Each file is written back
// in the encoding it came in.
#pragma once

#include <string>
#include <string_view>

#include "formats/ini_text.h"

namespace fonika {

enum class IniFileForm { gbk, utf8WithoutMark, utf8WithMark, utf16LittleEndian, utf16BigEndian };

// Whether bytes without a mark are UTF-8 text rather than GBK: valid UTF-8 throughout (no
// overlong form, no surrogate, nothing past U+10FFFF; a sequence cut short by the very end of the
// file allowed, as an editor's crash may leave it), holding at least one character of three or
// four bytes (U+0800 and beyond: every Chinese character). GBK text is almost never valid UTF-8,
// and where it is (single characters such as "学" D1 A7 or "系统" CF B5 CD B3 form two-byte
// sequences) it holds no three-byte sequence unless it pairs rare characters of the extensions;
// the program's own section name in GBK (B2 CB ...) is never valid UTF-8. Pure ASCII is GBK.
bool looksLikeUtf8(std::string_view bytes);

// A file's text in the form the INI code works on: GBK bytes for a GBK file, UTF-8 for the others. UTF-16 becomes UTF-8 in a form that keeps every 16-bit unit, a lone surrogate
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

// A space in the file's encoding: a run of them after the last line is a blank line to the INI
// reader (or blanks trimmed off the last value), so a file may be padded with them.
std::string_view iniFiller(IniFileForm form);

}  // namespace fonika
