// The media compiled into the program must be exactly the files under assets/, in the formats the
// program and its windows expect. A clip in the wrong format, or a card of the wrong size, would
// play wrongly or be cut off on screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "ui/media.h"
#include "formats/wave_clip.h"

namespace fonika {
namespace {

std::string twoDigits(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool sameBytes(Bytes a, const std::vector<unsigned char>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

struct GifSize {
    bool gif87a = false;
    int width = 0, height = 0;
};

GifSize gifHeader(Bytes b) {
    GifSize g;
    if (b.size() < 13) return g;
    g.gif87a = std::string(b.begin(), b.begin() + 6) == "GIF87a";
    g.width = b[6] | (b[7] << 8);
    g.height = b[8] | (b[9] << 8);
    return g;
}

TEST(EmbeddedMedia, ClipsAreTheFilesInPhonemeOrder) {
    const std::string dir = FONIKA_ASSETS_DIR;
    for (int i = 1; i <= phonemeCount; ++i) {
        EXPECT_TRUE(sameBytes(phonemeClip(i), readFile(dir + "/clips/" + twoDigits(i) + ".wav"))) << i;
        EXPECT_TRUE(sameBytes(phonemeCard(i).natural, readFile(dir + "/cards/" + twoDigits(i) + ".gif"))) << i;
        EXPECT_TRUE(sameBytes(phonemeCard(i).doubled, readFile(dir + "/2x/cards/" + twoDigits(i) + ".gif"))) << i;
    }
    const std::pair<const char*, const Bytes*> pictures[] = {
        {"chart.gif", embedded::chartPicture}, {"logo.gif", embedded::logoPicture}, {"author.gif", embedded::authorPicture}};
    for (const auto& [file, table] : pictures) {
        EXPECT_TRUE(sameBytes(table[0], readFile(dir + "/" + file))) << file;
        EXPECT_TRUE(sameBytes(table[1], readFile(dir + "/2x/" + file))) << file;
    }
}

TEST(EmbeddedMedia, EveryClipHasItsExactFormatAndASuitableLength) {
    // Every clip is 22050 Hz 16-bit mono PCM, so that the hiss of s, θ, f and ʃ above 5.5 kHz is kept.
    for (int i = 1; i <= phonemeCount; ++i) {
        const Bytes clip = phonemeClip(i);
        ASSERT_TRUE(isPlayableClip(clip)) << i;
        const WaveChunks chunks = *findWaveChunks(clip);
        const WaveFormat& f = chunks.format;
        EXPECT_EQ(f.formatTag, 1) << i;
        EXPECT_EQ(f.channels, 1) << i;
        EXPECT_EQ(f.sampleRate, 22050U) << i;
        EXPECT_EQ(f.bitsPerSample, 16) << i;
        EXPECT_EQ(f.byteRate, 44100U) << i;
        EXPECT_EQ(f.blockAlign, 2) << i;
        // Chunk layout: RIFF header, a 16-byte fmt chunk, then data.
        EXPECT_EQ(std::string(clip.begin() + 12, clip.begin() + 16), "fmt ") << i;
        EXPECT_EQ(clip[16] | (clip[17] << 8) | (clip[18] << 16) | (clip[19] << 24), 16) << i;
        EXPECT_EQ(std::string(clip.begin() + 36, clip.begin() + 40), "data") << i;
        const std::size_t riffSize = clip[4] | (clip[5] << 8) | (clip[6] << 16) | (clip[7] << 24);
        EXPECT_EQ(riffSize + 8, clip.size()) << i;
        const double seconds = static_cast<double>(chunks.data.size()) / f.byteRate;
        EXPECT_GE(seconds, 0.4) << i;
        EXPECT_LE(seconds, 2.2) << i;
    }
}

TEST(EmbeddedMedia, PicturesAreGif87aOfTheirWindowSizesAndTheirDoublesTwiceThat) {
    struct Picture {
        std::string name;
        PictureBytes bytes;
        int width, height;
    };
    std::vector<Picture> pictures = {{"chart", {embedded::chartPicture[0], embedded::chartPicture[1]}, 530, 459},
                                     {"logo", {embedded::logoPicture[0], embedded::logoPicture[1]}, 350, 195},
                                     {"author", {embedded::authorPicture[0], embedded::authorPicture[1]}, 150, 150}};
    for (int i = 1; i <= phonemeCount; ++i) pictures.push_back({"card " + std::to_string(i), phonemeCard(i), 300, 304});
    for (const Picture& p : pictures) {
        const GifSize natural = gifHeader(p.bytes.natural);
        EXPECT_TRUE(natural.gif87a) << p.name;
        EXPECT_EQ(natural.width, p.width) << p.name;
        EXPECT_EQ(natural.height, p.height) << p.name;
        const GifSize doubled = gifHeader(p.bytes.doubled);
        EXPECT_TRUE(doubled.gif87a) << p.name << " at 2x";
        EXPECT_EQ(doubled.width, 2 * p.width) << p.name << " at 2x";
        EXPECT_EQ(doubled.height, 2 * p.height) << p.name << " at 2x";
    }
    // The chart carries a full 256-colour global palette (flag byte: global table, size 2^8).
    const Bytes chart = embedded::chartPicture[0];
    ASSERT_GE(chart.size(), 13U);
    EXPECT_EQ(chart[10] & 0x87, 0x87);
}

}  // namespace
}  // namespace fonika
