#include "formats/picture_scaling.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fonika {

namespace {

// The source pixels that one target pixel covers along an axis, with their weights. Measured in
// units of 1 / target of a source pixel: target pixel t covers [t * source, (t + 1) * source), and
// source pixel s covers [s * target, (s + 1) * target), so that every weight is a whole number and
// the weights of each target pixel add up to `source`.
struct Span {
    int first = 0;
    std::vector<std::uint32_t> weights;
};

std::vector<Span> spansOf(int source, int target) {
    std::vector<Span> spans(static_cast<std::size_t>(target));
    for (int t = 0; t < target; ++t) {
        const std::int64_t low = std::int64_t{t} * source;
        const std::int64_t high = low + source;
        Span& span = spans[static_cast<std::size_t>(t)];
        span.first = static_cast<int>(low / target);
        for (std::int64_t s = span.first; s < source && s * target < high; ++s) {
            const std::int64_t from = std::max(low, s * target);
            const std::int64_t to = std::min(high, (s + 1) * target);
            if (to > from) span.weights.push_back(static_cast<std::uint32_t>(to - from));
        }
    }
    return spans;
}

}  // namespace

DecodedImage scalePicture(const DecodedImage& source, int width, int height) {
    if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return {};
    if (width == source.width && height == source.height) return source;
    const std::vector<Span> columns = spansOf(source.width, width);
    const std::vector<Span> rows = spansOf(source.height, height);
    const auto sourceWidth = static_cast<std::size_t>(source.width);
    const auto targetWidth = static_cast<std::size_t>(width);

    // Across first: each source row becomes a row of target columns, the sums kept whole (at most
    // 255 x source.width per channel).
    std::vector<std::uint32_t> across(static_cast<std::size_t>(source.height) * targetWidth * 3);
    for (std::size_t y = 0; y < static_cast<std::size_t>(source.height); ++y) {
        const std::uint32_t* in = source.pixels.data() + y * sourceWidth;
        std::uint32_t* out = across.data() + y * targetWidth * 3;
        for (std::size_t x = 0; x < targetWidth; ++x) {
            const Span& span = columns[x];
            std::uint32_t r = 0, g = 0, b = 0;
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint32_t pixel = in[static_cast<std::size_t>(span.first) + k];
                const std::uint32_t w = span.weights[k];
                r += (pixel >> 16 & 0xFF) * w;
                g += (pixel >> 8 & 0xFF) * w;
                b += (pixel & 0xFF) * w;
            }
            out[x * 3] = r;
            out[x * 3 + 1] = g;
            out[x * 3 + 2] = b;
        }
    }

    // Then down, dividing once by the whole weight, rounded to the nearest value.
    const std::uint64_t whole = std::uint64_t{static_cast<std::uint32_t>(source.width)} *
                                static_cast<std::uint32_t>(source.height);
    DecodedImage scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.pixels.resize(targetWidth * static_cast<std::size_t>(height));
    std::vector<std::uint64_t> sums(targetWidth * 3);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const Span& span = rows[y];
        std::fill(sums.begin(), sums.end(), 0);
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
            const std::uint32_t* in = across.data() + (static_cast<std::size_t>(span.first) + k) * targetWidth * 3;
            const std::uint64_t w = span.weights[k];
            for (std::size_t i = 0; i < targetWidth * 3; ++i) sums[i] += in[i] * w;
        }
        std::uint32_t* out = scaled.pixels.data() + y * targetWidth;
        for (std::size_t x = 0; x < targetWidth; ++x) {
            const auto channel = [&](std::size_t i) {
                return static_cast<std::uint32_t>((sums[x * 3 + i] + whole / 2) / whole);
            };
            out[x] = channel(0) << 16 | channel(1) << 8 | channel(2);
        }
    }
    return scaled;
}

std::optional<DecodedImage> decodeForScale(const PictureBytes& picture, DisplayScale scale) {
    if (scale.isNatural() || picture.doubled.empty()) return decodeGif(picture.natural);
    std::optional<DecodedImage> doubled = decodeGif(picture.doubled);
    if (!doubled) return std::nullopt;
    const int width = scale.toScreen(doubled->width / 2);
    const int height = scale.toScreen(doubled->height / 2);
    if (width == doubled->width && height == doubled->height) return doubled;
    return scalePicture(*doubled, width, height);
}

}  // namespace fonika
