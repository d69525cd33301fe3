// The category read-aloud: order, timing in nominal steps, the three ways a run ends, and runs
// nested inside each other through the message processing of the wait.
#include <algorithm>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/lifecycle.h"
#include "chart/catalogue.h"
#include "chart/read_aloud.h"
#include "support/chart_fixture.h"

namespace fonika::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ReadAloudTest : public ChartFixture {
protected:
    // The wait after each symbol's clip.
    static constexpr int pumpsPerSymbol = 100;

    std::vector<std::string> playsAndStops() const {
        std::vector<std::string> out;
        for (const std::string& c : fake.calls) {
            if (c.rfind("play", 0) == 0 || c == "stop") out.push_back(c);
        }
        return out;
    }
};

TEST_F(ReadAloudTest, ShortVowelsArePlayedInOrderOnePerSecondEachAfterItsAnimation) {
    readCategory(program, categoryLists(6));  // 短元音
    EXPECT_THAT(plays(), ElementsAre("play 34", "play 35", "play 36", "play 37", "play 38", "play 39",
                                     "play 40"));
    EXPECT_EQ(fake.log.count("stop"), 0U) << "no stop before each clip: a long clip overlaps the next";
    EXPECT_EQ(fake.log.count("pump"), 7U * pumpsPerSymbol);
    EXPECT_EQ(fake.log.count("card.show"), 0U) << "the read-aloud never shows a card";

    // Each symbol: yellow animation, red frame, clip, then 100 x (pump, sleep 10).
    const auto& c = fake.calls;
    const auto first = std::find(c.begin(), c.end(), "play 34") - c.begin();
    ASSERT_GE(first, 3);
    EXPECT_THAT(std::vector<std::string>(c.begin() + first - 3, c.begin() + first + 3),
                ElementsAre("pen #FF0000", "clear", "rect 157,369,194,406", "play 34", "pump", "sleep 10"));
    EXPECT_EQ(c.front(), "pen #FFFF00");
    // Between two clips: first the whole wait, then the next symbol's press animation, then its
    // red frame, and only then its clip.
    const auto second = std::find(c.begin(), c.end(), "play 35") - c.begin();
    const std::vector<std::string> between(c.begin() + first + 1, c.begin() + second);
    const auto lastPump = std::find(between.rbegin(), between.rend(), "pump").base() - between.begin() - 1;
    const auto yellow = std::find(between.begin(), between.end(), "pen #FFFF00") - between.begin();
    const auto red = std::find(between.begin(), between.end(), "pen #FF0000") - between.begin();
    EXPECT_EQ(std::count(between.begin(), between.end(), "pump"), pumpsPerSymbol);
    EXPECT_LT(lastPump, yellow) << "the animation starts only after the wait";
    EXPECT_LT(yellow, red);
    EXPECT_THAT(std::vector<std::string>(between.begin() + red, between.end()),
                ElementsAre("pen #FF0000", "clear", "rect 195,369,232,406"));

    // The last symbol keeps its red frame; the run ends with the flag set.
    ASSERT_TRUE(fake.panel.frame);
    EXPECT_EQ(fake.panel.frame->left, 385);
    EXPECT_EQ(fake.panel.frame->colour, frameColour);
    EXPECT_TRUE(program.readAloudStop);
}

TEST_F(ReadAloudTest, UmbrellaCategoriesReadAllConsonantsAndAllVowels) {
    readCategory(program, categoryLists(1));
    EXPECT_EQ(plays().size(), 28U);
    fake.calls.clear();
    readCategory(program, categoryLists(4));
    EXPECT_EQ(plays().size(), 20U);
    EXPECT_EQ(plays().front(), "play 29");
    EXPECT_EQ(plays().back(), "play 48");
}

TEST_F(ReadAloudTest, PumpDelayCountsNominalTenMillisecondSteps) {
    struct Case {
        std::int64_t ms;
        std::size_t steps;
    };
    for (const Case& c : std::vector<Case>{{1000, 100}, {0, 0}, {-5, 0}, {5, 1}, {10, 1}, {11, 2}}) {
        fake.calls.clear();
        pumpDelay(program, c.ms);
        EXPECT_EQ(fake.log.count("pump"), c.steps) << c.ms;
        EXPECT_EQ(fake.log.count("sleep 10"), c.steps) << c.ms;
        if (c.steps > 0) {
            EXPECT_EQ(fake.calls.front(), "pump");
        }
    }
}

TEST_F(ReadAloudTest, AHoverThatPlaysASymbolEndsTheRunAfterItsCurrentWait) {
    // Halfway through the first symbol's wait the pointer moves onto symbol 12.
    fake.postAtPump(50, [&] { hoverSymbol(12); });
    pressCategory(6);
    EXPECT_THAT(playsAndStops(), ElementsAre("stop", "play 34", "stop", "play 12"));
    // The press's own pump, the whole first wait, the hover's pump; then the run ended.
    EXPECT_EQ(fake.log.count("pump"), 1U + 100U + 1U);
    EXPECT_TRUE(program.readAloudStop);
}

TEST_F(ReadAloudTest, HoverWithoutSoundDoesNotStopTheRun) {
    program.menu.menuHoverSound.checked = false;
    fake.postAtPump(30, [&] { hoverSymbol(12); });
    fake.postAtPump(40, [&] {
        // The hovered cell shows the red frame until the run highlights its next symbol.
        ASSERT_TRUE(fake.panel.frame);
        EXPECT_EQ(fake.panel.frame->top, 195);
    });
    fake.postAtPump(60, [&] { hoverCategory(1); });  // hovering labels never stops a run
    fake.postAtPump(70, [&] { hoverEmpty(); });      // nor does leaving the chart
    pressCategory(7);
    EXPECT_EQ(plays().size(), 8U);
}

TEST_F(ReadAloudTest, CtrlHeldWhileTheCtrlRuleMutesTheHoverSoundDoesNotStopTheRun) {
    fake.postAtPump(30, [&] { hoverSymbol(12, keyCtrl); });
    pressCategory(5);
    EXPECT_EQ(plays().size(), 5U);
}

TEST_F(ReadAloudTest, APressOnAnotherCategoryRunsNestedAndTheFirstIsNotResumed) {
    // During the first wait of 双元音, a press on 长元音.
    fake.postAtPump(20, [&] { pressCategory(5); });
    pressCategory(7);
    EXPECT_THAT(plays(), ElementsAre("play 41", "play 29", "play 30", "play 31", "play 32", "play 33"));
    // The nested run cleared the flag at its start and set it at its end; the outer run finished
    // its wait (80 more steps) and ended on the flag.
    EXPECT_EQ(fake.log.count("pump"), 1U + 100U + 1U + 5U * 100U);
    EXPECT_TRUE(program.readAloudStop);
}

TEST_F(ReadAloudTest, ReleasingDuringTheFirstWaitFramesTheLabelUntilTheNextSymbol) {
    fake.postAtPump(5, [&] {
        const auto [x, y] = category(6);
        onChartLeftReleased(program, x, y, 0);
    });
    fake.postAtPump(6, [&] {
        ASSERT_TRUE(fake.panel.frame);
        EXPECT_EQ(fake.panel.frame->left, 56);  // the label's frame
        EXPECT_EQ(fake.panel.frame->colour, frameColour);
    });
    pressCategory(6);
    EXPECT_EQ(plays().size(), 7U);
    EXPECT_EQ(fake.panel.frame->left, 385);  // replaced by the symbols' frames
}

TEST_F(ReadAloudTest, ClosingTheWindowDuringTheWaitSavesAndEndsTheRunAtItsNextCheck) {
    fake.postAtPump(10, [&] { requestMainWindowClose(fake, program); });
    pressCategory(1);
    EXPECT_THAT(plays(), ElementsAre("play 1"));
    EXPECT_EQ(fake.log.count("file.replace Fonika.ini"), 1U);
    EXPECT_FALSE(fake.main.created);
    EXPECT_TRUE(program.readAloudStop);
    // The quit request stays queued: the rest of the wait processed nothing more.
    EXPECT_TRUE(fake.quitPosted);
}

// Calls of the log after its first `marker`.
std::vector<std::string> callsAfter(const std::vector<std::string>& calls, const std::string& marker) {
    const auto at = std::find(calls.begin(), calls.end(), marker);
    return at == calls.end() ? std::vector<std::string>{} : std::vector<std::string>(at + 1, calls.end());
}

std::size_t countStartingWith(const std::vector<std::string>& calls, const std::string& prefix) {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

TEST_F(ReadAloudTest, AClosedWindowEndsEveryRunStillOnTheStackAtOnce) {
    // Twenty runs nested in each other (each press comes during the wait of the run before). The
    // close comes during the innermost run's wait; after it the window system still delivers a
    // label press and a symbol press that were queued before the close.
    std::function<void(int)> press = [&](int deeper) {
        if (deeper > 0) {
            fake.postAtPump(5, [&press, deeper] { press(deeper - 1); });
        } else {
            fake.postAtPump(10, [&] {
                requestMainWindowClose(fake, program);
                pressCategory(3);
                pressSymbol(5);
            });
        }
        pressCategory(1 + deeper % 7);
    };
    press(20);
    ASSERT_EQ(fake.log.count("main.destroyed"), 1U);
    // Nothing after the close waits, animates or plays: every run returns at once.
    const std::vector<std::string> after = callsAfter(fake.calls, "main.destroyed");
    EXPECT_EQ(countStartingWith(after, "sleep"), 0U) << "sleeps after the close";
    EXPECT_EQ(countStartingWith(after, "play"), 0U) << "clips started after the close";
    EXPECT_EQ(plays().size(), 21U) << "each run read its first symbol before the close";
    EXPECT_EQ(fake.log.count("file.replace Fonika.ini"), 1U) << "the close saved the settings";
    EXPECT_TRUE(program.readAloudStop);
}

TEST_F(ReadAloudTest, LabelPressesThatCameInWithAPressReplaceItsRunAndDelayNothingBehindThem) {
    // A burst of 2000 presses on the labels queued behind the first one (the window system
    // delivers them while it handles what came in before its run), with or without a close
    // request queued behind them.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "a close behind the burst" : "the burst alone");
        TestProgram t2;
        FakePlatform& f = t2.fake;
        Program& p = t2.program;
        buildHotSpots(p.spots);
        f.main.load();
        f.card.load();
        f.calls.clear();
        const auto pressLabel = [&](std::int32_t k) {
            const HotSpot& s = p.spots.categorySpots[static_cast<std::size_t>(k - 1)];
            onChartLeftPressed(p, s.left + s.width / 2, s.top + s.height / 2, 0);
        };
        for (int n = 1; n <= 2000; ++n) f.post([&pressLabel, n] { pressLabel(1 + n % 7); });
        if (closed) f.post([&] { requestMainWindowClose(f, p); });
        pressLabel(2);
        // One press animation in all: only the first press animated, the others only took its
        // place. The last press (1 + 2000 % 7 = 6, 短元音) is the one read, once.
        if (closed) {
            EXPECT_EQ(countStartingWith(f.calls, "sleep"), 6U) << "the first press's animation and nothing more";
            EXPECT_THAT(f.log.startingWith("play"), IsEmpty());
            EXPECT_EQ(f.log.count("file.replace Fonika.ini"), 1U);
        } else {
            EXPECT_THAT(f.log.startingWith("play"),
                        ElementsAre("play 34", "play 35", "play 36", "play 37", "play 38", "play 39", "play 40"));
        }
        EXPECT_EQ(p.pendingCategory, 0);
        EXPECT_TRUE(p.readAloudStop);
    }
}

TEST_F(ReadAloudTest, ALabelPressDuringAWaitStillRunsNestedAfterItsOwnAnimation) {
    // Only presses that come in with a press are folded into it: one during a run's wait is a
    // new press with its own animation and its own nested run.
    fake.postAtPump(30, [&] { pressCategory(6); });
    pressCategory(5);
    EXPECT_EQ(plays().front(), "play 29");
    EXPECT_EQ(plays()[1], "play 34");
    EXPECT_EQ(fake.log.count("pen #FFFF00"), 2U + 1U + 7U) << "both labels', 29's and the seven short vowels'";
}

TEST_F(ReadAloudTest, AModalMenuOpenedDuringTheWaitPausesTheRunInsideItsStep) {
    fake.postAtPump(10, [&] { onChartRightPressed(program); });
    fake.menuChoice = [&](const std::vector<MenuEntry>&) -> std::optional<std::int32_t> {
        // While the menu is open the run does not move on.
        EXPECT_EQ(plays().size(), 1U);
        return std::nullopt;
    };
    pressCategory(5);
    EXPECT_EQ(plays().size(), 5U);
    EXPECT_EQ(fake.log.count("menu 103,103"), 1U);
}

TEST_F(ReadAloudTest, AnEmptyOrForeignListReadsNothingButStillEndsWithTheFlagSet) {
    program.readAloudStop = false;
    readCategory(program, "");
    EXPECT_TRUE(program.readAloudStop);
    readCategory(program, "0 49 -3 1e9");
    EXPECT_THAT(plays(), IsEmpty());
    EXPECT_TRUE(program.readAloudStop);
}

}  // namespace
}  // namespace fonika::test
