// The sound output: one waveOut stream fed from the program's mixer on its own thread.
// Implements: SoundOutputPort: a thread that, woken when the mixer starts a clip, plays on a wave device (48 kHz, mono, 16-bit) that it opened beforehand, keeps eight
// 10 ms buffers queued with the mixed samples (enough to ride out a busy moment of the machine),
// and closes the device once the mixer is silent and the queue has played out. It then opens a
// fresh device that waits, never started, for the next clip: under Wine an open costs a clip 5 ms,
// and a device that has played keeps the sound system's clock ticking (hundreds of wake-ups a
// second) where one that has not yet started does not. When the mixer stops all clips, what is
// queued is dropped too, so the next clip is heard at once. While nothing plays the thread waits on an event: no
// timer, no polling. prepare() opens the first device once the window is up: the first open of a
// process also sets up the sound system (under Wine a tenth of a second), which the first clip
// then does not wait for. When no device can be opened the clip is dropped and the program runs
// on, silent; so it does when no thread can be started for it (one line on the debugger's output).
// The thread runs at the priority of the system's audio threads (the multimedia class scheduler's
// "Pro Audio" task where the system has it, else time-critical).
// Does not: decode or mix (the mixer does); retry a device that failed until the next clip.
#pragma once

#include <array>
#include <atomic>

#include <windows.h>

#include <mmsystem.h>

#include "mixer/mixer.h"
#include "platform/win32/thread.h"

namespace fonika::win32 {

class AudioOutput final : public SoundOutputPort {
public:
    AudioOutput();
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void attach(Mixer& mixer) override { mixer_.store(&mixer); }
    // Ends the output's thread (closing its device); the output plays nothing after.
    void detach() override;
    void clipStarted(Bytes clip) override;
    void clipsStopped() override;
    // Opens the device for the first clip on the output's thread; returns at once.
    void prepare();

private:
    static constexpr std::size_t bufferCount = 8;
    static constexpr std::size_t bufferFrames = Mixer::outputRate / 100;  // 10 ms

    struct Buffer {
        WAVEHDR header{};
        std::array<std::int16_t, bufferFrames> samples{};
        bool queued = false;
    };

    void run();
    bool open(HWAVEOUT& device);
    void close(HWAVEOUT device);
    // Plays until the mixer is silent and every queued buffer has been played.
    void stream(Mixer& mixer, HWAVEOUT device);
    // Fills every free buffer from the mixer and queues it. A stream that starts afresh is paused
    // meanwhile: started on its first buffer alone, the stream under Wine stutters at its
    // beginning. When all clips were stopped since the last samples went out, what is still
    // queued goes first.
    void fill(Mixer& mixer, HWAVEOUT device);
    void dropQueued(HWAVEOUT device);
    bool write(HWAVEOUT device, Buffer& buffer);

    std::atomic<Mixer*> mixer_{nullptr};
    HANDLE wakeUp_ = nullptr;      // a clip started, or prepare(); auto-reset
    HANDLE bufferDone_ = nullptr;  // a buffer finished (set by the device), or all clips stopped; auto-reset
    std::atomic<bool> stopping_{false};
    std::uint32_t stopsSeen_ = 0;  // the mixer's count of stops as of the last samples queued
    std::array<Buffer, bufferCount> buffers_{};
    Thread thread_;
};

}  // namespace fonika::win32
