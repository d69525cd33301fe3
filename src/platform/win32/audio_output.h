// The sound output: one waveOut stream fed from the core's mixer on its own thread.
// Implements: SoundPort over the core's mixer, and a thread that, woken by the mixer when a clip
// starts, opens the wave device (48 kHz, mono, 16-bit), keeps eight 10 ms buffers queued with the
// mixed samples (enough to ride out a busy moment of the machine) and closes the device again once
// the mixer is silent and the queue has played out. Stopping all clips also drops what is queued,
// so the next clip is heard at once. While nothing plays the thread waits on an event: no timer,
// no polling. When no device can be opened the clip is dropped and the program runs on, silent.
// Does not: decode or mix (the mixer does); retry a device that failed until the next clip.
#pragma once

#include <array>
#include <atomic>
#include <thread>

#include <windows.h>

#include <mmsystem.h>

#include "shell/mixer.h"

namespace fonika::win32 {

class AudioOutput final : public SoundPort {
public:
    AudioOutput();
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool playClip(Bytes clip) override { return mixer_.playClip(clip); }
    void stopAllClips() override;

private:
    static constexpr std::size_t bufferCount = 8;
    static constexpr std::size_t bufferFrames = Mixer::outputRate / 100;  // 10 ms

    struct Buffer {
        WAVEHDR header{};
        std::array<std::int16_t, bufferFrames> samples{};
        bool queued = false;
    };

    void run();
    // Plays until the mixer is silent and every queued buffer has been played.
    void stream(HWAVEOUT device);
    // Fills the queue with the device paused, then lets it play: started on its first buffer
    // alone, the stream under Wine stutters at its beginning.
    void prime(HWAVEOUT device);
    // Fills the buffer from the mixer and queues it; false (nothing queued) when the mixer is silent.
    bool queue(HWAVEOUT device, Buffer& buffer);

    Mixer mixer_;
    HANDLE clipStarted_ = nullptr;   // set by the mixer's callback, auto-reset
    HANDLE bufferDone_ = nullptr;    // set by the device for every finished buffer, auto-reset
    std::atomic<bool> stopping_{false};
    std::atomic<bool> flushRequested_{false};  // set by stopAllClips, taken by the thread
    std::array<Buffer, bufferCount> buffers_{};
    std::thread thread_;
};

}  // namespace fonika::win32
