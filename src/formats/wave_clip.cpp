#include "formats/wave_clip.h"

#include <cstring>

namespace fonika {

namespace {

std::uint16_t readU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t readU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool hasTag(const unsigned char* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace

std::optional<WaveChunks> findWaveChunks(Bytes clip) {
    constexpr std::size_t smallestClip = 36;
    if (clip.size() < smallestClip) return std::nullopt;
    const unsigned char* bytes = clip.data();
    if (!hasTag(bytes, "RIFF") || !hasTag(bytes + 8, "WAVE")) return std::nullopt;

    std::optional<WaveFormat> format;
    std::optional<Bytes> data;
    // 64-bit offsets: a chunk size near 4 GiB cannot wrap the walk around.
    std::uint64_t offset = 12;
    const std::uint64_t size = clip.size();
    while (offset + 8 <= size && !(format && data)) {
        const unsigned char* header = bytes + offset;
        const std::uint64_t chunkSize = readU32(header + 4);
        const std::uint64_t bodyStart = offset + 8;
        const std::uint64_t available = size - bodyStart;
        if (hasTag(header, "fmt ") && !format) {
            if (chunkSize < 16 || chunkSize > available) return std::nullopt;
            const unsigned char* body = header + 8;
            WaveFormat f;
            f.formatTag = readU16(body);
            f.channels = readU16(body + 2);
            f.sampleRate = readU32(body + 4);
            f.byteRate = readU32(body + 8);
            f.blockAlign = readU16(body + 12);
            f.bitsPerSample = readU16(body + 14);
            format = f;
        } else if (hasTag(header, "data") && !data) {
            const std::uint64_t length = chunkSize < available ? chunkSize : available;
            data = clip.subspan(static_cast<std::size_t>(bodyStart), static_cast<std::size_t>(length));
        }
        // Chunk bodies are padded to an even length.
        offset = bodyStart + chunkSize + (chunkSize & 1U);
    }
    if (!format || !data) return std::nullopt;
    return WaveChunks{*format, *data};
}

std::optional<WaveChunks> decodablePcmClip(Bytes clip) {
    std::optional<WaveChunks> chunks = findWaveChunks(clip);
    if (!chunks) return std::nullopt;
    const WaveFormat& f = chunks->format;
    if (f.formatTag != 1) return std::nullopt;
    if (f.channels != 1 && f.channels != 2) return std::nullopt;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return std::nullopt;
    if (f.sampleRate < 1000 || f.sampleRate > 192000) return std::nullopt;
    if (f.blockAlign != f.channels * (f.bitsPerSample / 8)) return std::nullopt;
    if (chunks->data.size() < f.blockAlign) return std::nullopt;
    return chunks;
}

bool isPlayableClip(Bytes clip) { return decodablePcmClip(clip).has_value(); }

}  // namespace fonika
