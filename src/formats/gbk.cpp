#include "formats/gbk.h"

#include <array>
#include <cstdint>
#include <vector>

namespace fonika {

namespace {

constexpr unsigned firstLead = 0x81;
constexpr unsigned lastLead = 0xFE;
constexpr unsigned firstTrail = 0x40;
constexpr unsigned lastTrail = 0xFE;
constexpr unsigned trailsPerLead = lastTrail - firstTrail + 1;
constexpr char32_t euroSign = 0x20AC;  // the single byte 0x80 on Windows
constexpr char32_t replacement = 0xFFFD;

constexpr std::uint16_t doubleByteTable[] = {
#include "formats/gbk_table.inc"
};
static_assert(std::size(doubleByteTable) == (lastLead - firstLead + 1) * trailsPerLead);

// The byte pair (lead << 8 | trail) of every character GBK can express, by code point, 0 where
// there is none (every pair has a lead byte of 0x81 or more). All of them lie in the BMP. Where
// two byte pairs give one character, the first (lowest) pair is the encoding. Made in one pass
// over the decoding table when first needed: the settings load at start-up needs it.
const std::vector<std::uint16_t>& encodeTable() {
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> pairs(0x10000, 0);
        for (unsigned n = 0; n < std::size(doubleByteTable); ++n) {
            std::uint16_t& pair = pairs[doubleByteTable[n]];
            if (doubleByteTable[n] == 0 || pair != 0) continue;
            const unsigned lead = firstLead + n / trailsPerLead;
            const unsigned trail = firstTrail + n % trailsPerLead;
            pair = static_cast<std::uint16_t>(lead << 8 | trail);
        }
        return pairs;
    }();
    return table;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one UTF-8 character at `pos`; nothing for an invalid sequence.
std::optional<char32_t> nextUtf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    std::size_t length = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return std::nullopt;
    }
    if (pos + length > s.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    static constexpr std::array<char32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    pos += length;
    return c;
}

}  // namespace

std::optional<std::string> utf8ToGbk(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const std::vector<std::uint16_t>& table = encodeTable();
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::optional<char32_t> c = nextUtf8(utf8, pos);
        if (!c) return std::nullopt;
        if (*c < 0x80) {
            out.push_back(static_cast<char>(*c));
            continue;
        }
        if (*c == euroSign) {
            out.push_back(static_cast<char>(0x80));
            continue;
        }
        const std::uint16_t pair = *c < table.size() ? table[*c] : std::uint16_t{0};
        if (pair == 0) return std::nullopt;
        out.push_back(static_cast<char>(pair >> 8));
        out.push_back(static_cast<char>(pair & 0xFF));
    }
    return out;
}

std::string gbkToUtf8(std::string_view gbk) {
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    for (std::size_t pos = 0; pos < gbk.size();) {
        const unsigned b0 = static_cast<unsigned char>(gbk[pos]);
        if (b0 < 0x80) {
            out.push_back(static_cast<char>(b0));
            ++pos;
        } else if (b0 == 0x80) {
            appendUtf8(out, euroSign);
            ++pos;
        } else if (b0 <= lastLead && pos + 1 < gbk.size()) {
            const unsigned b1 = static_cast<unsigned char>(gbk[pos + 1]);
            char32_t c = 0;
            if (b1 >= firstTrail && b1 <= lastTrail) {
                c = doubleByteTable[(b0 - firstLead) * trailsPerLead + (b1 - firstTrail)];
            }
            if (c != 0) {
                appendUtf8(out, c);
                pos += 2;
            } else {
                appendUtf8(out, replacement);
                ++pos;
            }
        } else {
            appendUtf8(out, replacement);
            ++pos;
        }
    }
    return out;
}

}  // namespace fonika
