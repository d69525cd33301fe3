// The mixer, pulled as an audio thread would pull it: samples in order at the right rate, clips
// that overlap sum, a stop silences at once, and bad clips play nothing.
#include "mixer/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "chart/catalogue.h"
#include "support/wave_builder.h"

namespace fonika {
namespace {

using test::ByteVector;

Bytes view(const ByteVector& v) { return Bytes(v.data(), v.size()); }

std::vector<std::int16_t> pullFrames(Mixer& mixer, std::size_t frames, std::size_t* carried = nullptr) {
    std::vector<std::int16_t> out(frames, 1234);  // garbage the mixer must overwrite
    const std::size_t n = mixer.pull(out.data(), out.size());
    if (carried) *carried = n;
    return out;
}

// An output that counts what the mixer tells it.
struct CountingOutput final : SoundOutputPort {
    void attach(Mixer&) override {}
    void detach() override {}
    void clipStarted(Bytes) override { ++starts; }
    void clipsStopped() override { ++stops; }
    int starts = 0;
    int stops = 0;
};

std::size_t nonZero(const std::vector<std::int16_t>& v) {
    return static_cast<std::size_t>(std::count_if(v.begin(), v.end(), [](std::int16_t s) { return s != 0; }));
}

TEST(Mixer, FormatAPlaysAtItsRateWithUnsignedSamplesCentredOn128) {
    // 0.1 s of 8-bit samples at 11025 Hz, value 0xC0 = +64 steps above silence.
    const ByteVector clip = test::pcmClip(11025, 8, ByteVector(1103, 0xC0));
    Mixer mixer;
    ASSERT_TRUE(mixer.playClip(view(clip)));
    EXPECT_TRUE(mixer.isPlaying());
    std::size_t carried = 0;
    const auto out = pullFrames(mixer, 48000, &carried);
    // 1103 source frames last 1103 / 11025 s = 4802 output frames at 48 kHz.
    EXPECT_NEAR(static_cast<double>(carried), 4802.0, 2.0);
    EXPECT_EQ(out[0], 64 * 256);
    EXPECT_EQ(out[4000], 64 * 256);
    EXPECT_EQ(out[4900], 0);
    EXPECT_FALSE(mixer.isPlaying());
}

TEST(Mixer, FormatBSamplesArriveInOrderInterpolatedAtTheOutputRate) {
    // A rising ramp at 22050 Hz: sample n has the value 10 n.
    std::vector<std::int16_t> ramp;
    for (int n = 0; n < 2205; ++n) ramp.push_back(static_cast<std::int16_t>(10 * n));
    const ByteVector clip = test::pcmClip(22050, 16, test::samples16(ramp));
    Mixer mixer;
    ASSERT_TRUE(mixer.playClip(view(clip)));
    // Pulled in small pieces, as a device does.
    std::vector<std::int16_t> out;
    for (int piece = 0; piece < 60; ++piece) {
        const auto part = pullFrames(mixer, 80);
        out.insert(out.end(), part.begin(), part.end());
    }
    ASSERT_EQ(out.size(), 4800U);
    for (std::size_t k = 0; k + 3 < 4798; ++k) {
        const double expected = 10.0 * static_cast<double>(k) * 22050.0 / 48000.0;
        ASSERT_NEAR(out[k], expected, 1.5) << "output frame " << k;
    }
}

TEST(Mixer, OverlappingClipsSumAndSaturate) {
    const ByteVector quiet = test::pcmClip(22050, 16, test::samples16(std::vector<std::int16_t>(2205, 1000)));
    const ByteVector loud = test::pcmClip(22050, 16, test::samples16(std::vector<std::int16_t>(2205, 30000)));
    Mixer mixer;
    mixer.playClip(view(quiet));
    mixer.playClip(view(quiet));
    EXPECT_EQ(pullFrames(mixer, 100)[50], 2000);
    mixer.playClip(view(loud));
    mixer.playClip(view(loud));
    EXPECT_EQ(pullFrames(mixer, 100)[50], 32767);
    const ByteVector low = test::pcmClip(22050, 16, test::samples16(std::vector<std::int16_t>(2205, -30000)));
    mixer.stopAllClips();
    mixer.playClip(view(low));
    mixer.playClip(view(low));
    EXPECT_EQ(pullFrames(mixer, 100)[50], -32768);
}

TEST(Mixer, AClipStartedLaterJoinsTheOneStillSounding) {
    const ByteVector a = test::pcmClip(11025, 8, ByteVector(11025, 0x90));  // 1 s, +16 steps
    const ByteVector b = test::pcmClip(11025, 8, ByteVector(2205, 0xA0));   // +32 steps
    Mixer mixer;
    mixer.playClip(view(a));
    pullFrames(mixer, 24000);  // half a second in
    mixer.playClip(view(b));
    const auto out = pullFrames(mixer, 100);
    EXPECT_EQ(out[50], (16 + 32) * 256);
}

TEST(Mixer, StopSilencesAtOnceAndTheMixerReportsIdle) {
    const ByteVector clip = test::pcmClip(11025, 8, ByteVector(11025, 0xC0));
    Mixer mixer;
    mixer.playClip(view(clip));
    pullFrames(mixer, 480);
    mixer.stopAllClips();
    EXPECT_FALSE(mixer.isPlaying());
    std::size_t carried = 99;
    const auto out = pullFrames(mixer, 480, &carried);
    EXPECT_EQ(nonZero(out), 0U);
    EXPECT_EQ(carried, 0U);
}

TEST(Mixer, APullTellsWhetherAStopCameBeforeItsSamples) {
    // An output that queues ahead drops its queue when the count moves; the samples that come
    // with the new count are the ones after the stop, so a clip started right after a stop is
    // never dropped along with the old one.
    const ByteVector low = test::pcmClip(48000, 16, test::samples16(std::vector<std::int16_t>(4800, 100)));
    const ByteVector high = test::pcmClip(48000, 16, test::samples16(std::vector<std::int16_t>(4800, 9000)));
    Mixer mixer;
    std::vector<std::int16_t> out(480);
    std::uint32_t before = 77;
    ASSERT_TRUE(mixer.playClip(view(low)));
    mixer.pull(out.data(), out.size(), &before);
    std::uint32_t same = 77;
    mixer.pull(out.data(), out.size(), &same);
    EXPECT_EQ(same, before);
    EXPECT_EQ(out[0], 100);

    mixer.stopAllClips();
    ASSERT_TRUE(mixer.playClip(view(high)));
    std::uint32_t after = 77;
    EXPECT_EQ(mixer.pull(out.data(), out.size(), &after), out.size());
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(out[0], 9000);  // the new clip alone, from its first sample
    EXPECT_EQ(out[1], 9000);

    mixer.stopAllClips();
    mixer.stopAllClips();
    mixer.pull(out.data(), out.size(), &same);
    EXPECT_EQ(same, after + 2);
}

TEST(Mixer, InvalidClipsAreRefusedAndPlayNothing) {
    CountingOutput output;
    Mixer mixer(&output);
    const ByteVector compressed = [] {
        ByteVector c;
        test::putChunk(c, "fmt ", test::fmtBody(85, 1, 22050, 16));
        test::putChunk(c, "data", ByteVector(400, 7));
        return test::riffWave(c);
    }();
    for (const ByteVector& bad : {ByteVector{}, ByteVector(100, 0xFF), compressed}) {
        EXPECT_FALSE(mixer.playClip(view(bad)));
    }
    EXPECT_FALSE(mixer.isPlaying());
    EXPECT_EQ(output.starts, 0);
    EXPECT_EQ(nonZero(pullFrames(mixer, 480)), 0U);
}

TEST(Mixer, StartingAClipAndStoppingWakeTheOutput) {
    // An output that queues samples ahead must hear of a stop at once, not only at the next clip.
    CountingOutput output;
    Mixer mixer(&output);
    ASSERT_TRUE(mixer.playClip(phonemeClip(6)));
    ASSERT_TRUE(mixer.playClip(phonemeClip(2)));
    EXPECT_EQ(output.starts, 2);
    EXPECT_EQ(output.stops, 0);
    mixer.stopAllClips();
    EXPECT_EQ(output.stops, 1);
    EXPECT_FALSE(mixer.playClip(ByteVector{}));  // no clip: nothing to wake for
    EXPECT_EQ(output.starts, 2);
}

TEST(Mixer, StereoClipsAreMixedDownToOneChannel) {
    const ByteVector clip = test::pcmClip(48000, 16, test::samples16({1000, 3000, 1000, 3000, 1000, 3000}), 2);
    Mixer mixer;
    mixer.playClip(view(clip));
    EXPECT_EQ(pullFrames(mixer, 3)[0], 2000);
}

TEST(Mixer, MoreClipsThanVoicesReplaceTheOldestAndNeverOverflow) {
    // Clip k sounds at level k + 1 and is started 10 frames after clip k - 1, so the sum shows
    // which voice a new clip took: with every voice busy, it is the one that has played longest.
    constexpr std::size_t extra = 3;
    std::vector<ByteVector> clips;
    for (std::size_t k = 0; k < Mixer::maxVoices + extra; ++k) {
        const std::vector<std::int16_t> level(48000, static_cast<std::int16_t>(k + 1));
        clips.push_back(test::pcmClip(48000, 16, test::samples16(level)));
    }
    Mixer mixer;
    std::int32_t sum = 0;
    for (std::size_t k = 0; k < Mixer::maxVoices; ++k) {
        ASSERT_TRUE(mixer.playClip(view(clips[k])));
        pullFrames(mixer, 10);
        sum += static_cast<std::int32_t>(k + 1);
    }
    EXPECT_EQ(pullFrames(mixer, 10)[5], sum) << "all voices sounding";
    for (std::size_t k = 0; k < extra; ++k) {
        ASSERT_TRUE(mixer.playClip(view(clips[Mixer::maxVoices + k])));
        sum += static_cast<std::int32_t>(Mixer::maxVoices + k + 1) - static_cast<std::int32_t>(k + 1);
        EXPECT_EQ(pullFrames(mixer, 10)[5], sum)
            << "clip " << Mixer::maxVoices + k + 1 << " in the place of clip " << k + 1;
    }
}

TEST(Mixer, EveryPhonemeClipPlaysForItsDuration) {
    for (std::int32_t i = 1; i <= phonemeCount; ++i) {
        Mixer mixer;
        ASSERT_TRUE(mixer.playClip(phonemeClip(i))) << i;
        std::size_t total = 0;
        std::vector<std::int16_t> buffer(4800);
        while (mixer.isPlaying() && total < 48000 * 3) total += mixer.pull(buffer.data(), buffer.size());
        const double seconds = static_cast<double>(total) / Mixer::outputRate;
        EXPECT_GE(seconds, 0.4) << i;
        EXPECT_LE(seconds, 2.2) << i;
    }
}

TEST(Mixer, TheWindowThreadAndTheAudioThreadMayCallAtTheSameTime) {
    // A smoke test for the sanitizer builds: one thread starts and stops clips while another
    // pulls. Nothing is timed.
    const ByteVector clip = test::pcmClip(22050, 16, test::samples16(std::vector<std::int16_t>(4410, 500)));
    Mixer mixer;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<std::int16_t> buffer(480);
        while (!done.load()) mixer.pull(buffer.data(), buffer.size());
    });
    for (int n = 0; n < 2000; ++n) {
        mixer.playClip(view(clip));
        if (n % 7 == 0) mixer.stopAllClips();
    }
    done = true;
    audio.join();
    mixer.stopAllClips();
    EXPECT_FALSE(mixer.isPlaying());
}

}  // namespace
}  // namespace fonika
