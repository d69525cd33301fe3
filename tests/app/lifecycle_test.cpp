// Start-up and the main window's life: the command line, the fixed order of the creation steps,
// the hidden start and the close.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/lifecycle.h"
#include "formats/command_line.h"
#include "app/commands.h"
#include "settings/settings_file.h"
#include "support/fake_platform.h"

namespace fonika::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Args = std::vector<std::string>;

TEST(HiddenStart, OnlyAnExactFirstArgumentHides) {
    EXPECT_TRUE(isHiddenStart({"隐藏"}));
    EXPECT_TRUE(isHiddenStart({"隐藏", "anything"}));
    EXPECT_TRUE(isHiddenStart(splitCommandLine("x.exe \"隐藏\" y")));
    EXPECT_FALSE(isHiddenStart({}));
    EXPECT_FALSE(isHiddenStart({"other", "隐藏"}));
    EXPECT_FALSE(isHiddenStart({"隐藏 "}));
    EXPECT_FALSE(isHiddenStart({" 隐藏"}));
    EXPECT_FALSE(isHiddenStart({"隐"}));
    EXPECT_FALSE(isHiddenStart({"隐藏藏"}));
}

class StartUpTest : public ::testing::Test {
protected:
    // The index of the first call equal to `call`, or -1.
    std::ptrdiff_t at(const std::string& call) const {
        const auto& c = fake.calls;
        const auto it = std::find(c.begin(), c.end(), call);
        return it == c.end() ? -1 : it - c.begin();
    }

    TestProgram t;
    FakePlatform& fake = t.fake;
    Program& program = t.program;
};

TEST_F(StartUpTest, TheCreationStepsRunInTheirFixedOrder) {
    runProgram(program);
    const std::vector<std::string> milestones = {
        "main.load", "main.size 538,488", "main.size 538,493",
        "file.read Fonika.ini", "main.onTop 1", "main.escCloses 1",
        "start.write \"C:\\Program Files\\Fonika\\Fonika.exe\" 隐藏", "card.load",
        "icon.show Fonika(Qira)", "main.visible 1"};
    std::ptrdiff_t previous = -1;
    for (const std::string& m : milestones) {
        const std::ptrdiff_t i = at(m);
        ASSERT_NE(i, -1) << m;
        EXPECT_GT(i, previous) << m << " is out of order";
        previous = i;
    }
    // One reading of the file for all eleven keys, then keep-on-top, Esc-closes and the entry,
    // with nothing in between.
    const std::ptrdiff_t read = at("file.read Fonika.ini");
    EXPECT_EQ(fake.log.count("file.read Fonika.ini"), 1U);
    EXPECT_EQ(at("main.onTop 1"), read + 1);
    EXPECT_EQ(at("main.escCloses 1"), read + 2);
    EXPECT_EQ(at("start.write \"C:\\Program Files\\Fonika\\Fonika.exe\" 隐藏"), read + 3);
    // The client area is exactly the chart panel and the hot spots are in place.
    EXPECT_EQ(fake.main.clientSize(), (Size{530, 459}));
    EXPECT_EQ(program.spots.symbolSpots.size(), 48U);
    EXPECT_EQ(program.spots.categorySpots.size(), 7U);
}

// Moved to a screen of another scale, the panel and the window's frame both change size: the client
// area is fitted to the panel again, as at start-up, and nothing else happens.
TEST_F(StartUpTest, OnAScreenOfAnotherScaleTheWindowIsFittedToThePanelAgain) {
    runProgram(program);
    fake.panel.shown = {795, 688};
    fake.main.frameExtra = {12, 45};
    fake.main.outer = {804, 734};  // the size the system suggests: the old one scaled, not a fit
    fake.calls.clear();
    onMainWindowRescaled(program);
    EXPECT_THAT(fake.calls, ElementsAre("main.size 807,734", "main.size 807,733"));
    EXPECT_EQ(fake.main.clientSize(), (Size{795, 688}));
}

TEST_F(StartUpTest, AMainWindowThatCannotBeMadeEndsTheStartWithAMessageAndAnErrorCode) {
    fake.main.failLoad = true;
    EXPECT_EQ(runProgram(program), noWindowExitCode);
    EXPECT_NE(noWindowExitCode, 0);
    ASSERT_EQ(fake.fatalProblems.size(), 1U);
    EXPECT_EQ(fake.fatalProblems.front(), "Fonika: the main window could not be made, so the program cannot start.");
    // Nothing waits for a window that never came: no loop, no icon, no card, no settings touched.
    EXPECT_THAT(fake.calls, ElementsAre("copies.claim", "main.load", "fatal " + fake.fatalProblems.front()));
}

// A later start while the first copy runs makes no window, no icon, no sound, reads and writes
// nothing: it asks the first copy to come to the front (a hidden start asks nothing) and ends.
TEST_F(StartUpTest, ALaterStartHandsOverToTheFirstCopyAndEnds) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> calls;
    };
    for (const Case& c : {Case{{}, {"copies.claim", "copies.askToShow"}},
                          Case{{"其他"}, {"copies.claim", "copies.askToShow"}},
                          Case{{"隐藏"}, {"copies.claim"}}}) {
        TestProgram later;
        later.fake.anotherCopyRuns = true;
        later.fake.arguments = c.arguments;
        EXPECT_EQ(runProgram(later.program), 0);
        EXPECT_EQ(later.fake.calls, c.calls) << testing::PrintToString(c.arguments);
        EXPECT_FALSE(later.fake.main.created);
    }
}

TEST_F(StartUpTest, TheFirstCopyComesToTheFrontWhenAnotherStartAsksForIt) {
    fake.arguments = {"隐藏"};
    runProgram(program);
    ASSERT_FALSE(fake.main.visible);
    onLaterCopyStarted(program);
    EXPECT_TRUE(fake.main.visible);
    fake.main.minimised = true;
    fake.calls.clear();
    onLaterCopyStarted(program);
    EXPECT_THAT(fake.calls, ElementsAre("main.front"));
    EXPECT_FALSE(fake.main.isMinimised());
}

TEST_F(StartUpTest, TheProgramEndsWithTheMessageLoopsExitCode) {
    fake.loopExitCode = 7;
    EXPECT_EQ(runProgram(program), 7);
    EXPECT_EQ(fake.calls.back(), "loop") << "the loop runs last, after the creation handler";
    EXPECT_THAT(fake.fatalProblems, IsEmpty());
}

TEST_F(StartUpTest, ACardWindowThatAlreadyExistsIsNotLoadedAgain) {
    fake.card.created = true;
    runProgram(program);
    EXPECT_EQ(fake.log.count("card.load"), 0U);
}

TEST_F(StartUpTest, HiddenStartLeavesOnlyTheIconAndAPressOnItShowsTheChart) {
    fake.arguments = {"隐藏"};
    runProgram(program);
    EXPECT_FALSE(fake.main.visible);
    EXPECT_EQ(fake.log.count("main.visible 1"), 0U);
    ASSERT_TRUE(fake.icon);
    EXPECT_EQ(*fake.icon, "Fonika(Qira)");
    onNotifyIconMouse(program, notifyIconLeftButtonDown);
    EXPECT_TRUE(fake.main.visible);
}

TEST_F(StartUpTest, ADifferentFirstArgumentShowsTheWindow) {
    fake.arguments = {"隐藏x", "隐藏"};
    runProgram(program);
    EXPECT_TRUE(fake.main.visible);
}

TEST_F(StartUpTest, CloseSavesThenTheWindowGoingRemovesTheIcon) {
    runProgram(program);
    program.menu.menuHoverSound.checked = false;  // changed while the program ran
    fake.calls.clear();
    requestMainWindowClose(fake, program);
    EXPECT_THAT(fake.calls, ElementsAre("file.replace Fonika.ini", "icon.hide", "main.destroyed"));
    EXPECT_FALSE(fake.icon);
    EXPECT_FALSE(program.shownIconTip);
    // What was saved is the state at the close.
    TestProgram next;
    next.fake.fileStore = fake.fileStore;
    syncSettings(next.program, false);
    EXPECT_FALSE(next.program.menu.menuHoverSound.checked);
    EXPECT_TRUE(next.program.menu.menuHoverPopup.checked);
}

TEST_F(StartUpTest, CloseRequestsAreNeverRefused) {
    runProgram(program);
    EXPECT_TRUE(onMainWindowCloseRequested(program));
    EXPECT_TRUE(onMainWindowCloseRequested(program));
    EXPECT_EQ(fake.log.count("file.replace Fonika.ini"), 2U) << "saved every time, changed or not";
}

TEST_F(StartUpTest, ACloseWhileTheLoopRunsSavesRemovesTheIconAndEndsTheProgramWithZero) {
    fake.post([&] { requestMainWindowClose(fake, program); });
    EXPECT_EQ(runProgram(program), 0);
    const auto loop = at("loop");
    ASSERT_NE(loop, -1);
    EXPECT_GT(at("file.replace Fonika.ini"), loop) << "saved by the close, not at start-up";
    EXPECT_EQ(fake.log.count("file.replace Fonika.ini"), 1U);
    EXPECT_GT(at("icon.hide"), at("file.replace Fonika.ini"));
    EXPECT_FALSE(fake.icon);
}

}  // namespace
}  // namespace fonika::test
