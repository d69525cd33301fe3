// Which bytes count as a playable clip. The parser reads outside bytes, so every lie a chunk size
// can tell must be caught without reading past the end (the sanitizer build runs these too).
#include "formats/wave_clip.h"

#include <gtest/gtest.h>

#include <string>

#include "support/wave_builder.h"

namespace fonika {
namespace {

using test::ByteVector;

Bytes view(const ByteVector& v) { return Bytes(v.data(), v.size()); }

ByteVector formatB(std::size_t samples = 8) {
    return test::pcmClip(22050, 16, ByteVector(samples * 2, 0));
}

TEST(WaveChunks, ReadsFormatAndDataOfAWellFormedClip) {
    const ByteVector clip = test::pcmClip(11025, 8, ByteVector{0x80, 0x90, 0x70});
    const auto chunks = findWaveChunks(view(clip));
    ASSERT_TRUE(chunks);
    EXPECT_EQ(chunks->format.formatTag, 1);
    EXPECT_EQ(chunks->format.channels, 1);
    EXPECT_EQ(chunks->format.sampleRate, 11025U);
    EXPECT_EQ(chunks->format.byteRate, 11025U);
    EXPECT_EQ(chunks->format.blockAlign, 1);
    EXPECT_EQ(chunks->format.bitsPerSample, 8);
    ASSERT_EQ(chunks->data.size(), 3U);
    EXPECT_EQ(chunks->data[1], 0x90);
    EXPECT_TRUE(isPlayableClip(view(clip)));
}

TEST(WaveChunks, SkipsOtherChunksInEitherOrderHonouringPadBytes) {
    ByteVector chunks;
    test::putChunk(chunks, "LIST", ByteVector{'I', 'N', 'F', 'O', 'x'});  // odd: padded
    test::putChunk(chunks, "data", test::samples16({1, 2, 3}));
    test::putChunk(chunks, "junk", ByteVector{});
    test::putChunk(chunks, "fmt ", test::fmtBody(1, 1, 22050, 16));
    const ByteVector clip = test::riffWave(chunks);
    const auto found = findWaveChunks(view(clip));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->data.size(), 6U);
    EXPECT_EQ(found->format.sampleRate, 22050U);
    EXPECT_TRUE(isPlayableClip(view(clip)));
}

TEST(WaveChunks, AnOversizedDataChunkIsCutAtTheEndOfTheBytes) {
    ByteVector chunks;
    test::putChunk(chunks, "fmt ", test::fmtBody(1, 1, 11025, 8));
    test::putChunk(chunks, "data", ByteVector(10, 0x80), 0xFFFFFFFFU);
    const ByteVector clip = test::riffWave(chunks);
    const auto found = findWaveChunks(view(clip));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->data.size(), 10U);
}

struct BrokenCase {
    std::string name;
    ByteVector bytes;
};

std::vector<BrokenCase> brokenClips() {
    std::vector<BrokenCase> cases;
    const ByteVector good = formatB();
    cases.push_back({"empty", {}});
    cases.push_back({"35 bytes", ByteVector(good.begin(), good.begin() + 35)});
    {
        ByteVector b = good;
        b[0] = 'X';
        cases.push_back({"no RIFF", b});
    }
    {
        ByteVector b = good;
        b[11] = 'X';
        cases.push_back({"no WAVE", b});
    }
    {
        ByteVector c;
        test::putChunk(c, "fmt ", test::fmtBody(1, 1, 11025, 8));
        test::putChunk(c, "LIST", ByteVector(40, 1));
        cases.push_back({"no data chunk", test::riffWave(c)});
    }
    {
        ByteVector c;
        test::putChunk(c, "data", ByteVector(40, 0x80));
        cases.push_back({"no fmt chunk", test::riffWave(c)});
    }
    {
        ByteVector c;
        test::putChunk(c, "fmt ", ByteVector(14, 0));
        test::putChunk(c, "data", ByteVector(40, 0x80));
        cases.push_back({"fmt shorter than 16", test::riffWave(c)});
    }
    {
        ByteVector c;
        test::putChunk(c, "fmt ", test::fmtBody(1, 1, 11025, 8), 0xFFFFFFF0U);
        test::putChunk(c, "data", ByteVector(40, 0x80));
        cases.push_back({"fmt size beyond the end", test::riffWave(c)});
    }
    {
        ByteVector c;
        test::putChunk(c, "LIST", ByteVector(4, 0), 0xFFFFFFFFU);  // jumps past everything
        test::putChunk(c, "fmt ", test::fmtBody(1, 1, 11025, 8));
        test::putChunk(c, "data", ByteVector(40, 0x80));
        cases.push_back({"huge chunk hides the rest", test::riffWave(c)});
    }
    {
        ByteVector c;
        test::putChunk(c, "fmt ", test::fmtBody(1, 1, 11025, 8));
        test::putTag(c, "da");  // a chunk header cut in half
        ByteVector b = test::riffWave(c);
        b.resize(std::max<std::size_t>(b.size(), 36), 0);
        cases.push_back({"truncated chunk header", b});
    }
    return cases;
}

TEST(WaveChunks, BrokenFilesAreRejected) {
    for (const BrokenCase& c : brokenClips()) {
        EXPECT_FALSE(findWaveChunks(view(c.bytes))) << c.name;
        EXPECT_FALSE(isPlayableClip(view(c.bytes))) << c.name;
    }
}

TEST(PlayableClip, OnlyUncompressedPcmThatTheMixerCanDecode) {
    struct Case {
        std::string name;
        ByteVector chunks;
        bool playable;
    };
    auto withFmt = [](const ByteVector& fmt, const ByteVector& data) {
        ByteVector c;
        test::putChunk(c, "fmt ", fmt);
        test::putChunk(c, "data", data);
        return c;
    };
    ByteVector badAlign = test::fmtBody(1, 1, 22050, 16);
    badAlign[12] = 1;
    const std::vector<Case> cases = {
        {"format A", withFmt(test::fmtBody(1, 1, 11025, 8), ByteVector(20, 0x80)), true},
        {"format B", withFmt(test::fmtBody(1, 1, 22050, 16), ByteVector(20, 0)), true},
        {"stereo 16-bit 44.1 kHz", withFmt(test::fmtBody(1, 2, 44100, 16), ByteVector(20, 0)), true},
        {"compressed tag", withFmt(test::fmtBody(2, 1, 22050, 16), ByteVector(20, 0)), false},
        {"24-bit", withFmt(test::fmtBody(1, 1, 22050, 24), ByteVector(24, 0)), false},
        {"no channels", withFmt(test::fmtBody(1, 0, 22050, 16), ByteVector(20, 0)), false},
        {"six channels", withFmt(test::fmtBody(1, 6, 22050, 16), ByteVector(24, 0)), false},
        {"rate 0", withFmt(test::fmtBody(1, 1, 0, 16), ByteVector(20, 0)), false},
        {"rate 10 MHz", withFmt(test::fmtBody(1, 1, 10000000, 16), ByteVector(20, 0)), false},
        {"block align lies", withFmt(badAlign, ByteVector(20, 0)), false},
        {"half a sample", withFmt(test::fmtBody(1, 1, 22050, 16), ByteVector(1, 0)), false},
        {"no samples", withFmt(test::fmtBody(1, 1, 22050, 16), ByteVector{}), false},
    };
    for (const Case& c : cases) {
        ByteVector clip = test::riffWave(c.chunks);
        if (clip.size() < 36) clip.resize(36, 0);
        EXPECT_EQ(isPlayableClip(view(clip)), c.playable) << c.name;
    }
}

TEST(PlayableClip, EveryPrefixOfAValidClipIsHandledSafely) {
    // Cutting a file anywhere must give a clean yes or no, never a read past the end.
    const ByteVector clip = formatB(64);
    for (std::size_t n = 0; n <= clip.size(); ++n) {
        const ByteVector prefix(clip.begin(), clip.begin() + static_cast<std::ptrdiff_t>(n));
        const bool playable = isPlayableClip(view(prefix));
        EXPECT_EQ(playable, n >= 46) << n;  // 44-byte header plus one 16-bit sample
    }
}

}  // namespace
}  // namespace fonika
