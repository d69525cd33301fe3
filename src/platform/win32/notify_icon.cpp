#include "platform/win32/notify_icon.h"

#include <algorithm>
#include <cstring>

#include <shellapi.h>

#include "app/commands.h"
#include "app/lifecycle.h"
#include "platform/win32/system_library.h"
#include "platform/win32/text.h"
#include "shell/notify_icon.h"

namespace fonika::win32 {

// The one hooked window's icon. Kept here rather than looked up from the window: every message
// of the main window passes the hook, and a window property costs a trip to the window server.
NotifyIcon* NotifyIcon::hooked_ = nullptr;

NotifyIcon::NotifyIcon(const MainWindow& mainWindow, ProgramBinding& binding)
    : mainWindow_(mainWindow), binding_(binding), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {}

void NotifyIcon::showIcon(std::string_view tip) {
    if (hookedWindow_ == nullptr) installHook();
    if (!filled_) {
        record_ = notifyIconRecordFor(toCodePage(widen(tip), CP_ACP));
        filled_ = true;
    }
    send(NIM_ADD);
}

void NotifyIcon::hideIcon() { send(NIM_DELETE); }

void NotifyIcon::installHook() {
    HWND window = mainWindow_.handle();
    if (window == nullptr) return;
    hookedWindow_ = window;
    hooked_ = this;
    previousWindowProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NotifyIcon::hookProc)));
}

void NotifyIcon::removeHook() {
    if (hookedWindow_ != nullptr && previousWindowProc_ != nullptr) {
        SetWindowLongPtrW(hookedWindow_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousWindowProc_));
    }
    previousWindowProc_ = nullptr;
    if (hooked_ == this) hooked_ = nullptr;
}

LRESULT CALLBACK NotifyIcon::hookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hooked_ == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return hooked_->onHookedMessage(hwnd, message, wParam, lParam);
}

LRESULT NotifyIcon::onHookedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken first: at WM_DESTROY the hook removes itself, and the message then still goes to the
    // procedure the window had before.
    const WNDPROC previous = previousWindowProc_;
    const HookMessage meaning = hookMessageOf(message, lParam, taskbarCreated_);
    switch (meaning) {
    case HookMessage::windowGoing:
        removeHook();
        onMainWindowGoing(binding_.program());
        break;
    case HookMessage::iconPressed:
        onNotifyIconPressed(binding_.program());
        break;
    case HookMessage::iconMenuRequested:
        onNotifyIconMenuRequested(binding_.program());
        break;
    case HookMessage::shellRestarted:
        onShellRestarted(binding_.program());
        break;
    case HookMessage::iconOther:
    case HookMessage::other:
        break;
    }
    if (!passesOn(meaning)) return 0;
    if (previous == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

void NotifyIcon::send(DWORD command) {
    static_assert(sizeof(NOTIFYICONDATAA) >= notifyIconRecordSize);
    NOTIFYICONDATAA data;
    std::memset(&data, 0, sizeof data);
    data.cbSize = record_.cbSize;
    HWND window = hookedWindow_ != nullptr ? hookedWindow_ : mainWindow_.handle();
    data.hWnd = window;
    data.uID = record_.uID;
    data.uFlags = record_.uFlags;
    data.uCallbackMessage = record_.uCallbackMessage;
    if (window != nullptr) {
        data.hIcon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    }
    const std::size_t tipBytes = std::min(record_.szTip.size(), sizeof data.szTip - 1);
    std::memcpy(data.szTip, record_.szTip.data(), tipBytes);
    static const auto notify = systemFunction<decltype(&Shell_NotifyIconA)>(L"shell32.dll", "Shell_NotifyIconA");
    if (notify != nullptr) notify(command, &data);
}

}  // namespace fonika::win32
