#include "formats/ini_encoding.h"

#include <cstdint>

namespace fonika {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LittleMark = "\xFF\xFE";
constexpr std::string_view utf16BigMark = "\xFE\xFF";

void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {  // lone surrogates included
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    auto unit = [&](std::size_t n) -> std::uint32_t {
        const auto first = static_cast<unsigned char>(bytes[2 * n]);
        const auto second = static_cast<unsigned char>(bytes[2 * n + 1]);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    const std::size_t units = bytes.size() / 2;
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    for (std::size_t n = 0; n < units; ++n) {
        const std::uint32_t u = unit(n);
        if (u >= 0xD800 && u < 0xDC00 && n + 1 < units) {
            const std::uint32_t low = unit(n + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++n;
                continue;
            }
        }
        appendUtf8(out, u);
    }
    return out;
}

// The code point of the sequence at `at` (lone surrogates accepted) and its length; U+FFFD for a
// byte that starts no sequence.
std::uint32_t nextCodePoint(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t n) { return static_cast<unsigned char>(text[at + n]); };
    const auto lead = byte(0);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t count = 0;
    std::uint32_t c = 0;
    if (lead >= 0xC2 && lead < 0xE0) {
        count = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        count = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        count = 4;
        c = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    if (at + count > text.size()) return 0xFFFD;
    for (std::size_t n = 1; n < count; ++n) {
        if ((byte(n) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(n) & 0x3F);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[count] || c > 0x10FFFF) return 0xFFFD;
    length = count;
    return c;
}

std::string utf8ToUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    out.reserve(text.size() * 2);
    auto put = [&](std::uint32_t u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        const std::uint32_t c = nextCodePoint(text, at, length);
        at += length;
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

}  // namespace

bool looksLikeUtf8(std::string_view bytes) {
    bool wide = false;  // a character of three or four bytes seen
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 1;
        const std::uint32_t c = nextCodePoint(bytes, at, length);
        if (c == 0xFFFD && length == 1) {
            // Not a whole sequence: valid only as the start of one cut short by the end of the file.
            const std::size_t count = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (lead < 0xC2 || lead > 0xF4 || at + count <= bytes.size()) return false;
            for (std::size_t n = at + 1; n < bytes.size(); ++n) {
                if ((static_cast<unsigned char>(bytes[n]) & 0xC0) != 0x80) return false;
            }
            // Whether some bytes could complete it (the second byte's range depends on the lead).
            auto completes = [&](char fill) {
                std::string whole(bytes.substr(at));
                whole.resize(count, fill);
                std::size_t wholeLength = 1;
                const std::uint32_t completed = nextCodePoint(whole, 0, wholeLength);
                return wholeLength == count && !(completed >= 0xD800 && completed < 0xE000);
            };
            if (!completes('\x80') && !completes('\xBF')) return false;
            return wide || count >= 3;
        }
        if (c >= 0xD800 && c < 0xE000) return false;  // a surrogate has no place in UTF-8
        wide = wide || length >= 3;
        at += length;
    }
    return wide;
}

IniFileText decodeIniFile(std::string_view bytes) {
    IniFileText file;
    if (bytes.starts_with(utf8Mark)) {
        file.form = IniFileForm::utf8WithMark;
        file.text = bytes.substr(utf8Mark.size());
    } else if (bytes.starts_with(utf16LittleMark) || bytes.starts_with(utf16BigMark)) {
        const bool big = bytes.starts_with(utf16BigMark);
        file.form = big ? IniFileForm::utf16BigEndian : IniFileForm::utf16LittleEndian;
        std::string_view units = bytes.substr(2);
        if (units.size() % 2 != 0) {
            file.oddByte = units.substr(units.size() - 1);
            units.remove_suffix(1);
        }
        file.text = utf16ToUtf8(units, big);
    } else {
        file.form = looksLikeUtf8(bytes) ? IniFileForm::utf8WithoutMark : IniFileForm::gbk;
        file.text = bytes;
    }
    return file;
}

std::string encodeIniFile(const IniFileText& file) {
    switch (file.form) {
    case IniFileForm::gbk:
    case IniFileForm::utf8WithoutMark:
        return file.text;
    case IniFileForm::utf8WithMark:
        return std::string(utf8Mark) + file.text;
    case IniFileForm::utf16LittleEndian:
        return std::string(utf16LittleMark) + utf8ToUtf16(file.text, false) + file.oddByte;
    case IniFileForm::utf16BigEndian:
        return std::string(utf16BigMark) + utf8ToUtf16(file.text, true) + file.oddByte;
    }
    return file.text;
}

std::string_view iniFiller(IniFileForm form) {
    switch (form) {
    case IniFileForm::utf16LittleEndian:
        return std::string_view(" \0", 2);
    case IniFileForm::utf16BigEndian:
        return std::string_view("\0 ", 2);
    default:
        return " ";
    }
}

}  // namespace fonika
