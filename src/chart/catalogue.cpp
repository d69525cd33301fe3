#include "chart/catalogue.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "ui/media.h"
#include "platform/ports.h"

namespace fonika {

namespace {

constexpr std::array<std::string_view, categoryCount> categoryListTexts = {
    "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28",  // 辅音
    "1 2 3 4 5 6 7 8 9 10 11",                                                      // 清辅音
    "12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28",                           // 浊辅音
    "29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48",                  // 元音
    "29 30 31 32 33",                                                               // 长元音
    "34 35 36 37 38 39 40",                                                         // 短元音
    "41 42 43 44 45 46 47 48",                                                      // 双元音
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::int32_t saturateToInt32(double value) {
    // Truncation toward zero; values outside the 32-bit range (infinities included) saturate.
    if (std::isnan(value)) return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    if (value <= lowest) return std::numeric_limits<std::int32_t>::min();
    if (value >= highest) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// Reads the longest leading prefix of `item` that forms a decimal floating-point number
// ([sign] digits [. digits] [e [sign] digits], or [sign] . digits ...), truncated toward zero.
// An item without such a prefix reads as 0. No blanks are skipped.
std::int32_t readLeadingNumber(std::string_view item) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < item.size() && (item[pos] == '+' || item[pos] == '-')) {
        negative = item[pos] == '-';
        ++pos;
    }
    const std::size_t mantissaStart = pos;
    std::size_t integerDigits = 0;  // significant ones, leading zeros left out
    bool sawNonZero = false;
    std::size_t leadingFractionZeros = 0;
    std::size_t digits = 0;
    while (pos < item.size() && isDigit(item[pos])) {
        if (item[pos] != '0') sawNonZero = true;
        if (sawNonZero) ++integerDigits;
        ++pos;
        ++digits;
    }
    if (pos < item.size() && item[pos] == '.') {
        std::size_t afterPoint = pos + 1;
        std::size_t fractionDigits = 0;
        while (afterPoint < item.size() && isDigit(item[afterPoint])) {
            if (!sawNonZero) {
                if (item[afterPoint] == '0') {
                    ++leadingFractionZeros;
                } else {
                    sawNonZero = true;
                }
            }
            ++afterPoint;
            ++fractionDigits;
        }
        if (digits + fractionDigits > 0) {
            pos = afterPoint;
            digits += fractionDigits;
        }
    }
    if (digits == 0) return 0;

    long long exponent = 0;
    if (pos < item.size() && (item[pos] == 'e' || item[pos] == 'E')) {
        std::size_t e = pos + 1;
        bool negativeExponent = false;
        if (e < item.size() && (item[e] == '+' || item[e] == '-')) {
            negativeExponent = item[e] == '-';
            ++e;
        }
        if (e < item.size() && isDigit(item[e])) {
            while (e < item.size() && isDigit(item[e])) {
                if (exponent < 1000000) exponent = exponent * 10 + (item[e] - '0');
                ++e;
            }
            if (negativeExponent) exponent = -exponent;
            pos = e;
        }
    }
    if (!sawNonZero) return 0;

    // from_chars takes no leading '+'; the sign is applied afterwards.
    const std::string text(item.substr(mantissaStart, pos - mantissaStart));
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                              std::chars_format::general);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Decimal position of the first significant digit decides between overflow and underflow.
        const long long magnitude =
            (integerDigits > 0 ? static_cast<long long>(integerDigits) - 1
                               : -1 - static_cast<long long>(leadingFractionZeros)) +
            exponent;
        value = magnitude >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc()) {
        return 0;
    }
    return saturateToInt32(negative ? -value : value);
}

}  // namespace

Bytes phonemeClip(std::int32_t index) {
    if (index < 1 || index > phonemeCount) return {};
    return embedded::clips[index - 1];
}

PictureBytes phonemeCard(std::int32_t index) {
    if (index < 1 || index > phonemeCount) return {};
    return {embedded::cards[index - 1], embedded::doubledCards[index - 1]};
}

std::string_view categoryLists(std::int32_t category) {
    if (category < 1 || category > categoryCount) return {};
    return categoryListTexts[static_cast<std::size_t>(category - 1)];
}

std::vector<std::int32_t> parseIndexList(std::string_view text) {
    std::vector<std::int32_t> indices;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos) {
            indices.push_back(readLeadingNumber(text.substr(start)));
            break;
        }
        indices.push_back(readLeadingNumber(text.substr(start, space - start)));
        start = space + 1;
    }
    return indices;
}

bool playPhoneme(Mixer& mixer, std::int32_t index) { return mixer.playClip(phonemeClip(index)); }

}  // namespace fonika
