// Any text handed to the list parser gives one number per space-delimited piece.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chart/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto indices = fonika::parseIndexList(text);
    std::size_t pieces = static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
    if (!text.empty() && text.back() != ' ') ++pieces;
    if (indices.size() != pieces) std::abort();
    return 0;
}
