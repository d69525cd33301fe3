#include "formats/command_line.h"

namespace fonika {

namespace {

bool isBlank(unsigned char c) { return c < static_cast<unsigned char>('!'); }

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    std::size_t pos = 0;
    const std::size_t n = line.size();
    // The program path.
    if (pos < n && line[pos] == '"') {
        const std::size_t close = line.find('"', pos + 1);
        pos = close == std::string_view::npos ? n : close + 1;
    } else {
        const std::size_t space = line.find(' ', pos);
        pos = space == std::string_view::npos ? n : space;
    }
    while (true) {
        while (pos < n && isBlank(static_cast<unsigned char>(line[pos]))) ++pos;
        if (pos >= n) break;
        if (line[pos] == '"') {
            const std::size_t close = line.find('"', pos + 1);
            const std::size_t end = close == std::string_view::npos ? n : close;
            arguments.emplace_back(line.substr(pos + 1, end - pos - 1));
            pos = close == std::string_view::npos ? n : close + 1;
        } else {
            // Bytes of multi-byte characters are all above the blank range, so they never split.
            const std::size_t start = pos;
            while (pos < n && !isBlank(static_cast<unsigned char>(line[pos])) && line[pos] != '"') ++pos;
            arguments.emplace_back(line.substr(start, pos - start));
        }
    }
    return arguments;
}

}  // namespace fonika
