// The Windows program's rules for the shell, which need no Windows header: the notification icon's
// record, what each message of the hooked main window means, and the Run value.
#include "platform/win32/shell_messages.h"

#include <gtest/gtest.h>

#include <utility>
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

// The icon's first add at a log-on where the taskbar is not ready: tried again every 2 s for half a
// minute, one timer at a time, until an add goes through or the icon is hidden.
TEST(Win32NotifyIcon, AFailedAddIsRetriedOnOneTimerUntilItSucceedsTheIconIsHiddenOrHalfAMinutePasses) {
    EXPECT_EQ(IconAddRetries::intervalMs * IconAddRetries::attempts, 30000U);

    // How many adds the timer tried, and at which tick it stopped (0: it ran on through `ticks`).
    auto run = [](IconAddRetries& retries, int succeedAt, int hideAt, int ticks) {
        int tried = 0;
        for (int tick = 1; tick <= ticks; ++tick) {
            const bool wanted = tick < hideAt;
            if (!retries.timerFired(wanted, [&] { return ++tried == succeedAt; })) return std::pair{tried, tick};
        }
        return std::pair{tried, 0};
    };
    const struct {
        const char* name;
        int succeedAt;  // the add that goes through (0: none)
        int hideAt;     // the tick at which the icon is no longer wanted (0: never)
        int tried;
        int stoppedAt;  // the tick whose answer stops the timer
    } cases[] = {
        {"the taskbar never comes: 15 tries, the timer stops with the last", 0, 1000, 15, 15},
        {"the taskbar comes at the fourth try", 4, 1000, 4, 4},
        {"the last try succeeds", 15, 1000, 15, 15},
        {"hidden before the sixth tick: no add after that", 0, 6, 5, 6},
    };
    for (const auto& c : cases) {
        IconAddRetries retries;
        ASSERT_TRUE(retries.addFailed()) << c.name << ": the first failure starts the timer";
        EXPECT_FALSE(retries.addFailed()) << c.name << ": a second failure starts no second timer";
        const auto [tried, stoppedAt] = run(retries, c.succeedAt, c.hideAt, 40);
        EXPECT_EQ(tried, c.tried) << c.name;
        EXPECT_EQ(stoppedAt, c.stoppedAt) << c.name;
        EXPECT_FALSE(retries.running()) << c.name;
        EXPECT_TRUE(retries.addFailed()) << c.name << ": a later failure starts a new timer";
    }
}

TEST(Win32NotifyIcon, AnIconHiddenWhileRetryingIsRetriedAgainWhenItIsShownAndFails) {
    IconAddRetries retries;
    ASSERT_TRUE(retries.addFailed());
    EXPECT_TRUE(retries.timerFired(true, [] { return false; }));
    retries.stopped();  // hidden: the timer was killed
    EXPECT_TRUE(retries.addFailed()) << "shown again and failing, the icon gets a timer again";
    EXPECT_FALSE(retries.timerFired(true, [] { return true; }));
}

}  // namespace
}  // namespace fonika::win32
