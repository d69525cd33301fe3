// The program's sound: every clip becomes a voice of this mixer, and the platform's audio output
// (SoundOutputPort) pulls the mixed output in one fixed format on a thread of its own. Because the
// mixing is ours, overlapping clips, stopping and the two clip formats behave the same on every
// platform. The program holds one mixer; a clip plays with playClip(), and every clip still
// sounding stops with stopAllClips().
//
// Threads: playClip() and stopAllClips() come from the window thread; pull() and isPlaying() may
// come from an audio thread at the same time. They share one short lock: the window thread holds
// it for a few assignments, the audio thread for the mixing of one buffer. pull() allocates
// nothing.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/ports.h"

namespace fonika {

class Mixer final {
public:
    static constexpr std::uint32_t outputRate = 48000;  // mono, 16-bit signed samples
    static constexpr std::size_t maxVoices = 16;

    // The output, when given, hears on the window thread of every clip added and every stop, so
    // that it can wake a device that went idle while nothing played, or drop at once what it
    // queued ahead of a stop.
    explicit Mixer(SoundOutputPort* output = nullptr) : output_(output) {}
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts the clip (a complete RIFF/WAVE file) and returns at once; clips already sounding go
    // on, so clips overlap. False, with no sound, when the bytes are no playable clip. The bytes
    // must outlive the playback.
    bool playClip(Bytes clip);
    // Every clip still sounding stops; returns without waiting.
    void stopAllClips();

    // Fills `frames` samples at outputRate with the sum of all voices (saturated), zeros where
    // nothing sounds. Returns how many of them, from the start, still carried a voice: 0 means the
    // mixer is silent and the device may go idle.
    //
    // `stops`, when given, receives how many times stopAllClips() had run when these samples were
    // mixed. An output that queues samples ahead sees it change and drops what it still holds
    // from before the stop, ahead of these samples (read under the same lock as the samples, so
    // a clip started just after a stop is never dropped with the old ones). With `frames` 0 it
    // only tells `stops`.
    std::size_t pull(std::int16_t* out, std::size_t frames, std::uint32_t* stops = nullptr);

    // True while at least one voice has samples left.
    bool isPlaying() const { return playing_.load(std::memory_order_acquire); }

private:
    struct Voice {
        const unsigned char* data = nullptr;
        std::uint64_t frames = 0;         // source sample frames
        std::uint16_t channels = 0;
        std::uint16_t bytesPerSample = 0;
        std::uint64_t position = 0;       // 32.32 fixed point, in source frames
        std::uint64_t step = 0;           // source frames per output frame, 32.32 fixed point
        bool active = false;
    };

    template <std::uint16_t BytesPerSample, bool Mono>
    static std::size_t mixVoice(Voice& voice, std::int32_t* sum, std::size_t block);

    SoundOutputPort* output_;
    mutable std::mutex lock_;
    std::array<Voice, maxVoices> voices_{};
    std::uint32_t stops_ = 0;
    std::atomic<bool> playing_{false};
};

}  // namespace fonika
