// The Windows program's rules for the shell, which need no Windows header: the notification icon's
// record, what each message of the hooked main window means, and the Run value.
#include "platform/win32/shell_messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace fonika::win32 {
namespace {

TEST(Win32NotifyIcon, TheRecordIsThe488ByteLayoutWithTheFixedCallbackMessage) {
    const NotifyIconRecord r = notifyIconRecordFor("Fonika(Qira)");
    EXPECT_EQ(r.cbSize, 488U);
    EXPECT_EQ(r.uID, 1U);
    EXPECT_EQ(r.uFlags, 7U);  // NIF_MESSAGE | NIF_ICON | NIF_TIP
    EXPECT_EQ(r.uCallbackMessage, 123456U);
    EXPECT_EQ(r.szTip, "Fonika(Qira)");
    EXPECT_EQ(notifyIconRecordFor("Fonika(Qira)"), r) << "every add and delete sends the same record";
}

TEST(Win32NotifyIcon, ATipLongerThanTheFieldIsCut) {
    EXPECT_EQ(notifyIconRecordFor(std::string(200, 'x')).szTip.size(), 127U);
    EXPECT_EQ(notifyIconRecordFor(std::string(127, 'x')).szTip.size(), 127U);
}

TEST(Win32NotifyIcon, TheHookTellsTheIconsMessagesTheBroadcastAndTheDestructionApart) {
    constexpr std::uint32_t taskbar = 0xC0DE;
    struct Case {
        std::uint32_t message;
        HookMessage meaning;
        bool passedOn;
    };
    // Which of the icon's mouse messages the program acts on is the core's onNotifyIconMouse.
    const std::vector<Case> cases = {
        {0x0002, HookMessage::windowGoing, true},  // WM_DESTROY: the toolkit still tears down
        {123456, HookMessage::iconMessage, false},
        {taskbar, HookMessage::shellRestarted, true},
        {0x0010, HookMessage::other, true},  // the close request behaves as without the hook
        {0x000F, HookMessage::other, true},
        {0x0201, HookMessage::other, true},  // a press on the window itself, not on the icon
        {123455, HookMessage::other, true},
        {123457, HookMessage::other, true},
    };
    for (const Case& c : cases) {
        const HookMessage meaning = hookMessageOf(c.message, taskbar);
        EXPECT_EQ(meaning, c.meaning) << c.message;
        EXPECT_EQ(passesOn(meaning), c.passedOn) << c.message;
    }
    // "TaskbarCreated" could not be registered: no message is taken for it.
    EXPECT_EQ(hookMessageOf(0, 0), HookMessage::other);
}

TEST(Win32RunValue, TheDataQuotesThePathAndPutsTheArgumentAfterOneSpace) {
    const RunValue v = runValueFor({"Tavimo(Qira)", "C:\\Program Files (x86)\\英语 音标\\Fonika 1.2.exe", "隐藏"});
    EXPECT_EQ(v.key, "Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    EXPECT_EQ(v.name, "Tavimo(Qira)");
    EXPECT_EQ(v.data, "\"C:\\Program Files (x86)\\英语 音标\\Fonika 1.2.exe\" 隐藏");
}

}  // namespace
}  // namespace fonika::win32
