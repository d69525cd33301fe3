// Pointer tracking on the chart: what a hover, a press and a release draw, play and show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/commands.h"
#include "support/chart_fixture.h"

namespace fonika::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PointerTest : public ChartFixture {};

TEST_F(PointerTest, HoverOntoASymbolFramesPlaysAndShowsItsCardOnce) {
    hoverSymbol(6);
    // Frame first, then the sound (pending messages and a stop before it), the card, the shape.
    EXPECT_THAT(fake.calls, ElementsAre("pen #FF0000", "clear", "rect 347,116,384,149", "pump", "stop",
                                        "play 6", "card.picture 6", "card.move 150,150", "card.show",
                                        "cursor hand"));
    EXPECT_EQ(program.lastSpotIndex, 6);
    EXPECT_TRUE(program.readAloudStop);

    // Further movement inside the cell does nothing at all.
    fake.calls.clear();
    onChartPointerMoved(program, 350, 118, 0);
    onChartPointerMoved(program, 384, 149, 0);
    EXPECT_THAT(fake.calls, IsEmpty());

    // Out to empty chart area: the frame and the card go, the pointer is an arrow again.
    hoverEmpty();
    EXPECT_THAT(fake.calls, ElementsAre("cursor arrow", "clear", "card.hide"));
    EXPECT_EQ(program.lastSpotIndex, 0);
    EXPECT_FALSE(fake.panel.frame);

    // Every further move over empty area clears and hides again.
    fake.calls.clear();
    onChartPointerMoved(program, 301, 21, 0);
    EXPECT_THAT(fake.calls, ElementsAre("clear", "card.hide"));

    // Back in: played again.
    fake.calls.clear();
    hoverSymbol(6);
    EXPECT_THAT(plays(), ElementsAre("play 6"));
}

TEST_F(PointerTest, PressAnimatesTheShrinkingYellowFrameOnAConsonantCell) {
    // Cell 37 x 33: steps of dw = 7, dh = 6; left moves by 3.5 per step (truncated), top by 3.
    hoverSymbol(6);
    fake.calls.clear();
    pressSymbol(6);
    EXPECT_THAT(fake.calls,
                ElementsAre("pen #FFFF00", "clear", "rect 347,116,384,149",  //
                            "sleep 10", "clear", "rect 350,119,380,146",     // k = 1: 30 x 27
                            "sleep 10", "clear", "rect 354,122,377,143",     // k = 2: 23 x 21
                            "sleep 10", "clear", "rect 357,125,373,140",     // k = 3: 16 x 15
                            "sleep 10", "clear", "rect 361,128,370,137",     // k = 4: 9 x 9
                            "sleep 10", "clear", "rect 364,131,366,134",     // k = 5: 2 x 3
                            "sleep 10", "clear", "rect 364,131,366,133",     // the 2 x 2 centre square
                            "pump", "stop", "play 6", "card.picture 6", "card.move 150,150",
                            "card.show"));
    EXPECT_TRUE(program.keepCardOnce);  // a repeated press on the symbol under the pointer

    // The release draws the red frame and nothing else.
    fake.calls.clear();
    releaseSymbol(6);
    EXPECT_THAT(fake.calls, ElementsAre("pen #FF0000", "clear", "rect 347,116,384,149"));
}

TEST_F(PointerTest, PressAnimationOnAVowelCellEndsOnItsCentre) {
    // Cell 37 x 37 at (157, 327): dw = dh = 7, both edges move by 3.5 per step.
    pressSymbol(29);
    const auto rects = fake.log.startingWith("rect");
    EXPECT_THAT(rects, ElementsAre("rect 157,327,194,364", "rect 160,330,190,360", "rect 164,334,187,357",
                                   "rect 167,337,183,353", "rect 171,341,180,350", "rect 174,344,176,346",
                                   "rect 174,344,176,346"));
    EXPECT_EQ(fake.log.count("sleep 10"), 6U);
    EXPECT_THAT(fake.log.startingWith("pen"), ElementsAre("pen #FFFF00"));
}

TEST_F(PointerTest, CtrlAloneSuppressesOnlyTheActionsWhoseCtrlSettingIsOn) {
    struct Case {
        std::int32_t keys;
        bool ctrlMutesSound, ctrlMutesCard;
        bool plays, shows;
    };
    const std::vector<Case> cases = {
        {keyCtrl, true, false, false, true},
        {keyCtrl, false, true, true, false},
        {keyCtrl, true, true, false, false},
        {keyCtrl | keyShift, true, true, true, true},  // Ctrl and Shift is not Ctrl alone
        {keyCtrl | keyAlt, true, true, true, true},
        {keyShift, true, true, true, true},
        {0, true, true, true, true},
    };
    for (const Case& c : cases) {
        fake.calls.clear();
        program.menu.menuClickSoundCtrlIgnore.checked = c.ctrlMutesSound;
        program.menu.menuClickPopupCtrlIgnore.checked = c.ctrlMutesCard;
        pressSymbol(12, c.keys);
        EXPECT_EQ(fake.log.count("play 12"), c.plays ? 1U : 0U) << "keys " << c.keys;
        EXPECT_EQ(fake.log.count("card.show"), c.shows ? 1U : 0U) << "keys " << c.keys;
        EXPECT_EQ(fake.log.count("pen #FFFF00"), 1U) << "a press always animates";
    }
}

TEST_F(PointerTest, EachKindOfEventReadsItsOwnFourSettings) {
    MenuTree& m = program.menu;
    struct Case {
        MenuItem* item;
        PointerMode mode;
        PointerRules rules;  // with only that item checked
    };
    const std::vector<Case> cases = {
        {&m.menuHoverSound, PointerMode::hover, {true, false, false, false}},
        {&m.menuHoverPopup, PointerMode::hover, {false, true, false, false}},
        {&m.menuHoverSoundCtrlIgnore, PointerMode::hover, {false, false, true, false}},
        {&m.menuHoverPopupCtrlIgnore, PointerMode::hover, {false, false, false, true}},
        {&m.menuClickSound, PointerMode::press, {true, false, false, false}},
        {&m.menuClickPopup, PointerMode::press, {false, true, false, false}},
        {&m.menuClickSoundCtrlIgnore, PointerMode::press, {false, false, true, false}},
        {&m.menuClickPopupCtrlIgnore, PointerMode::press, {false, false, false, true}},
    };
    const auto same = [](const PointerRules& a, const PointerRules& b) {
        return a.sound == b.sound && a.card == b.card && a.ctrlMutesSound == b.ctrlMutesSound &&
               a.ctrlMutesCard == b.ctrlMutesCard;
    };
    for (const Case& c : cases) {
        for (MenuItem* item : m.settingItems()) item->checked = item == c.item;
        EXPECT_TRUE(same(pointerRulesFor(m, c.mode), c.rules)) << c.item->name;
        const PointerMode other = c.mode == PointerMode::hover ? PointerMode::press : PointerMode::hover;
        EXPECT_TRUE(same(pointerRulesFor(m, other), {})) << c.item->name << " must not reach the other kind";
    }
    for (MenuItem* item : m.settingItems()) item->checked = true;
    EXPECT_TRUE(same(pointerRulesFor(m, PointerMode::release), {})) << "a release never plays or shows";
}

TEST_F(PointerTest, HoverWithEveryHoverSettingOffOnlyFramesAndSetsTheHand) {
    program.menu.menuHoverSound.checked = false;
    program.menu.menuHoverPopup.checked = false;
    hoverSymbol(20);
    EXPECT_THAT(fake.calls, ElementsAre("pen #FF0000", "clear", "rect 157,229,194,262", "cursor hand"));
    EXPECT_FALSE(program.readAloudStop);
}

TEST_F(PointerTest, HoverCtrlRuleUsesTheHoverSettings) {
    program.menu.menuHoverSoundCtrlIgnore.checked = true;
    program.menu.menuHoverPopupCtrlIgnore.checked = false;
    program.menu.menuClickSoundCtrlIgnore.checked = false;  // must not matter for a hover
    hoverSymbol(7, keyCtrl);
    EXPECT_THAT(plays(), IsEmpty());
    EXPECT_EQ(fake.log.count("card.show"), 1U);
}

TEST_F(PointerTest, MovingFromOneSymbolToAnotherKeepsTheCardUnlessTheNewOneIsShown) {
    hoverSymbol(1);
    program.menu.menuHoverPopup.checked = false;
    fake.calls.clear();
    hoverSymbol(2);
    EXPECT_EQ(fake.log.count("card.hide"), 0U);
    EXPECT_TRUE(fake.card.visible);
    EXPECT_EQ(fake.card.picture, 1);
}

TEST_F(PointerTest, HoverOntoACategoryOnlyHighlightsIt) {
    hoverCategory(2);
    EXPECT_THAT(fake.calls, ElementsAre("pen #FF0000", "clear", "rect 56,140,144,164", "cursor hand"));
    EXPECT_EQ(program.lastSpotIndex, 2);
}

TEST_F(PointerTest, OneIndexServesBothTablesSoSymbol3ThenCategory3DrawsNothing) {
    hoverSymbol(3);
    fake.calls.clear();
    hoverCategory(3);  // straight from the tile onto the label, no empty area between
    EXPECT_THAT(fake.calls, IsEmpty());
    ASSERT_TRUE(fake.panel.frame);
    EXPECT_EQ(fake.panel.frame->left, 233);  // symbol 3's frame stays
}

TEST_F(PointerTest, RepeatedPressSetsKeepCardOnceWhateverTheSettings) {
    for (MenuItem* item : program.menu.settingItems()) item->checked = false;
    pressSymbol(30);
    EXPECT_FALSE(program.keepCardOnce);  // first press: the symbol was not under the pointer
    pressSymbol(30);
    EXPECT_TRUE(program.keepCardOnce);
    EXPECT_THAT(plays(), IsEmpty());
    EXPECT_EQ(fake.log.count("card.show"), 0U);
}

TEST_F(PointerTest, CoordinatesOffThePanelHitNothingAndClear) {
    hoverSymbol(6);
    for (auto [x, y] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {-5, -5}, {-2147483647 - 1, 120}, {2147483647, 2147483647}, {531, 130}, {200, 100000}}) {
        fake.calls.clear();
        onChartPointerMoved(program, x, y, 0);
        EXPECT_EQ(program.lastSpotIndex, 0);
        EXPECT_EQ(fake.log.count("clear"), 1U);
        EXPECT_EQ(fake.log.count("card.hide"), 1U);
        EXPECT_THAT(plays(), IsEmpty());
    }
}

TEST_F(PointerTest, APressOnACategoryReadsItAndSetsThePointerOnlyAfterTheRun) {
    pressCategory(2);  // 清辅音
    const auto& calls = fake.calls;
    const auto cursor = std::find(calls.begin(), calls.end(), "cursor hand");
    const auto lastPlay = std::find(calls.rbegin(), calls.rend(), "play 11");
    ASSERT_NE(cursor, calls.end());
    ASSERT_NE(lastPlay, calls.rend());
    EXPECT_GT(cursor - calls.begin(), calls.rend() - lastPlay - 1);
    EXPECT_THAT(plays(), ElementsAre("play 1", "play 2", "play 3", "play 4", "play 5", "play 6", "play 7",
                                     "play 8", "play 9", "play 10", "play 11"));
    // After the label's own press animation, and before the run's first symbol, the press ended
    // any other run (the pending messages served) and then stopped all sound.
    const HotSpot& label = program.spots.categorySpots[1];
    const std::int32_t cx = label.left + label.width / 2 - 1;
    const std::int32_t cy = label.top + label.height / 2 - 1;
    const std::string square = "rect " + std::to_string(cx) + "," + std::to_string(cy) + "," +
                               std::to_string(cx + 2) + "," + std::to_string(cy + 2);
    const auto labelSquare = std::find(calls.begin(), calls.end(), square);
    const auto pump = std::find(calls.begin(), calls.end(), "pump");
    const auto stop = std::find(calls.begin(), calls.end(), "stop");
    const auto firstPlay = std::find(calls.begin(), calls.end(), "play 1");
    ASSERT_NE(labelSquare, calls.end());
    EXPECT_LT(labelSquare, pump);
    EXPECT_EQ(stop, pump + 1);
    EXPECT_LT(stop, firstPlay);
    EXPECT_EQ(std::count(calls.begin(), firstPlay, "stop"), 1) << "one stop, before the run";
    EXPECT_EQ(std::count(firstPlay, calls.end(), "stop"), 0) << "none between the run's clips";
}

TEST_F(PointerTest, RightPressOpensTheMenuAtThePointerAndNeitherPlaysNorHighlights) {
    fake.pointerX = 400;
    fake.pointerY = 300;
    onChartRightPressed(program);
    EXPECT_THAT(fake.calls, ElementsAre("menu 403,303"));
}

}  // namespace
}  // namespace fonika::test
