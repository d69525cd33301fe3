#include "platform/win32/audio_output.h"

#include <algorithm>
#include <utility>

#include "platform/win32/process_facts.h"
#include "platform/win32/system_library.h"

namespace fonika::win32 {

namespace {

// The wave functions, from the sound system's library once the output first opens the device (on
// its own thread, after the window is up).
struct WaveOut {
    decltype(&waveOutOpen) open = nullptr;
    decltype(&waveOutClose) close = nullptr;
    decltype(&waveOutPause) pause = nullptr;
    decltype(&waveOutRestart) restart = nullptr;
    decltype(&waveOutReset) reset = nullptr;
    decltype(&waveOutWrite) write = nullptr;
    decltype(&waveOutPrepareHeader) prepareHeader = nullptr;
    decltype(&waveOutUnprepareHeader) unprepareHeader = nullptr;

    bool complete() const {
        return open && close && pause && restart && reset && write && prepareHeader && unprepareHeader;
    }
};

const WaveOut& wave() {
    static const WaveOut functions = [] {
        WaveOut f;
        f.open = systemFunction<decltype(f.open)>(L"winmm.dll", "waveOutOpen");
        f.close = systemFunction<decltype(f.close)>(L"winmm.dll", "waveOutClose");
        f.pause = systemFunction<decltype(f.pause)>(L"winmm.dll", "waveOutPause");
        f.restart = systemFunction<decltype(f.restart)>(L"winmm.dll", "waveOutRestart");
        f.reset = systemFunction<decltype(f.reset)>(L"winmm.dll", "waveOutReset");
        f.write = systemFunction<decltype(f.write)>(L"winmm.dll", "waveOutWrite");
        f.prepareHeader = systemFunction<decltype(f.prepareHeader)>(L"winmm.dll", "waveOutPrepareHeader");
        f.unprepareHeader = systemFunction<decltype(f.unprepareHeader)>(L"winmm.dll", "waveOutUnprepareHeader");
        return f;
    }();
    return functions;
}

// The priority the system gives audio threads, for as long as the output's thread runs: the
// multimedia class scheduler's "Pro Audio" task (avrt.dll, Vista and later; looked up at run time,
// as XP has none), and where that cannot be had the highest priority of a normal process. A busy
// machine then still gives the thread its turn when a buffer is done.
class AudioThreadPriority {
public:
    AudioThreadPriority() {
        using Join = HANDLE(WINAPI*)(LPCWSTR, LPDWORD);
        static const auto join = systemFunction<Join>(L"avrt.dll", "AvSetMmThreadCharacteristicsW");
        DWORD taskIndex = 0;
        if (join != nullptr) task_ = join(L"Pro Audio", &taskIndex);
        if (task_ == nullptr) SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    }
    ~AudioThreadPriority() {
        using Leave = BOOL(WINAPI*)(HANDLE);
        static const auto leave = systemFunction<Leave>(L"avrt.dll", "AvRevertMmThreadCharacteristics");
        if (task_ != nullptr && leave != nullptr) leave(task_);
    }
    AudioThreadPriority(const AudioThreadPriority&) = delete;
    AudioThreadPriority& operator=(const AudioThreadPriority&) = delete;

private:
    HANDLE task_ = nullptr;
};

WAVEFORMATEX outputFormat() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = Mixer::outputRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

}  // namespace

AudioOutput::AudioOutput()
    : wakeUp_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      bufferDone_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    std::string reason;
    if (!thread_.start([this] { run(); }, reason)) {
        // The clips go unheard, as without a sound device; the program runs on.
        debuggerLine("Fonika: no thread could be started for the sound (" + reason + "), so the program runs silent.");
    }
}

AudioOutput::~AudioOutput() {
    detach();
    CloseHandle(wakeUp_);
    CloseHandle(bufferDone_);
}

void AudioOutput::detach() {
    stopping_ = true;
    SetEvent(wakeUp_);
    SetEvent(bufferDone_);
    thread_.join();
    mixer_.store(nullptr);
}

void AudioOutput::clipStarted(Bytes /*clip*/) { SetEvent(wakeUp_); }

void AudioOutput::clipsStopped() {
    SetEvent(wakeUp_);
    SetEvent(bufferDone_);  // a stream that plays drops its queue at once
}

void AudioOutput::prepare() { SetEvent(wakeUp_); }

bool AudioOutput::open(HWAVEOUT& device) {
    WAVEFORMATEX format = outputFormat();
    return wave().complete() && wave().open(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone_),
                                            0, CALLBACK_EVENT) == MMSYSERR_NOERROR;
}

void AudioOutput::close(HWAVEOUT device) {
    wave().reset(device);
    for (Buffer& buffer : buffers_) {
        if (buffer.header.dwFlags & WHDR_PREPARED) {
            wave().unprepareHeader(device, &buffer.header, sizeof buffer.header);
        }
        buffer.header = WAVEHDR{};
        buffer.queued = false;
    }
    wave().close(device);
}

void AudioOutput::run() {
    // Named for debuggers and process viewers (Windows 10 1607 and later).
    using Describe = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto describe = systemFunction<Describe>(L"kernel32.dll", "SetThreadDescription");
    if (describe != nullptr) describe(GetCurrentThread(), L"Fonika sound output");
    const AudioThreadPriority priority;
    HWAVEOUT standby = nullptr;  // opened, never started: ready for the next clip
    while (!stopping_) {
        WaitForSingleObject(wakeUp_, INFINITE);
        if (stopping_) break;
        Mixer* mixer = mixer_.load();
        if (mixer == nullptr || !mixer->isPlaying()) {  // prepare(), or a clip that was stopped before it was heard
            if (standby == nullptr && !open(standby)) standby = nullptr;
            continue;
        }
        HWAVEOUT device = std::exchange(standby, nullptr);
        if (device == nullptr && !open(device)) {
            // No sound device: the clip goes unheard, the program runs on.
            std::array<std::int16_t, bufferFrames> discard;
            while (mixer->pull(discard.data(), discard.size(), &stopsSeen_) > 0) {
            }
            continue;
        }
        stream(*mixer, device);
        // A stream that has played keeps the sound system's clock ticking (under Wine hundreds of
        // wake-ups a second) even once stopped; one that has not yet started does not.
        close(device);
        if (!open(standby)) standby = nullptr;
    }
    if (standby != nullptr) wave().close(standby);
}

bool AudioOutput::write(HWAVEOUT device, Buffer& buffer) {
    if (!(buffer.header.dwFlags & WHDR_PREPARED)) {
        buffer.header = WAVEHDR{};
        buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.samples.data());
        buffer.header.dwBufferLength = static_cast<DWORD>(sizeof buffer.samples);
        if (wave().prepareHeader(device, &buffer.header, sizeof buffer.header) != MMSYSERR_NOERROR) return false;
    }
    buffer.header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    if (wave().write(device, &buffer.header, sizeof buffer.header) != MMSYSERR_NOERROR) return false;
    buffer.queued = true;
    return true;
}

void AudioOutput::dropQueued(HWAVEOUT device) {
    wave().reset(device);  // every queued buffer comes back done
    for (Buffer& buffer : buffers_) buffer.queued = false;
}

void AudioOutput::fill(Mixer& mixer, HWAVEOUT device) {
    // Stopped since the last samples went out: those still queued go, and the samples pulled
    // next (the first after the stop) are the next to be heard. Asked with no samples first, for
    // when every buffer is queued.
    std::uint32_t stops = stopsSeen_;
    mixer.pull(nullptr, 0, &stops);
    if (stops != stopsSeen_) {
        stopsSeen_ = stops;
        dropQueued(device);
    }
    bool paused = false;
    while (true) {
        auto free = std::find_if(buffers_.begin(), buffers_.end(), [](const Buffer& b) { return !b.queued; });
        if (free == buffers_.end()) break;
        const std::size_t carried = mixer.pull(free->samples.data(), free->samples.size(), &stops);
        if (stops != stopsSeen_) {
            stopsSeen_ = stops;
            dropQueued(device);
        }
        if (carried == 0) break;
        if (!paused && std::none_of(buffers_.begin(), buffers_.end(), [](const Buffer& b) { return b.queued; })) {
            wave().pause(device);
            paused = true;
        }
        if (!write(device, *free)) break;
    }
    if (paused) wave().restart(device);
}

void AudioOutput::stream(Mixer& mixer, HWAVEOUT device) {
    const HANDLE events[] = {bufferDone_, wakeUp_};
    while (!stopping_) {
        for (Buffer& buffer : buffers_) {
            if (buffer.queued && (buffer.header.dwFlags & WHDR_DONE)) buffer.queued = false;
        }
        fill(mixer, device);
        if (std::none_of(buffers_.begin(), buffers_.end(), [](const Buffer& b) { return b.queued; })) return;
        WaitForMultipleObjects(2, events, FALSE, INFINITE);
    }
}

}  // namespace fonika::win32
