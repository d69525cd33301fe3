// The embedded GIF pictures as pixels.
// Implements: the first image of a GIF87a/GIF89a file (global and local colour tables, LZW,
// interlaced rows), placed on a canvas of the file's logical screen size filled with its
// background colour, as 32-bit 0x00RRGGBB pixels in rows from the top.
// Does not: animate, or honour transparency (the program's pictures have none). Bytes that are
// no GIF, or are cut short, give nothing rather than a partial picture.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ports.h"

namespace fonika {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, row by row from the top
};

std::optional<DecodedImage> decodeGif(Bytes gif);

}  // namespace fonika
