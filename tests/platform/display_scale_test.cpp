// The translation between the program's design pixels (a 96-dpi screen) and a scaled screen's
// pixels. Both programs draw the chart, its frames and the windows through it and read the
// pointer back through it, so a rounding that drifts shows up as a frame a pixel off its cell or
// a cell edge that answers to its neighbour.
#include <gtest/gtest.h>

#include "platform/ports.h"

namespace fonika {
namespace {

TEST(DisplayScale, TheProgramsLengthsAtTheUsualScales) {
    struct Case {
        std::int32_t design;
        std::int32_t at96, at120, at144, at192;
    };
    // Rounded to the nearest screen pixel, a half rounded down: the chart panel, the pen, the
    // card's offset and size, the menu's offset.
    const Case cases[] = {
        {530, 530, 662, 795, 1060}, {459, 459, 574, 688, 918}, {5, 5, 6, 7, 10},   {50, 50, 62, 75, 100},
        {309, 309, 386, 463, 618},  {314, 314, 392, 471, 628}, {3, 3, 4, 4, 6},     {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayScale{96}.toScreen(c.design), c.at96) << c.design;
        EXPECT_EQ(DisplayScale{120}.toScreen(c.design), c.at120) << c.design;
        EXPECT_EQ(DisplayScale{144}.toScreen(c.design), c.at144) << c.design;
        EXPECT_EQ(DisplayScale{192}.toScreen(c.design), c.at192) << c.design;
    }
}

// The pixel where a design pixel begins on the screen reads back as that design pixel, and every
// screen pixel reads back as the design pixel whose screen pixels it lies among: a hot spot's
// scaled edge is inside the spot, the pixel before it outside.
TEST(DisplayScale, ScreenPixelsReadBackAsTheDesignPixelTheyShow) {
    for (const std::int32_t dpi : {96, 100, 120, 144, 168, 192, 240, 288}) {
        const DisplayScale scale{dpi};
        for (std::int32_t x = -40; x <= 1100; ++x) {
            ASSERT_EQ(scale.toDesign(scale.toScreen(x)), x) << dpi << " dpi, design " << x;
            ASSERT_LT(scale.toScreen(x), scale.toScreen(x + 1)) << dpi << " dpi, design " << x;
        }
        for (std::int32_t p = -40; p <= 2200; ++p) {
            const std::int32_t d = scale.toDesign(p);
            ASSERT_LE(scale.toScreen(d), p) << dpi << " dpi, screen " << p;
            ASSERT_GT(scale.toScreen(d + 1), p) << dpi << " dpi, screen " << p;
        }
    }
}

TEST(DisplayScale, NinetySixAndBelowLeaveEveryNumberAsItIs) {
    for (const std::int32_t dpi : {96, 72, 0, -5}) {
        const DisplayScale scale{dpi};
        EXPECT_TRUE(scale.isNatural()) << dpi;
        EXPECT_EQ(scale, DisplayScale{}) << dpi;
        for (std::int32_t x : {-7, 0, 1, 157, 529, 1023}) {
            EXPECT_EQ(scale.toScreen(x), x) << dpi;
            EXPECT_EQ(scale.toDesign(x), x) << dpi;
        }
    }
    EXPECT_FALSE(DisplayScale{97}.isNatural());
    EXPECT_DOUBLE_EQ(DisplayScale{144}.factor(), 1.5);
}

TEST(PictureBytes, TheNaturalPictureAtNinetySixDpiAndTheDoubleOneAboveIt) {
    static const unsigned char natural[] = {1};
    static const unsigned char doubled[] = {2, 2};
    const PictureBytes both{natural, doubled};
    EXPECT_EQ(both.forScale(DisplayScale{96}).data(), natural);
    EXPECT_EQ(both.forScale(DisplayScale{120}).data(), doubled);
    EXPECT_EQ(both.forScale(DisplayScale{192}).data(), doubled);
    const PictureBytes only{natural, {}};
    EXPECT_EQ(only.forScale(DisplayScale{144}).data(), natural) << "no double: the natural one, scaled";
}

}  // namespace
}  // namespace fonika
