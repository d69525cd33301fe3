// Sound (the fonika-sound module): the core's mixer played through Qt Multimedia.
//   + a QAudioSink in pull mode (48 kHz, mono, 16-bit) on its own thread, reading from a device
//     over the mixer; the device has nothing to read while the mixer is silent, so the sink goes
//     idle and the program uses no CPU; a clip that starts wakes it (readyRead)
//   + a short buffer (about 75 ms), so that stopping all clips is heard at once
//   - no audio server or no output device is not an error: the program runs on, silent
#pragma once

#include <QIODevice>
#include <QThread>

#include "sound_module.h"

QT_BEGIN_NAMESPACE
class QAudioSink;
QT_END_NAMESPACE

namespace fonika::qt {

// The mixer as a sequential, read-only device. Read on the audio thread.
class MixerDevice final : public QIODevice {
public:
    explicit MixerDevice(SoundSource source);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

    // From the window thread: a clip started; a sink that went idle reads again.
    void clipStarted() { emit readyRead(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    SoundSource source_;
};

class AudioOutput final : public SoundOutput {
public:
    // Starts the audio thread with a sink on the default output device, if there is one.
    explicit AudioOutput(SoundSource source);
    ~AudioOutput() override;

    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void wake() override;

private:
    MixerDevice device_;
    QThread thread_;
    QAudioSink* sink_ = nullptr;  // lives on thread_
};

}  // namespace fonika::qt
