#include "platform/win32/audio_output.h"

namespace fonika::win32 {

namespace {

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
    : mixer_([this] { SetEvent(clipStarted_); }),
      clipStarted_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      bufferDone_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    thread_ = std::thread([this] { run(); });
}

AudioOutput::~AudioOutput() {
    stopping_ = true;
    SetEvent(clipStarted_);
    SetEvent(bufferDone_);
    if (thread_.joinable()) thread_.join();
    CloseHandle(clipStarted_);
    CloseHandle(bufferDone_);
}

void AudioOutput::stopAllClips() {
    mixer_.stopAllClips();
    flushRequested_ = true;
    SetEvent(bufferDone_);
}

void AudioOutput::run() {
    WAVEFORMATEX format = outputFormat();
    while (true) {
        WaitForSingleObject(clipStarted_, INFINITE);
        if (stopping_) return;
        if (!mixer_.isPlaying()) continue;
        HWAVEOUT device = nullptr;
        if (waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone_), 0,
                        CALLBACK_EVENT) != MMSYSERR_NOERROR) {
            // No sound device: the clip goes unheard, the program runs on.
            std::array<std::int16_t, bufferFrames> discard;
            while (mixer_.pull(discard.data(), discard.size()) > 0) {
            }
            continue;
        }
        stream(device);
        waveOutReset(device);
        for (Buffer& buffer : buffers_) {
            if (buffer.header.dwFlags & WHDR_PREPARED) {
                waveOutUnprepareHeader(device, &buffer.header, sizeof buffer.header);
            }
            buffer.header = WAVEHDR{};
            buffer.queued = false;
        }
        // Closed while silent: an open device keeps the sound system's clock ticking.
        waveOutClose(device);
    }
}

bool AudioOutput::queue(HWAVEOUT device, Buffer& buffer) {
    if (mixer_.pull(buffer.samples.data(), buffer.samples.size()) == 0) return false;
    if (!(buffer.header.dwFlags & WHDR_PREPARED)) {
        buffer.header = WAVEHDR{};
        buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.samples.data());
        buffer.header.dwBufferLength = static_cast<DWORD>(sizeof buffer.samples);
        if (waveOutPrepareHeader(device, &buffer.header, sizeof buffer.header) != MMSYSERR_NOERROR) return false;
    }
    buffer.header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    if (waveOutWrite(device, &buffer.header, sizeof buffer.header) != MMSYSERR_NOERROR) return false;
    buffer.queued = true;
    return true;
}

void AudioOutput::prime(HWAVEOUT device) {
    waveOutPause(device);
    for (Buffer& buffer : buffers_) {
        if (!buffer.queued && !queue(device, buffer)) break;
    }
    waveOutRestart(device);
}

void AudioOutput::stream(HWAVEOUT device) {
    flushRequested_ = false;
    prime(device);
    while (!stopping_) {
        if (flushRequested_.exchange(false)) {
            // Stopped: what was queued goes too, and whatever plays next starts at once.
            waveOutReset(device);
            for (Buffer& buffer : buffers_) buffer.queued = false;
            prime(device);
        }
        bool anyQueued = false;
        for (Buffer& buffer : buffers_) {
            if (buffer.queued && (buffer.header.dwFlags & WHDR_DONE)) buffer.queued = false;
            if (!buffer.queued && mixer_.isPlaying()) queue(device, buffer);
            anyQueued = anyQueued || buffer.queued;
        }
        if (!anyQueued) return;
        WaitForSingleObject(bufferDone_, INFINITE);
    }
}

}  // namespace fonika::win32
