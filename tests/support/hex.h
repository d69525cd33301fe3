#pragma once

#include <string>
#include <string_view>

namespace fonika::test {

// Bytes written as hexadecimal digits (whitespace ignored), so that a test can state exact GBK
// bytes independently of the program's own converter.
inline std::string fromHex(std::string_view hex) {
    std::string out;
    int high = -1;
    for (char c : hex) {
        int v = -1;
        if (c >= '0' && c <= '9') v = c - '0';
        if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

}  // namespace fonika::test
