// Any bytes handed to the Windows program's GIF decoder: a picture of the size it claims, or
// nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = fonika::decodeGif(fonika::Bytes(data, size));
    if (image && image->pixels.size() !=
                     static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height)) {
        std::abort();
    }
    return 0;
}
