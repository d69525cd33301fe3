// Pictures at the scale of a screen.
// Implements: a picture scaled to any size by area averaging (each target pixel the mean of the
// source pixels it covers, each in proportion to how much of it is covered), in integers, so that
// every build gives the same pixels; and the picture of a PictureBytes pair that a screen's scale
// calls for: the natural one decoded as it is at 96 dpi, the double one as it is at 192 dpi, and
// the double one averaged down to the scaled size between (and up beyond 200 %).
// Does not: sharpen, or weigh colours for gamma (the pictures are flat colours and type, whose
// edges blend as the eye expects at this small a reduction).
#pragma once

#include <optional>

#include "formats/gif_decoder.h"
#include "platform/ports.h"

namespace fonika {

// The picture at width x height (both at least 1; an empty picture stays empty).
DecodedImage scalePicture(const DecodedImage& source, int width, int height);

// The picture to show at this scale, at the size its natural picture takes on that screen
// (scale.toScreen() of the natural width and height; the double picture is twice the natural
// one). Nothing when the bytes needed do not decode.
std::optional<DecodedImage> decodeForScale(const PictureBytes& picture, DisplayScale scale);

}  // namespace fonika
