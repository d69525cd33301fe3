// Sound (the fonika-pulse module): the core's mixer played through a PulseAudio stream, 48 kHz,
// mono, 16-bit. PipeWire desktops serve the same protocol (pipewire-pulse); both servers are
// tested.
//   + a thread of its own with its own PulseAudio main loop: every call to the sound server is
//     made there; the window thread only raises a flag and wakes that loop, so it never waits
//   + a stream buffer of 100 ms, enough to outlast a busy machine, with the server asked for data
//     every 5 ms, so that its output runs with a 5 ms latency whatever the buffer: a clip's first
//     samples reach the server as soon as the clip starts (every clip starts from silence or
//     right after a stop of all clips), and a stop drops what the server still holds and fills
//     the buffer anew at once, so the next clip is heard without waiting for the buffer; a clip
//     that starts on the corked stream empties it the same way, so that it starts where the
//     server reads and not behind it (pipewire-pulse reads on a little past the end of a
//     drained stream, which would cost the next clip its first milliseconds)
//   + corked while the mixer is silent, and no timing updates: nothing wakes the program while it
//     sits idle
//   + no thread to be had for it (a limit on the user's processes or memory): silent for good,
//     with one line on stderr, as the program runs on
//   + no sound server at start, or the server gone (restarted, crashed): the next clip reopens the
//     output, with up to three attempts over half a second; when all of them fail, the clips that
//     wait are dropped, one line goes to stderr, and the program runs on silent until a later
//     clip tries again
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

struct pa_context;
struct pa_mainloop;
struct pa_operation;
struct pa_stream;
struct pa_time_event;

namespace fonika::qt {

// The output lives in a module of its own, fonika-pulse.so, which the program loads once its
// window is up (pulse_output_loader.h): the sound server's client library then costs the start-up
// nothing, and a system without it still runs the program, silent. What the program and the
// module share is declared first; the module holds no core code.

// How the module reads the core's mixer.
struct MixerSource {
    void* mixer = nullptr;
    // Mixed samples, mono 16-bit; returns how many of them still carried a voice (0: silent).
    // `stops` receives how many times all clips had been stopped when these samples were mixed.
    std::size_t (*pull)(void* mixer, std::int16_t* out, std::size_t frames, std::uint32_t* stops) = nullptr;
    bool (*playing)(void* mixer) = nullptr;
    std::uint32_t rate = 48000;
};

// What the program keeps of the running output, reached through its virtual functions only.
class PulseOutputHandle {
public:
    virtual ~PulseOutputHandle() = default;
    // From the window thread: a clip started, or all clips were stopped; an output that went idle
    // plays again. Returns at once, whatever state the output is in.
    virtual void wake() = 0;
};

// The module's one entry point: starts the output on its own thread (it connects to the sound
// server there) and returns it; null when there is no memory for it. With no thread to be had the
// output stays silent (one line on stderr). Deleting it stops the output.
using StartPulseOutput = PulseOutputHandle* (*)(MixerSource source);
inline constexpr const char* pulseOutputModuleName = "fonika-pulse";
inline constexpr const char* pulseOutputEntry = "fonikaStartPulseOutput";

class PulseOutput final : public PulseOutputHandle {
public:
    // Starts the thread, which connects to the sound server at once.
    explicit PulseOutput(MixerSource source);
    ~PulseOutput() override;

    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    void wake() override;

    static constexpr int openAttempts = 3;

private:
    // Everything below runs on the output's thread.
    enum class Link { closed, opening, ready, failed };

    void run();
    void open();
    void openStream();
    // The connection or the stream ended: `error` is PulseAudio's reason.
    void lost(int error);
    void drop();
    // A clip started (or the stream became ready): play what the mixer has.
    void play();
    void feed();
    void discardWaitingClips();

    static void contextChanged(pa_context* context, void* self);
    static void streamChanged(pa_stream* stream, void* self);
    static void streamWants(pa_stream* stream, std::size_t bytes, void* self);
    static void drained(pa_stream* stream, int success, void* self);

    MixerSource source_;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_operation* drain_ = nullptr;
    pa_time_event* retry_ = nullptr;
    Link link_ = Link::closed;
    int attempt_ = 0;
    bool corked_ = true;
    bool reported_ = false;  // the failure has been told on stderr since the output last worked
    std::uint32_t stopsSeen_ = 0;

    std::atomic<bool> woken_{false};
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

}  // namespace fonika::qt
