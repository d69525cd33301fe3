#include "formats/gif_decoder.h"

#include <array>
#include <cstring>

namespace fonika {

namespace {

class Reader {
public:
    explicit Reader(Bytes bytes) : bytes_(bytes) {}
    bool has(std::size_t n) const { return bytes_.size() - pos_ >= n; }
    std::uint8_t byte() { return has(1) ? bytes_[pos_++] : (failed_ = true, std::uint8_t{0}); }
    int word() {
        const int low = byte();
        return low | (byte() << 8);
    }
    void skip(std::size_t n) {
        if (has(n)) {
            pos_ += n;
        } else {
            failed_ = true;
        }
    }
    const unsigned char* take(std::size_t n) {
        if (!has(n)) {
            failed_ = true;
            return nullptr;
        }
        const unsigned char* at = bytes_.data() + pos_;
        pos_ += n;
        return at;
    }
    bool failed() const { return failed_; }

private:
    Bytes bytes_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

using Palette = std::vector<std::uint32_t>;

Palette readPalette(Reader& in, int packed) {
    const std::size_t entries = std::size_t{1} << ((packed & 7) + 1);
    Palette palette(entries);
    for (std::uint32_t& colour : palette) {
        const std::uint32_t r = in.byte();
        const std::uint32_t g = in.byte();
        const std::uint32_t b = in.byte();
        colour = (r << 16) | (g << 8) | b;
    }
    return palette;
}

void skipSubBlocks(Reader& in) {
    for (std::uint8_t size = in.byte(); size != 0 && !in.failed(); size = in.byte()) in.skip(size);
}

// The image's data sub-blocks joined into one run of bytes.
std::vector<unsigned char> readData(Reader& in) {
    std::vector<unsigned char> data;
    for (std::uint8_t size = in.byte(); size != 0 && !in.failed(); size = in.byte()) {
        if (const unsigned char* block = in.take(size)) data.insert(data.end(), block, block + size);
    }
    return data;
}

// LZW: colour indices out of the code stream, at most `count` of them; false on a broken stream.
bool decompress(const std::vector<unsigned char>& data, int minimumCodeSize, std::size_t count,
                std::vector<std::uint8_t>& out) {
    if (minimumCodeSize < 2 || minimumCodeSize > 11) return false;
    constexpr int maxCodes = 4096;
    std::array<std::uint16_t, maxCodes> prefix{};
    std::array<std::uint8_t, maxCodes> suffix{};
    std::array<std::uint8_t, maxCodes + 1> stack{};
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    int codeSize = minimumCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    std::uint8_t first = 0;
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::size_t pos = 0;
    for (int code = 0; code < clear; ++code) suffix[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(code);

    while (out.size() < count) {
        while (bitCount < codeSize) {
            if (pos >= data.size()) return false;
            bits |= std::uint32_t{data[pos++]} << bitCount;
            bitCount += 8;
        }
        const int code = static_cast<int>(bits & ((1U << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) break;
        if (previous < 0) {
            if (code >= clear) return false;
            first = static_cast<std::uint8_t>(code);
            out.push_back(first);
            previous = code;
            continue;
        }
        int walk = code;
        std::size_t depth = 0;
        if (code >= next) {
            if (code > next) return false;
            stack[depth++] = first;  // the code being defined: previous string + its first byte
            walk = previous;
        }
        while (walk >= clear) {
            if (depth >= maxCodes) return false;
            stack[depth++] = suffix[static_cast<std::size_t>(walk)];
            walk = prefix[static_cast<std::size_t>(walk)];
        }
        first = static_cast<std::uint8_t>(walk);
        stack[depth++] = first;
        while (depth > 0 && out.size() < count) out.push_back(stack[--depth]);
        if (next < maxCodes) {
            prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(previous);
            suffix[static_cast<std::size_t>(next)] = first;
            ++next;
            if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
        }
        previous = code;
    }
    return out.size() == count;
}

// The row of the picture that the n-th decoded row of an interlaced image belongs to.
int interlacedRow(int n, int height) {
    constexpr std::array<int, 4> start = {0, 4, 2, 1};
    constexpr std::array<int, 4> step = {8, 8, 4, 2};
    for (std::size_t pass = 0; pass < 4; ++pass) {
        const int rows = height > start[pass] ? (height - start[pass] + step[pass] - 1) / step[pass] : 0;
        if (n < rows) return start[pass] + n * step[pass];
        n -= rows;
    }
    return -1;
}

}  // namespace

std::optional<DecodedImage> decodeGif(Bytes gif) {
    Reader in(gif);
    const unsigned char* signature = in.take(6);
    if (signature == nullptr || (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0)) {
        return std::nullopt;
    }
    DecodedImage image;
    image.width = in.word();
    image.height = in.word();
    const int screenPacked = in.byte();
    const int background = in.byte();
    in.skip(1);  // aspect ratio
    if (in.failed() || image.width <= 0 || image.height <= 0 || image.width > 4096 || image.height > 4096) {
        return std::nullopt;
    }
    Palette global;
    if (screenPacked & 0x80) global = readPalette(in, screenPacked);
    const std::uint32_t fill =
        static_cast<std::size_t>(background) < global.size() ? global[static_cast<std::size_t>(background)] : 0;
    image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), fill);

    while (!in.failed()) {
        const std::uint8_t block = in.byte();
        if (block == 0x21) {  // an extension: label, then sub-blocks
            in.skip(1);
            skipSubBlocks(in);
        } else if (block == 0x2C) {  // the first image
            const int left = in.word();
            const int top = in.word();
            const int width = in.word();
            const int height = in.word();
            const int packed = in.byte();
            const Palette local = (packed & 0x80) ? readPalette(in, packed) : Palette{};
            const Palette& palette = local.empty() ? global : local;
            const int minimumCodeSize = in.byte();
            const std::vector<unsigned char> data = readData(in);
            // A frame may not claim more than a picture can hold: its pixels are reserved below.
            if (in.failed() || palette.empty() || width <= 0 || height <= 0 || width > 4096 || height > 4096) {
                return std::nullopt;
            }
            std::vector<std::uint8_t> indices;
            indices.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            if (!decompress(data, minimumCodeSize, static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                            indices)) {
                return std::nullopt;
            }
            const bool interlaced = (packed & 0x40) != 0;
            for (int n = 0; n < height; ++n) {
                const int row = interlaced ? interlacedRow(n, height) : n;
                const int y = top + row;
                if (row < 0 || y < 0 || y >= image.height) continue;
                for (int x = 0; x < width; ++x) {
                    const int column = left + x;
                    if (column < 0 || column >= image.width) continue;
                    const std::size_t index =
                        indices[static_cast<std::size_t>(n) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
                    image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                 static_cast<std::size_t>(column)] = index < palette.size() ? palette[index] : fill;
                }
            }
            return image;
        } else {  // the trailer, or bytes that belong to no block
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace fonika
