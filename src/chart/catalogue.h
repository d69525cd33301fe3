// The catalogue of the 48 phonetic symbols: their order (the phoneme index), their media and the
// seven category lists that the read-aloud walks through. The program holds no text for the
// symbols; code names a symbol only by its index.
//
//   1-11 voiceless consonants   12-28 voiced consonants   29-33 long vowels
//   34-40 short vowels          41-48 diphthongs
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "mixer/mixer.h"
#include "platform/ports.h"

namespace fonika {

inline constexpr std::int32_t phonemeCount = 48;
inline constexpr std::int32_t categoryCount = 7;

// The RIFF/WAVE clip of a phoneme, 1 <= index <= 48; an empty view for any other index.
Bytes phonemeClip(std::int32_t index);

// The 300 x 304 GIF card of a phoneme (and its 600 x 608 double), 1 <= index <= 48; empty views
// for any other index.
PictureBytes phonemeCard(std::int32_t index);

// The list text of category k = 1..7 ("辅音", "清辅音", "浊辅音", "元音", "长元音", "短元音",
// "双元音"): phoneme indices in ascending order, separated by single spaces. Empty for any other k.
std::string_view categoryLists(std::int32_t category);

// Splits a list text at every single space and reads each piece as a decimal floating-point number
// truncated toward zero. Two adjacent spaces give an empty piece (read as 0); a trailing space adds
// nothing; an empty text gives nothing. Values beyond the 32-bit range saturate.
std::vector<std::int32_t> parseIndexList(std::string_view text);

// Plays the phoneme's clip once and returns at once; a clip still sounding is not stopped (callers
// that want to cut it off stop all sound first). True when playback started.
bool playPhoneme(Mixer& mixer, std::int32_t index);

}  // namespace fonika
