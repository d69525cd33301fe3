#include "mixer/mixer.h"

#include <algorithm>

#include "formats/wave_clip.h"

namespace fonika {

bool Mixer::playClip(Bytes clip) {
    const std::optional<WaveChunks> chunks = decodablePcmClip(clip);
    if (!chunks) return false;
    Voice voice;
    voice.data = chunks->data.data();
    voice.channels = chunks->format.channels;
    voice.bytesPerSample = static_cast<std::uint16_t>(chunks->format.bitsPerSample / 8);
    voice.frames = chunks->data.size() / chunks->format.blockAlign;
    voice.step = (std::uint64_t{chunks->format.sampleRate} << 32) / outputRate;
    voice.active = true;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        // A free voice, or else the one that has played longest.
        Voice* slot = nullptr;
        for (Voice& v : voices_) {
            if (!v.active) {
                slot = &v;
                break;
            }
        }
        if (slot == nullptr) {
            slot = &*std::max_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
                return (a.position >> 32) < (b.position >> 32);
            });
        }
        *slot = voice;
        playing_.store(true, std::memory_order_release);
    }
    if (output_ != nullptr) output_->clipStarted(clip);
    return true;
}

void Mixer::stopAllClips() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        for (Voice& v : voices_) v.active = false;
        ++stops_;
        playing_.store(false, std::memory_order_release);
    }
    if (output_ != nullptr) output_->clipsStopped();
}

namespace {

// One source sample, as a signed 16-bit value.
template <std::uint16_t BytesPerSample>
std::int32_t sampleValue(const unsigned char* p) {
    if constexpr (BytesPerSample == 1) {
        return (static_cast<std::int32_t>(p[0]) - 128) * 256;  // 8-bit samples are unsigned
    } else {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    }
}

// One source frame, its channels averaged.
template <std::uint16_t BytesPerSample, bool Mono>
std::int32_t frameValue(const unsigned char* p, std::uint16_t channels) {
    if constexpr (Mono) {
        return sampleValue<BytesPerSample>(p);
    } else {
        std::int32_t sum = 0;
        for (std::uint16_t c = 0; c < channels; ++c, p += BytesPerSample) sum += sampleValue<BytesPerSample>(p);
        return sum / channels;
    }
}

}  // namespace

// Adds up to `block` output frames of the voice to `sum`, interpolating linearly between
// neighbouring source frames (the frame after the last one is silence). Returns how many frames
// the voice still had; its position moves on by as many steps.
template <std::uint16_t BytesPerSample, bool Mono>
std::size_t Mixer::mixVoice(Voice& voice, std::int32_t* sum, std::size_t block) {
    const unsigned char* const data = voice.data;
    const std::uint64_t frames = voice.frames;
    const std::uint16_t channels = voice.channels;
    const std::size_t stride = std::size_t{channels} * BytesPerSample;
    const std::uint64_t step = voice.step;
    std::uint64_t position = voice.position;
    std::size_t n = 0;
    for (; n < block; ++n) {
        const std::uint64_t frame = position >> 32;
        if (frame >= frames) break;
        const unsigned char* p = data + frame * stride;
        const std::int64_t s0 = frameValue<BytesPerSample, Mono>(p, channels);
        const std::int64_t s1 = frame + 1 < frames ? frameValue<BytesPerSample, Mono>(p + stride, channels) : 0;
        const std::int64_t fraction = static_cast<std::int64_t>((position & 0xFFFFFFFFU) >> 16);
        sum[n] += static_cast<std::int32_t>(s0 + (((s1 - s0) * fraction) >> 16));
        position += step;
    }
    voice.position = position;
    return n;
}

std::size_t Mixer::pull(std::int16_t* out, std::size_t frames, std::uint32_t* stops) {
    // Voices are summed in 32 bits, block by block on the stack, and saturated once at the end, so
    // the result does not depend on the order of the voices.
    constexpr std::size_t blockFrames = 512;
    std::array<std::int32_t, blockFrames> sum;
    std::size_t carried = 0;
    const std::lock_guard<std::mutex> guard(lock_);
    if (stops != nullptr) *stops = stops_;
    for (std::size_t done = 0; done < frames; done += blockFrames) {
        const std::size_t block = std::min(blockFrames, frames - done);
        std::fill(sum.begin(), sum.begin() + static_cast<std::ptrdiff_t>(block), 0);
        for (Voice& v : voices_) {
            if (!v.active) continue;
            const bool mono = v.channels == 1;
            const std::size_t n = v.bytesPerSample == 1 ? (mono ? mixVoice<1, true>(v, sum.data(), block)
                                                               : mixVoice<1, false>(v, sum.data(), block))
                                                        : (mono ? mixVoice<2, true>(v, sum.data(), block)
                                                               : mixVoice<2, false>(v, sum.data(), block));
            if (n > 0) carried = std::max(carried, done + n);
            if ((v.position >> 32) >= v.frames) v.active = false;
        }
        for (std::size_t n = 0; n < block; ++n) {
            out[done + n] = static_cast<std::int16_t>(std::clamp(sum[n], -32768, 32767));
        }
    }
    const bool stillPlaying =
        std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; });
    playing_.store(stillPlaying, std::memory_order_release);
    return carried;
}

}  // namespace fonika
