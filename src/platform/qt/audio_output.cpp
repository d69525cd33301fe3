#include "audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>
#include <array>
#include <cstring>

namespace fonika::qt {

namespace {

constexpr qint64 bytesPerFrame = 2;
// The sink reads whole 20 ms periods and only while a whole period fits in the server's buffer,
// and the server starts playing only once its pre-buffer (about two thirds of the buffer) is
// full. A buffer under three periods can therefore stall before the first sample; 100 ms asked
// gives about 75 ms, which is safe, and a stop is still heard within that.
constexpr qint64 bufferBytes(std::uint32_t rate) { return rate * bytesPerFrame * 100 / 1000; }

}  // namespace

MixerDevice::MixerDevice(SoundSource source) : source_(source) {}

qint64 MixerDevice::bytesAvailable() const {
    return (source_.playing(source_.mixer) ? bufferBytes(source_.rate) : 0) + QIODevice::bytesAvailable();
}

qint64 MixerDevice::readData(char* data, qint64 maxSize) {
    std::array<std::int16_t, 1024> block;
    qint64 done = 0;
    const qint64 frames = maxSize / bytesPerFrame;
    while (done < frames) {
        const std::size_t want = static_cast<std::size_t>(std::min<qint64>(frames - done, block.size()));
        const std::size_t carried = source_.pull(source_.mixer, block.data(), want);
        std::memcpy(data + done * bytesPerFrame, block.data(), carried * bytesPerFrame);
        done += static_cast<qint64>(carried);
        if (carried < want) break;  // the mixer fell silent
    }
    return done * bytesPerFrame;  // 0 while silent: the sink goes idle
}

qint64 MixerDevice::writeData(const char* /*data*/, qint64 /*maxSize*/) { return -1; }

AudioOutput::AudioOutput(SoundSource source) : device_(source) {
    device_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) return;  // no audio server, or no device: silent
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(source.rate));
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);

    device_.moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("audio"));
    thread_.start();
    // The sink is made on the audio thread, so its timer and its reads run there.
    QMetaObject::invokeMethod(
        &device_,
        [this, output, format, source] {
            sink_ = new QAudioSink(output, format);
            sink_->setBufferSize(static_cast<qsizetype>(bufferBytes(source.rate)));
            sink_->start(&device_);
        },
        Qt::BlockingQueuedConnection);
}

AudioOutput::~AudioOutput() {
    if (!thread_.isRunning()) return;
    QMetaObject::invokeMethod(
        &device_,
        [this] {
            sink_->stop();
            delete sink_;
            sink_ = nullptr;
            device_.moveToThread(nullptr);
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void AudioOutput::wake() { device_.clipStarted(); }

}  // namespace fonika::qt

extern "C" Q_DECL_EXPORT fonika::qt::SoundOutput* fonikaStartSoundOutput(fonika::qt::SoundSource source) {
    return new fonika::qt::AudioOutput(source);
}
