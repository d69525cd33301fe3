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
