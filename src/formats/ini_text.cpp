#include "formats/ini_text.h"

#include <deque>
#include <vector>

namespace fonika {

namespace {

struct Line {
    std::string_view text;        // without its line end
    std::string_view terminator;  // "\r\n", "\n" or "" for a last line without one
};

// CR LF, a lone LF and a lone CR each end a line, as Windows' own reader takes them. Neither byte
// can be part of a double-byte GBK character or of a UTF-8 sequence.
std::vector<Line> splitLines(std::string_view file) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < file.size()) {
        const std::size_t end = file.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back({file.substr(start), {}});
            break;
        }
        const std::size_t length = file.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({file.substr(start, end - start), file.substr(end, length)});
        start = end + length;
    }
    return lines;
}

// How many bytes at the end of `text` begin a UTF-8 sequence that the end cuts short: a lead
// byte followed by fewer continuation bytes than it announces. 0 when the text ends whole.
std::size_t cutShortUtf8Tail(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t count = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return count > back ? back : 0;
    }
    return 0;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII letters match in either case. In GBK a byte of 0x81 or more starts a double-byte
// character whose two bytes must match exactly (a trail byte may look like an ASCII letter); in
// UTF-8 every byte of a multi-byte character is 0x80 or more and matches exactly.
bool sameName(std::string_view a, std::string_view b, IniCharset charset) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto byte = static_cast<unsigned char>(a[i]);
        if (charset == IniCharset::gbk && byte >= 0x81 && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

// A section line: "[name]" after optional blanks; the name is what stands between the brackets
// (to the end of the line when the closing bracket is missing), trimmed.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    const std::size_t close = line.find(']');
    return trim(close == std::string_view::npos ? line : line.substr(0, close));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyLine{trim(line.substr(0, equals)), trim(line.substr(equals + 1))};
}

// The range of lines of the first section with that name: [header, end).
struct SectionRange {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionRange> findSection(const std::vector<Line>& lines, std::string_view section,
                                        IniCharset charset) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i].text);
        if (!name || !sameName(*name, section, charset)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !sectionName(lines[end].text)) ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const std::vector<Line>& lines, const SectionRange& range,
                                   std::string_view key, IniCharset charset) {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto kv = keyLine(lines[i].text);
        if (kv && sameName(kv->key, key, charset)) return i;
    }
    return std::nullopt;
}

std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

std::optional<std::string> iniReadValue(std::string_view file, std::string_view section,
                                        std::string_view key, IniCharset charset) {
    const std::vector<Line> lines = splitLines(file);
    const auto range = findSection(lines, section, charset);
    if (!range) return std::nullopt;
    const auto at = findKey(lines, *range, key, charset);
    if (!at) return std::nullopt;
    const std::string_view value = unquote(keyLine(lines[*at].text)->value);
    return std::string(value.substr(0, iniValueLimit));
}

std::string iniWriteValues(std::string_view file, std::string_view section,
                           std::span<const IniKeyValue> values, IniCharset charset) {
    // Lines point into `file` or into `owned`, whose elements never move once added.
    std::vector<Line> lines = splitLines(file);
    std::deque<std::string> owned;
    constexpr std::string_view crlf = "\r\n";

    // A UTF-8 file whose last character was cut short (an editor's crash) is still read as UTF-8
    // only while the broken bytes stay at its very end. Once a line follows them they would make
    // the whole file GBK at the next read, so they become U+FFFD, the mark of a lost character.
    auto ensureTerminated = [&](std::size_t index) {
        if (index >= lines.size() || !lines[index].terminator.empty()) return;
        lines[index].terminator = crlf;
        if (charset != IniCharset::utf8) return;
        const std::size_t cut = cutShortUtf8Tail(lines[index].text);
        if (cut == 0) return;
        owned.push_back(std::string(lines[index].text.substr(0, lines[index].text.size() - cut)) + "\xEF\xBF\xBD");
        lines[index].text = owned.back();
    };

    for (const IniKeyValue& kv : values) {
        owned.push_back(kv.first + "=" + kv.second);
        const std::string_view newLine = owned.back();
        std::optional<SectionRange> range = findSection(lines, section, charset);
        if (!range) {
            if (!lines.empty()) ensureTerminated(lines.size() - 1);
            owned.push_back("[" + std::string(section) + "]");
            lines.push_back({owned.back(), crlf});
            lines.push_back({newLine, crlf});
            continue;
        }
        if (const auto at = findKey(lines, *range, kv.first, charset)) {
            lines[*at].text = newLine;
            lines[*at].terminator = crlf;
            continue;
        }
        std::size_t insertAfter = range->header;
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            if (!trim(lines[i].text).empty()) insertAfter = i;
        }
        ensureTerminated(insertAfter);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAfter + 1), Line{newLine, crlf});
    }

    std::string out;
    out.reserve(file.size() + 64 * values.size());
    for (const Line& line : lines) {
        out.append(line.text);
        out.append(line.terminator);
    }
    return out;
}

}  // namespace fonika
