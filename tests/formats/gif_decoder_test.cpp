// The Windows program decodes its embedded GIF pictures itself. The decoder is plain C++, so it is
// checked here against the pictures' known layout: a wrong code size, a lost LZW entry or a
// shuffled interlace shows up as wrong colours where the chart's tiles and labels are.
#include "formats/gif_decoder.h"

#include <gtest/gtest.h>

#include "chart/catalogue.h"
#include "program/hot_spots.h"
#include "ui/media.h"

namespace fonika {
namespace {

std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 16 | g << 8 | b; }

std::uint32_t pixelAt(const DecodedImage& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(x)];
}

TEST(GifDecoder, TheChartDecodesWithItsTilesAndLabelsOnTheirHotSpots) {
    const auto chart = decodeGif(embedded::chartPicture[0]);
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->width, 530);
    ASSERT_EQ(chart->height, 459);
    ASSERT_EQ(chart->pixels.size(), 530U * 459U);
    HotSpotTables spots;
    buildHotSpots(spots);
    const std::uint32_t tile = rgb(0x84, 0xB5, 0x9C);
    for (std::size_t i = 0; i < spots.symbolSpots.size(); ++i) {
        const HotSpot& s = spots.symbolSpots[i];
        // Just inside the tile's top corners, which are square.
        EXPECT_EQ(pixelAt(*chart, s.left + 1, s.top + 1), tile) << "symbol " << i + 1;
        EXPECT_EQ(pixelAt(*chart, s.left + s.width - 2, s.top + 1), tile) << "symbol " << i + 1;
    }
    EXPECT_EQ(pixelAt(*chart, 5, 310), rgb(0xFF, 0xF7, 0xC6));  // the cream page
    EXPECT_EQ(pixelAt(*chart, 22, 168), rgb(0x00, 0x00, 0xFF));  // the blue badge of 辅音
}

TEST(GifDecoder, EveryEmbeddedPictureDecodesAtItsSize) {
    for (std::int32_t i = 1; i <= phonemeCount; ++i) {
        const auto card = decodeGif(phonemeCard(i).natural);
        ASSERT_TRUE(card) << i;
        EXPECT_EQ(card->width, 300) << i;
        EXPECT_EQ(card->height, 304) << i;
    }
    const auto logo = decodeGif(embedded::logoPicture[0]);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width, 350);
    EXPECT_EQ(pixelAt(*logo, 0, 0), rgb(0xFF, 0xFF, 0xFF));  // white ground
    const auto author = decodeGif(embedded::authorPicture[0]);
    ASSERT_TRUE(author);
    EXPECT_EQ(author->height, 150);
}

TEST(GifDecoder, BytesCutShortOrNoGifGiveNothing) {
    const Bytes chart = embedded::chartPicture[0];
    EXPECT_FALSE(decodeGif({}));
    EXPECT_FALSE(decodeGif(chart.first(6)));
    EXPECT_FALSE(decodeGif(chart.first(chart.size() / 2)));
    EXPECT_FALSE(decodeGif(phonemeClip(1)));
}

}  // namespace
}  // namespace fonika
