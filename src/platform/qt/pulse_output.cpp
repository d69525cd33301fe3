#include "pulse_output.h"

#include <pthread.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <system_error>

namespace fonika::qt {

namespace {

constexpr std::size_t bytesPerFrame = 2;

// The stream's buffer: what the server holds of ours, to outlast a busy moment of the machine
// between two of its requests (20 ms did not: with twice as many busy processes as CPUs, 1 clip in
// 65 came out with a gap; at 100 ms none of 430 did). It does not delay a clip's first sample,
// since every clip starts from silence or right after a stop, which empties it.
// The server is asked for data every 5 ms (early requests), so that it runs its output with that
// latency and not with one that grows with the buffer: outputs that cannot mix a clip
// into what they have already mixed ahead (Bluetooth, graph-based servers) would add it to every
// clip.
constexpr std::uint32_t targetMs = 100;
constexpr std::uint32_t requestMs = 5;

// Between the attempts to reopen: a server that is restarting takes a moment to listen again.
constexpr std::array<pa_usec_t, PulseOutput::openAttempts - 1> retryDelays = {100 * PA_USEC_PER_MSEC,
                                                                             400 * PA_USEC_PER_MSEC};

std::uint32_t bytesFor(std::uint32_t rate, std::uint32_t ms) {
    return static_cast<std::uint32_t>(rate * bytesPerFrame * ms / 1000);
}

void unref(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

PulseOutput::PulseOutput(MixerSource source) : source_(source), loop_(pa_mainloop_new()) {
    if (loop_ == nullptr) {
        std::fprintf(stderr, "fonika: no sound: the sound output could not be made\n");
        return;
    }
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& error) {
        // No thread to be had (a limit on the user's processes or memory): the program runs on,
        // silent, as without a sound server.
        std::fprintf(stderr, "fonika: no sound: no thread for the sound output (%s)\n", error.what());
        pa_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

PulseOutput::~PulseOutput() {
    if (loop_ == nullptr) return;
    quit_.store(true);
    pa_mainloop_wakeup(loop_);
    thread_.join();
    pa_mainloop_free(loop_);
}

void PulseOutput::wake() {
    if (loop_ == nullptr) return;
    woken_.store(true);
    pa_mainloop_wakeup(loop_);
}

void PulseOutput::run() {
    pthread_setname_np(pthread_self(), "audio");
    open();
    while (!quit_.load()) {
        if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) break;
        if (woken_.exchange(false)) play();
    }
    drop();
}

void PulseOutput::open() {
    link_ = Link::opening;
    context_ = pa_context_new(pa_mainloop_get_api(loop_), "Fonika");
    if (context_ == nullptr) {
        lost(PA_ERR_INTERNAL);
        return;
    }
    pa_context_set_state_callback(context_, &PulseOutput::contextChanged, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        lost(pa_context_errno(context_));
    }
}

void PulseOutput::openStream() {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, source_.rate, 1};
    stream_ = pa_stream_new(context_, "Fonika", &spec, nullptr);
    if (stream_ == nullptr) {
        lost(pa_context_errno(context_));
        return;
    }
    pa_stream_set_state_callback(stream_, &PulseOutput::streamChanged, this);
    pa_stream_set_write_callback(stream_, &PulseOutput::streamWants, this);
    pa_buffer_attr attributes;
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = bytesFor(source_.rate, targetMs);
    attributes.prebuf = bytesFor(source_.rate, requestMs);
    attributes.minreq = bytesFor(source_.rate, requestMs);
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    corked_ = true;
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_EARLY_REQUESTS);
    if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) < 0) {
        lost(pa_context_errno(context_));
    }
}

void PulseOutput::lost(int error) {
    const bool opening = link_ == Link::opening;
    drop();
    if (!opening) {
        // The server went away while the output worked: the next clip opens it again.
        link_ = Link::closed;
        return;
    }
    if (++attempt_ < openAttempts) {
        timeval due;
        pa_timeval_add(pa_gettimeofday(&due), retryDelays[static_cast<std::size_t>(attempt_ - 1)]);
        pa_mainloop_api* api = pa_mainloop_get_api(loop_);
        retry_ = api->time_new(
            api, &due,
            [](pa_mainloop_api* loopApi, pa_time_event* event, const timeval*, void* self) {
                auto* output = static_cast<PulseOutput*>(self);
                loopApi->time_free(event);
                output->retry_ = nullptr;
                output->open();
            },
            this);
        return;
    }
    link_ = Link::failed;
    attempt_ = 0;
    discardWaitingClips();
    if (!reported_) {
        reported_ = true;
        std::fprintf(stderr, "fonika: no sound: cannot reach the sound server (%s); trying again at the next sound\n",
                     pa_strerror(error));
    }
}

void PulseOutput::drop() {
    if (retry_ != nullptr) {
        pa_mainloop_get_api(loop_)->time_free(retry_);
        retry_ = nullptr;
    }
    if (drain_ != nullptr) {
        pa_operation_cancel(drain_);
        pa_operation_unref(drain_);
        drain_ = nullptr;
    }
    if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

void PulseOutput::play() {
    switch (link_) {
        case Link::ready:
            feed();
            break;
        case Link::closed:
        case Link::failed:
            attempt_ = 0;
            open();
            break;
        case Link::opening:
            break;  // the stream plays what the mixer has once it is ready
    }
}

void PulseOutput::feed() {
    if (link_ != Link::ready) return;
    bool wrote = false;
    bool silent = false;
    // After a flush the server's buffer is empty, but what it asks for comes only with its next
    // request: the new clip's start is written up to the whole buffer at once, so that a late
    // answer to that request cannot leave a gap in it.
    std::size_t owed = 0;
    while (true) {
        std::size_t bytes = pa_stream_writable_size(stream_);
        if (bytes == static_cast<std::size_t>(-1)) break;
        if (bytes < owed) bytes = owed;
        if (bytes < bytesPerFrame) break;
        void* data = nullptr;
        if (pa_stream_begin_write(stream_, &data, &bytes) < 0 || data == nullptr) break;
        const std::size_t frames = bytes / bytesPerFrame;
        std::uint32_t stops = stopsSeen_;
        const std::size_t carried =
            frames == 0 ? 0 : source_.pull(source_.mixer, static_cast<std::int16_t*>(data), frames, &stops);
        const bool stopped = stops != stopsSeen_;
        stopsSeen_ = stops;
        // All clips were stopped since the last samples went out: what the server still holds of
        // them goes, and what follows plays at once. A clip that starts on the corked stream
        // starts the same way: the buffer has played out, but the server may have read on past
        // its end until the cork reached it (pipewire-pulse does, by a few milliseconds), and
        // the samples written next would land behind its read position, the clip's head lost.
        if (stopped || (corked_ && !wrote && carried > 0)) {
            unref(pa_stream_flush(stream_, nullptr, nullptr));
            owed = bytesFor(source_.rate, targetMs);
        }
        if (carried == 0) {
            pa_stream_cancel_write(stream_);
            silent = frames > 0;
            break;
        }
        pa_stream_write(stream_, data, carried * bytesPerFrame, nullptr, 0, PA_SEEK_RELATIVE);
        wrote = true;
        owed -= std::min(owed, carried * bytesPerFrame);
        if (carried < frames) {
            silent = true;
            break;
        }
    }
    if (wrote) {
        if (drain_ != nullptr) {
            pa_operation_cancel(drain_);
            pa_operation_unref(drain_);
            drain_ = nullptr;
        }
        if (corked_) {
            corked_ = false;
            unref(pa_stream_cork(stream_, 0, nullptr, nullptr));
        }
    }
    // The mixer fell silent: once the server has played what it holds, the stream is corked.
    if (silent && !corked_ && drain_ == nullptr) drain_ = pa_stream_drain(stream_, &PulseOutput::drained, this);
}

void PulseOutput::discardWaitingClips() {
    std::array<std::int16_t, 1024> block;
    while (source_.pull(source_.mixer, block.data(), block.size(), &stopsSeen_) > 0) {
    }
}

void PulseOutput::contextChanged(pa_context* context, void* self) {
    auto* output = static_cast<PulseOutput*>(self);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            output->openStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            output->lost(pa_context_errno(context));
            break;
        default:
            break;
    }
}

void PulseOutput::streamChanged(pa_stream* stream, void* self) {
    auto* output = static_cast<PulseOutput*>(self);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            output->link_ = Link::ready;
            output->attempt_ = 0;
            output->reported_ = false;
            output->feed();  // a clip may be waiting
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            output->lost(pa_context_errno(pa_stream_get_context(stream)));
            break;
        default:
            break;
    }
}

void PulseOutput::streamWants(pa_stream* /*stream*/, std::size_t /*bytes*/, void* self) {
    static_cast<PulseOutput*>(self)->feed();
}

void PulseOutput::drained(pa_stream* stream, int success, void* self) {
    auto* output = static_cast<PulseOutput*>(self);
    unref(output->drain_);
    output->drain_ = nullptr;
    if (success && !output->corked_ && !output->source_.playing(output->source_.mixer)) {
        output->corked_ = true;
        unref(pa_stream_cork(stream, 1, nullptr, nullptr));
    }
}

}  // namespace fonika::qt

extern "C" __attribute__((visibility("default"))) fonika::qt::PulseOutputHandle* fonikaStartPulseOutput(
    fonika::qt::MixerSource source) {
    // Nothing may leave a function the program calls through a C name: no memory for the output
    // is no output.
    try {
        return new fonika::qt::PulseOutput(source);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "fonika: no sound: no memory for the sound output\n");
        return nullptr;
    }
}
