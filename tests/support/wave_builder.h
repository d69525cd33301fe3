// Builds RIFF/WAVE files in memory for tests: well-formed ones and deliberately broken ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fonika::test {

using ByteVector = std::vector<unsigned char>;

inline void putU16(ByteVector& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

inline void putU32(ByteVector& out, std::uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

inline void putTag(ByteVector& out, const std::string& tag) { out.insert(out.end(), tag.begin(), tag.end()); }

// One chunk: tag, declared size (which may lie), body, and the pad byte when the body is odd.
inline void putChunk(ByteVector& out, const std::string& tag, const ByteVector& body,
                     std::uint32_t declaredSize, bool pad = true) {
    putTag(out, tag);
    putU32(out, declaredSize);
    out.insert(out.end(), body.begin(), body.end());
    if (pad && (body.size() & 1U)) out.push_back(0);
}

inline void putChunk(ByteVector& out, const std::string& tag, const ByteVector& body) {
    putChunk(out, tag, body, static_cast<std::uint32_t>(body.size()));
}

inline ByteVector fmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                          std::uint16_t bits) {
    ByteVector b;
    const std::uint16_t align = static_cast<std::uint16_t>(channels * (bits / 8));
    putU16(b, tag);
    putU16(b, channels);
    putU32(b, rate);
    putU32(b, rate * align);
    putU16(b, align);
    putU16(b, bits);
    return b;
}

// "RIFF" size "WAVE" followed by the given chunk bytes; the RIFF size is made consistent.
inline ByteVector riffWave(const ByteVector& chunks) {
    ByteVector out;
    putTag(out, "RIFF");
    putU32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    putTag(out, "WAVE");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// A complete PCM clip with the given samples (8-bit unsigned bytes or 16-bit little-endian pairs).
inline ByteVector pcmClip(std::uint32_t rate, std::uint16_t bits, const ByteVector& samples,
                          std::uint16_t channels = 1) {
    ByteVector chunks;
    putChunk(chunks, "fmt ", fmtBody(1, channels, rate, bits));
    putChunk(chunks, "data", samples);
    return riffWave(chunks);
}

inline ByteVector samples16(const std::vector<std::int16_t>& values) {
    ByteVector b;
    for (std::int16_t v : values) putU16(b, static_cast<std::uint16_t>(v));
    return b;
}

}  // namespace fonika::test
