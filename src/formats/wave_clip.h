// Which bytes are a playable sound clip. Clips are complete RIFF/WAVE files held in memory; these
// routines read them without ever reading past the end of the bytes, whatever the chunk sizes say.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/ports.h"

namespace fonika {

struct WaveFormat {
    std::uint16_t formatTag = 0;  // 1 = PCM
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

struct WaveChunks {
    WaveFormat format;
    Bytes data;  // the sample bytes; cut short where the file ends before the chunk does
};

// The structural rule: at least 36 bytes, "RIFF" at 0, "WAVE" at 8, and among the chunks that follow
// the 12-byte header a "fmt " chunk of at least 16 bytes and a "data" chunk (the first of each
// counts). Returns nothing when the bytes break the rule.
std::optional<WaveChunks> findWaveChunks(Bytes clip);

// A clip that the program can play: it passes the structural rule, is uncompressed PCM with one or
// two channels of 8-bit unsigned or 16-bit signed samples at 1000..192000 Hz, and holds at least
// one whole sample frame.
std::optional<WaveChunks> decodablePcmClip(Bytes clip);

bool isPlayableClip(Bytes clip);

}  // namespace fonika
