// Any bytes handed to the clip check give a clean yes or no; a yes always describes bytes inside the
// clip; and the mixer plays what the check accepts, and nothing else, without reading astray.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mixer/mixer.h"
#include "formats/wave_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fonika::Bytes clip(data, size);
    const auto chunks = fonika::findWaveChunks(clip);
    if (chunks && !chunks->data.empty()) {
        const unsigned char* first = chunks->data.data();
        if (first < data || first + chunks->data.size() > data + size) std::abort();
    }
    const bool playable = fonika::isPlayableClip(clip);

    fonika::Mixer mixer;
    if (mixer.playClip(clip) != playable) std::abort();
    std::vector<std::int16_t> out(2048);
    const std::size_t carried = mixer.pull(out.data(), out.size());
    if (!playable && carried != 0) std::abort();
    return 0;
}
