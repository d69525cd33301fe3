#include "platform/win32/notify_icon.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <shellapi.h>

#include "app/commands.h"
#include "app/lifecycle.h"
#include "platform/win32/system_library.h"
#include "platform/win32/text.h"
#include "shell/notify_icon.h"

namespace fonika::win32 {

namespace {

constexpr UINT_PTR retryTimerId = 0x46494B;  // an id of the main window's timers
constexpr UINT retryIntervalMs = 2000;
constexpr int retryCount = 15;

}  // namespace

// The one hooked window's icon. Kept here rather than looked up from the window: every message
// of the main window passes the hook, and a window property costs a trip to the window server.
NotifyIcon* NotifyIcon::hooked_ = nullptr;

NotifyIcon::NotifyIcon(const MainWindow& mainWindow, ProgramBinding& binding)
    : mainWindow_(mainWindow), binding_(binding) {
    registerTaskbarCreated();
}

void NotifyIcon::registerTaskbarCreated() { taskbarCreatedMessage_ = RegisterWindowMessageW(L"TaskbarCreated"); }

void NotifyIcon::showIcon(std::string_view tip) {
    if (hookedWindow_ == nullptr) {
        HWND window = mainWindow_.handle();
        if (window != nullptr) {
            installMessageHook(window, [this](std::int32_t mouseMessage) {
                onNotifyIconMouse(binding_.program(), mouseMessage);
            });
        }
    }
    if (!recordFilled_) {
        notifyIconRecord_ = notifyIconRecordFor(toCodePage(widen(tip), CP_ACP));
        recordFilled_ = true;
    }
    wanted_ = true;
    if (!addNotifyIcon()) retryLater();
}

void NotifyIcon::hideIcon() {
    wanted_ = false;
    if (hookedWindow_ != nullptr) KillTimer(hookedWindow_, retryTimerId);
    deleteNotifyIcon();
}

void NotifyIcon::retryLater() {
    HWND window = hookedWindow_ != nullptr ? hookedWindow_ : mainWindow_.handle();
    if (window == nullptr || retriesLeft_ > 0) return;  // a timer runs already
    retriesLeft_ = retryCount;
    SetTimer(window, retryTimerId, retryIntervalMs, &NotifyIcon::onRetryTimer);
}

void CALLBACK NotifyIcon::onRetryTimer(HWND hwnd, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    NotifyIcon* icon = hooked_;
    if (icon == nullptr || !icon->wanted_ || icon->addNotifyIcon() || --icon->retriesLeft_ <= 0) {
        KillTimer(hwnd, id);
        if (icon != nullptr) icon->retriesLeft_ = 0;
    }
}

void NotifyIcon::installMessageHook(HWND window, NotifyCallback callback) {
    hookedWindow_ = window;
    hooked_ = this;
    previousWindowProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NotifyIcon::notifyHookProc)));
    notifyCallback_ = std::move(callback);
}

void NotifyIcon::removeMessageHook() {
    if (hookedWindow_ != nullptr && previousWindowProc_ != nullptr) {
        SetWindowLongPtrW(hookedWindow_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousWindowProc_));
    }
    previousWindowProc_ = nullptr;
    if (hooked_ == this) hooked_ = nullptr;
}

LRESULT CALLBACK NotifyIcon::notifyHookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hooked_ == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return hooked_->onHookedMessage(hwnd, message, wParam, lParam);
}

LRESULT NotifyIcon::onHookedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken first: at WM_DESTROY the hook removes itself, and the message then still goes to the
    // procedure the window had before.
    const WNDPROC previous = previousWindowProc_;
    const HookMessage meaning = hookMessageOf(message, taskbarCreatedMessage_);
    switch (meaning) {
    case HookMessage::windowGoing:
        removeMessageHook();
        onMainWindowGoing(binding_.program());
        break;
    case HookMessage::iconMessage:
        // lParam holds the mouse message that the shell reports for the icon; wParam, the icon's
        // identifier, is not needed.
        if (notifyCallback_) notifyCallback_(static_cast<std::int32_t>(lParam));
        break;
    case HookMessage::shellRestarted:
        onShellRestarted(binding_.program());
        break;
    case HookMessage::other:
        break;
    }
    if (!passesOn(meaning)) return 0;
    if (previous == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

bool NotifyIcon::addNotifyIcon() { return sendNotifyIconRecord(NIM_ADD) || sendNotifyIconRecord(NIM_MODIFY); }

void NotifyIcon::deleteNotifyIcon() { sendNotifyIconRecord(NIM_DELETE); }

bool NotifyIcon::sendNotifyIconRecord(DWORD command) {
    static_assert(sizeof(NOTIFYICONDATAA) >= notifyIconRecordSize);
    NOTIFYICONDATAA data;
    std::memset(&data, 0, sizeof data);
    data.cbSize = notifyIconRecord_.cbSize;
    HWND window = hookedWindow_ != nullptr ? hookedWindow_ : mainWindow_.handle();
    data.hWnd = window;
    data.uID = notifyIconRecord_.uID;
    data.uFlags = notifyIconRecord_.uFlags;
    data.uCallbackMessage = notifyIconRecord_.uCallbackMessage;
    if (window != nullptr) {
        data.hIcon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    }
    const std::size_t tipBytes = std::min(notifyIconRecord_.szTip.size(), sizeof data.szTip - 1);
    std::memcpy(data.szTip, notifyIconRecord_.szTip.data(), tipBytes);
    static const auto notify = systemFunction<decltype(&Shell_NotifyIconA)>(L"shell32.dll", "Shell_NotifyIconA");
    return notify != nullptr && notify(command, &data) != FALSE;
}

}  // namespace fonika::win32
