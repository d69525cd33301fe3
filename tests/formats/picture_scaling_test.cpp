// Pictures scaled for a screen: each target pixel the mean of the source pixels it covers. The
// program shows its pictures this way at 125 % and 150 % (from the double pictures), so a weight
// that is off, a lost row or a channel mixed into another shows as smeared or tinted chart tiles.
#include "formats/picture_scaling.h"

#include <gtest/gtest.h>

#include "chart/catalogue.h"
#include "program/hot_spots.h"
#include "ui/media.h"
#include "ui/window_designs.h"

namespace fonika {
namespace {

DecodedImage picture(int width, int height, std::vector<std::uint32_t> pixels) {
    return DecodedImage{width, height, std::move(pixels)};
}

std::uint32_t at(const DecodedImage& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)];
}

TEST(PictureScaling, EachPixelIsTheMeanOfWhatItCoversInProportion) {
    constexpr std::uint32_t a = 0x00FF8000;  // one colour per channel pattern, so a mixed-up
    constexpr std::uint32_t b = 0x000040FF;  // channel shows
    // Four columns to three: the middle pixel covers two thirds of a column of each colour.
    const DecodedImage three = scalePicture(picture(4, 1, {a, a, b, b}), 3, 1);
    ASSERT_EQ(three.pixels.size(), 3U);
    EXPECT_EQ(three.pixels[0], a);
    EXPECT_EQ(three.pixels[1], 0x00806080U);  // (0xFF+0)/2 rounded, (0x80+0x40)/2, (0+0xFF)/2 rounded
    EXPECT_EQ(three.pixels[2], b);
    // Halving: 2 x 2 blocks, rows and columns alike.
    const DecodedImage half = scalePicture(picture(2, 2, {0x00FFFFFF, 0, 0, 0x00FFFFFF}), 1, 1);
    EXPECT_EQ(half.pixels[0], 0x00808080U);
    // Three rows to two, down the other axis: weights 1 and 1/2 for the first target row.
    const DecodedImage rows = scalePicture(picture(1, 3, {0x00000090, 0x00000030, 0x00000000}), 1, 2);
    EXPECT_EQ(rows.pixels[0], 0x00000070U);  // (0x90 + 0x30 / 2) / 1.5
    EXPECT_EQ(rows.pixels[1], 0x00000010U);  // (0x30 / 2 + 0) / 1.5
}

TEST(PictureScaling, FlatColoursStayExactAtEverySizeAndTheSameSizeIsACopy) {
    const DecodedImage cream = picture(60, 46, std::vector<std::uint32_t>(60 * 46, 0x00FFF7C6));
    for (const auto& [w, h] : {std::pair{45, 34}, std::pair{37, 29}, std::pair{61, 47}, std::pair{150, 115}, std::pair{1, 1}}) {
        const DecodedImage scaled = scalePicture(cream, w, h);
        ASSERT_EQ(scaled.width, w);
        ASSERT_EQ(scaled.height, h);
        ASSERT_EQ(scaled.pixels, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), 0x00FFF7C6U)) << w << "x" << h;
    }
    const DecodedImage same = scalePicture(picture(2, 1, {1, 2}), 2, 1);
    EXPECT_EQ(same.pixels, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(scalePicture(DecodedImage{}, 10, 10).pixels.empty());
    EXPECT_TRUE(scalePicture(cream, 0, 10).pixels.empty());
}

TEST(PictureScaling, EnlargingRepeatsAPixelWhereATargetPixelLiesWithinIt) {
    const DecodedImage wide = scalePicture(picture(2, 1, {0x00000000, 0x00FFFFFF}), 5, 1);
    // Target pixels 0 and 1 lie within the first source pixel, 3 and 4 within the second; 2
    // straddles both halves.
    EXPECT_EQ(wide.pixels, (std::vector<std::uint32_t>{0, 0, 0x00808080, 0x00FFFFFF, 0x00FFFFFF}));
}

// The chart at each scale: at 100 % the natural picture, at 200 % the double one as it is, and
// between the double one averaged down, with every tile still on its scaled hot spot.
TEST(PictureScaling, TheChartForEachScaleKeepsItsTilesOnTheScaledHotSpots) {
    const PictureBytes chart = mainWindowDesign().chartPicture;
    EXPECT_EQ(decodeForScale(chart, DisplayScale{96})->pixels, decodeGif(chart.natural)->pixels);
    EXPECT_EQ(decodeForScale(chart, DisplayScale{192})->pixels, decodeGif(chart.doubled)->pixels);
    HotSpotTables spots;
    buildHotSpots(spots);
    const std::uint32_t tile = 0x0084B59C;
    for (const std::int32_t dpi : {120, 144, 192}) {
        const DisplayScale scale{dpi};
        const std::optional<DecodedImage> shown = decodeForScale(chart, scale);
        ASSERT_TRUE(shown) << dpi;
        ASSERT_EQ(shown->width, scale.toScreen(530)) << dpi;
        ASSERT_EQ(shown->height, scale.toScreen(459)) << dpi;
        for (const HotSpot& s : spots.symbolSpots) {
            // A few pixels inside the tile's square top corners and in its middle.
            EXPECT_EQ(at(*shown, scale.toScreen(s.left + 2), scale.toScreen(s.top + 2)), tile) << dpi << " dpi";
            EXPECT_EQ(at(*shown, scale.toScreen(s.left + s.width - 3), scale.toScreen(s.top + 2)), tile) << dpi << " dpi";
        }
        EXPECT_EQ(at(*shown, scale.toScreen(5), scale.toScreen(310)), 0x00FFF7C6U) << dpi << " dpi: the cream page";
    }
}

TEST(PictureScaling, EveryPictureDecodesForEveryScaleAtItsScaledSize) {
    std::vector<std::pair<PictureBytes, Size>> pictures = {{mainWindowDesign().chartPicture, {530, 459}},
                                                           {aboutWindowDesign().logo, {350, 195}},
                                                           {aboutWindowDesign().authorPicture, {150, 150}}};
    for (std::int32_t i = 1; i <= phonemeCount; ++i) pictures.push_back({phonemeCard(i), {300, 304}});
    for (const std::int32_t dpi : {96, 120, 144, 192}) {
        const DisplayScale scale{dpi};
        for (const auto& [bytes, size] : pictures) {
            const std::optional<DecodedImage> shown = decodeForScale(bytes, scale);
            ASSERT_TRUE(shown) << dpi;
            EXPECT_EQ(shown->width, scale.toScreen(size.width)) << dpi;
            EXPECT_EQ(shown->height, scale.toScreen(size.height)) << dpi;
        }
    }
    const PictureBytes broken{mainWindowDesign().chartPicture.natural, mainWindowDesign().chartPicture.doubled.first(40)};
    EXPECT_TRUE(decodeForScale(broken, DisplayScale{96}));
    EXPECT_FALSE(decodeForScale(broken, DisplayScale{144})) << "a double picture that does not decode gives nothing";
}

}  // namespace
}  // namespace fonika
