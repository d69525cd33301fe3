// The notification icon's record and the hook's routing of the main window's messages.
#include "shell/notify_icon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/commands.h"
#include "support/fake_platform.h"

namespace fonika::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NotifyIconTest : public ::testing::Test {
protected:
    static void recordMouse(Program& program, std::int32_t message);

    TestProgram t;
    FakePlatform& fake = t.fake;
    Program& program = t.program;
    static std::vector<std::int32_t> received;
};

std::vector<std::int32_t> NotifyIconTest::received;

void NotifyIconTest::recordMouse(Program&, std::int32_t message) { received.push_back(message); }

TEST_F(NotifyIconTest, InstallHooksTheWindowThenAddsTheFilledRecord) {
    received.clear();
    installNotifyIcon(program, notifyIconTip, recordMouse);
    EXPECT_THAT(fake.calls, ElementsAre("hook.install", "icon.add"));
    ASSERT_TRUE(fake.icon);
    const NotifyIconRecord& r = *fake.icon;
    EXPECT_EQ(r.cbSize, 488U);
    EXPECT_EQ(r.uID, 1U);
    EXPECT_EQ(r.uFlags, 7U);
    EXPECT_EQ(r.uCallbackMessage, 123456U);
    EXPECT_EQ(r.szTip, "Fonika(Qira)");
    EXPECT_TRUE(r.hasWindow);
    EXPECT_TRUE(r.hasIcon);
}

TEST_F(NotifyIconTest, TheIconMessageGoesToTheCallbackAndIsNotPassedOn) {
    received.clear();
    registerTaskbarCreated(program);
    installNotifyIcon(program, notifyIconTip, recordMouse);
    for (std::uint32_t mouse : {wmMouseMove, wmLButtonDown, wmLButtonUp, wmRButtonDown, wmRButtonUp}) {
        const HookResult r = notifyHookProc(program, notifyIconMessage, 1, mouse);
        EXPECT_FALSE(r.passOn);
        EXPECT_EQ(r.result, 0);
    }
    EXPECT_THAT(received, ElementsAre(0x200, 0x201, 0x202, 0x204, 0x205));
}

TEST_F(NotifyIconTest, EachTaskbarBroadcastAddsTheSameIconAgain) {
    registerTaskbarCreated(program);
    installNotifyIcon(program, notifyIconTip, recordMouse);
    const NotifyIconRecord first = *fake.icon;
    EXPECT_TRUE(notifyHookProc(program, FakePlatform::taskbarMessage, 0, 0).passOn);
    EXPECT_TRUE(notifyHookProc(program, FakePlatform::taskbarMessage, 0, 0).passOn);
    EXPECT_EQ(fake.iconAdds, 3);
    EXPECT_EQ(*fake.icon, first);
}

TEST_F(NotifyIconTest, DestructionRemovesTheHookThenTheIconAndPassesOn) {
    registerTaskbarCreated(program);
    installNotifyIcon(program, notifyIconTip, recordMouse);
    fake.calls.clear();
    EXPECT_TRUE(notifyHookProc(program, wmDestroy, 0, 0).passOn);
    EXPECT_THAT(fake.calls, ElementsAre("hook.remove", "icon.delete"));
    EXPECT_FALSE(program.hookInstalled);
    fake.calls.clear();
    notifyHookProc(program, wmDestroy, 0, 0);  // a second destruction message changes nothing
    EXPECT_THAT(fake.calls, IsEmpty());
}

TEST_F(NotifyIconTest, OtherMessagesPassThroughUntouched) {
    registerTaskbarCreated(program);
    installNotifyIcon(program, notifyIconTip, recordMouse);
    fake.calls.clear();
    for (std::uint32_t message : {0x0010U /* close */, 0x000FU /* paint */, 0x0201U, 123455U, 123457U}) {
        EXPECT_TRUE(notifyHookProc(program, message, 0, 0).passOn) << message;
    }
    EXPECT_THAT(fake.calls, IsEmpty());
}

TEST_F(NotifyIconTest, ATipLongerThanTheFieldIsCut) {
    installNotifyIcon(program, std::string(200, 'x'), recordMouse);
    EXPECT_EQ(fake.icon->szTip.size(), 127U);
}

}  // namespace
}  // namespace fonika::test
