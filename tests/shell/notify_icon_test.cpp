// The notification icon: shown with its tip from the main window's creation, shown again whenever
// the shell restarts, gone with the main window.
#include "shell/notify_icon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/lifecycle.h"
#include "support/fake_platform.h"

namespace fonika::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NotifyIconTest : public ::testing::Test {
protected:
    TestProgram t;
    FakePlatform& fake = t.fake;
    Program& program = t.program;
};

TEST_F(NotifyIconTest, InstallShowsTheIconWithTheProgramsTip) {
    installNotifyIcon(program, notifyIconTip);
    EXPECT_THAT(fake.calls, ElementsAre("icon.show Fonika(Qira)"));
    EXPECT_EQ(fake.icon, "Fonika(Qira)");
}

TEST_F(NotifyIconTest, EachShellRestartShowsTheSameIconAgain) {
    installNotifyIcon(program, notifyIconTip);
    onShellRestarted(program);
    onShellRestarted(program);
    EXPECT_EQ(fake.iconShows, 3);
    EXPECT_THAT(fake.calls, ElementsAre("icon.show Fonika(Qira)", "icon.show Fonika(Qira)",
                                        "icon.show Fonika(Qira)"));
}

TEST_F(NotifyIconTest, AShellRestartBeforeTheIconOrAfterTheWindowWentShowsNothing) {
    onShellRestarted(program);  // the program started before the shell had its tray
    EXPECT_THAT(fake.calls, IsEmpty());
    installNotifyIcon(program, notifyIconTip);
    onMainWindowGoing(program);
    fake.calls.clear();
    onShellRestarted(program);
    EXPECT_THAT(fake.calls, IsEmpty()) << "no stale icon comes back";
    EXPECT_FALSE(fake.icon);
}

TEST_F(NotifyIconTest, WithNoNotificationAreaAHiddenWindowIsShownAndTheReasonSaid) {
    struct Case {
        const char* what;
        bool icon;
        bool windowVisible;
        bool windowGone;
        bool shown;
    };
    for (const Case& c : {Case{"started hidden", true, false, false, true},
                          Case{"already shown", true, true, false, false},
                          Case{"the icon is gone with its window", false, false, true, false},
                          Case{"before the icon", false, false, false, false}}) {
        SCOPED_TRACE(c.what);
        TestProgram t2;
        t2.fake.main.load();
        if (c.icon) installNotifyIcon(t2.program, notifyIconTip);
        if (c.windowVisible) t2.fake.main.setVisible(true);
        if (c.windowGone) {
            installNotifyIcon(t2.program, notifyIconTip);
            requestMainWindowClose(t2.fake, t2.program);
        }
        t2.fake.calls.clear();
        onNoNotificationArea(t2.program);
        if (c.shown) {
            EXPECT_THAT(t2.fake.calls, ElementsAre("main.visible 1", ::testing::StartsWith("problem ")));
            ASSERT_EQ(t2.fake.problems.size(), 1U);
            EXPECT_NE(t2.fake.problems[0].find("no notification area"), std::string::npos) << t2.fake.problems[0];
            EXPECT_NE(t2.fake.problems[0].find("隐藏"), std::string::npos);
        } else {
            EXPECT_THAT(t2.fake.calls, IsEmpty());
        }
    }
}

TEST_F(NotifyIconTest, TheWindowGoingRemovesTheIconOnce) {
    installNotifyIcon(program, notifyIconTip);
    fake.calls.clear();
    onMainWindowGoing(program);
    EXPECT_THAT(fake.calls, ElementsAre("icon.hide"));
    EXPECT_FALSE(fake.icon);
    fake.calls.clear();
    onMainWindowGoing(program);  // a second report of the same destruction changes nothing
    EXPECT_THAT(fake.calls, IsEmpty());
}

TEST_F(NotifyIconTest, ATipLongerThanATrayTakesIsCut) {
    installNotifyIcon(program, std::string(200, 'x'));
    ASSERT_TRUE(fake.icon);
    EXPECT_EQ(fake.icon->size(), 127U);
    onShellRestarted(program);
    EXPECT_EQ(fake.icon->size(), 127U) << "shown again with the same, cut tip";
}

}  // namespace
}  // namespace fonika::test
