// The information card: placement beside the pointer on the primary screen, and its own events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chart/card.h"
#include "support/chart_fixture.h"

namespace fonika::test {
namespace {

using ::testing::ElementsAre;

class CardTest : public ChartFixture {};

TEST_F(CardTest, ShowCardSetsThePictureMovesAndShowsInThatOrder) {
    showCard(program, 29);
    EXPECT_THAT(fake.calls, ElementsAre("card.picture 29", "card.move 150,150", "card.show"));
    EXPECT_TRUE(fake.card.visible);
}

TEST_F(CardTest, PlacementFlipsToTheOtherSideOfThePointerOnlyWhereItWouldOverflow) {
    struct Case {
        std::int32_t x, y;  // pointer
        std::int32_t left, top;
    };
    // Screen 1024 x 768, card 309 x 314. Both tests are strict: a card ending exactly on the edge
    // stays right of and below the pointer.
    const std::vector<Case> cases = {
        {100, 100, 150, 150},
        {900, 300, 541, 350},   // 900 + 50 + 309 > 1024: to the left
        {665, 404, 715, 454},   // exactly 1024 and 768: stays
        {666, 405, 307, 41},    // one more pixel: both flip
        {1023, 767, 664, 403},  // bottom-right corner: above and to the left
        {300, 700, 350, 336},   // only downwards overflows
        {0, 0, 50, 50},
    };
    for (const Case& c : cases) {
        fake.pointerX = c.x;
        fake.pointerY = c.y;
        showCard(program, 1);
        EXPECT_EQ(fake.card.left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(fake.card.top, c.top) << c.x << "," << c.y;
    }
}

TEST_F(CardTest, PlacementReadsTheCardAndScreenSizesAfreshAndMayStickOutOnSmallScreens) {
    fake.card.outer = {200, 100};
    fake.pointerX = 700;
    fake.pointerY = 600;
    showCard(program, 1);
    EXPECT_EQ(fake.card.left, 750);  // 700 + 50 + 200 = 950 <= 1024
    EXPECT_EQ(fake.card.top, 650);   // 600 + 50 + 100 = 750 <= 768
    // A screen smaller than card plus offset: flipped, not pushed back onto the screen.
    fake.card.outer = {309, 314};
    fake.screenW = 300;
    fake.screenH = 200;
    fake.pointerX = 100;
    fake.pointerY = 100;
    showCard(program, 1);
    EXPECT_EQ(fake.card.left, -259);
    EXPECT_EQ(fake.card.top, -264);
}

// On a scaled screen the card is scaled too (its size is read from the window) and so are the 50
// pixels between it and the pointer, on both sides of the pointer.
TEST_F(CardTest, TheOffsetGrowsWithTheScreenUnderThePointer) {
    struct Case {
        std::int32_t dpi;
        Size card;
        std::int32_t x, y;  // pointer
        std::int32_t left, top;
    };
    const std::vector<Case> cases = {
        {120, {386, 392}, 100, 100, 162, 162},
        {144, {463, 471}, 100, 100, 175, 175},
        {192, {618, 628}, 100, 100, 200, 200},
        {144, {463, 471}, 1200, 900, 662, 354},  // 1200 + 75 + 463 > 1536, 900 + 75 + 471 > 1152
        {144, {463, 471}, 998, 606, 1073, 681},  // exactly 1536 and 1152: stays
    };
    fake.screenW = 1536;
    fake.screenH = 1152;
    for (const Case& c : cases) {
        fake.scale = DisplayScale{c.dpi};
        fake.card.outer = c.card;
        fake.pointerX = c.x;
        fake.pointerY = c.y;
        showCard(program, 7);
        EXPECT_EQ(fake.card.left, c.left) << c.dpi << " dpi, " << c.x << "," << c.y;
        EXPECT_EQ(fake.card.top, c.top) << c.dpi << " dpi, " << c.x << "," << c.y;
    }
}

TEST_F(CardTest, CloseRequestHidesAndRefuses) {
    showCard(program, 3);
    EXPECT_FALSE(onCardCloseRequested(program));
    EXPECT_FALSE(fake.card.visible);
    EXPECT_TRUE(fake.card.created);
    showCard(program, 3);  // and it can be shown again
    EXPECT_TRUE(fake.card.visible);
}

TEST_F(CardTest, LosingTheFocusHidesUnlessKeptOnceAndAlwaysClearsTheMark) {
    showCard(program, 3);
    program.keepCardOnce = true;
    onCardLostFocus(program);
    EXPECT_TRUE(fake.card.visible);
    EXPECT_FALSE(program.keepCardOnce);
    onCardLostFocus(program);
    EXPECT_FALSE(fake.card.visible);
}

TEST_F(CardTest, RightPressHidesAndLeavesTheKeepMarkAsItWas) {
    showCard(program, 3);
    program.keepCardOnce = true;
    onCardRightPress(program);
    EXPECT_FALSE(fake.card.visible);
    EXPECT_TRUE(program.keepCardOnce);
}

TEST_F(CardTest, LeftPressDragsTheCardWhichStaysWhereItWasDropped) {
    hoverSymbol(3);
    ASSERT_EQ(std::make_pair(fake.card.left, fake.card.top), std::make_pair(150, 150));
    fake.calls.clear();
    fake.card.dropAt = {{612, 401}};
    onCardLeftPress(program);
    EXPECT_THAT(fake.calls, ElementsAre("card.drag")) << "the core neither moves nor hides it after the drag";
    EXPECT_EQ(std::make_pair(fake.card.left, fake.card.top), std::make_pair(612, 401));
    EXPECT_TRUE(fake.card.visible);
    // The pointer moving on inside the same symbol does not bring the card back beside it.
    const auto [x, y] = symbol(3);
    onChartPointerMoved(program, x + 1, y + 1, 0);
    EXPECT_EQ(std::make_pair(fake.card.left, fake.card.top), std::make_pair(612, 401));
    EXPECT_EQ(fake.log.count("card.move 150,150"), 0U);
}

TEST_F(CardTest, ARepeatedPressKeepsTheCardThroughOneFocusLoss) {
    // The press on the symbol already under the pointer shows the card again and activates it;
    // the focus it takes from the main window must not hide it at once.
    hoverSymbol(5);
    pressSymbol(5);
    EXPECT_TRUE(program.keepCardOnce);
    onCardLostFocus(program);
    EXPECT_TRUE(fake.card.visible);
    onCardLostFocus(program);
    EXPECT_FALSE(fake.card.visible);
}

}  // namespace
}  // namespace fonika::test
