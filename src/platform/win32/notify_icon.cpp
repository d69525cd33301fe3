#include "platform/win32/notify_icon.h"

#include <algorithm>
#include <cstring>

#include <shellapi.h>

#include "platform/win32/text.h"
#include "platform/win32/the_program.h"
#include "shell/notify_icon.h"

namespace fonika::win32 {

WNDPROC NotifyIcon::previousWindowProc_ = nullptr;

std::uint32_t NotifyIcon::registerTaskbarCreated() { return RegisterWindowMessageW(L"TaskbarCreated"); }

void NotifyIcon::installMessageHook() {
    hookedWindow_ = mainWindow_.handle();
    if (hookedWindow_ == nullptr) return;
    previousWindowProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hookedWindow_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NotifyIcon::hookProc)));
}

void NotifyIcon::removeMessageHook() {
    if (hookedWindow_ != nullptr && previousWindowProc_ != nullptr) {
        SetWindowLongPtrW(hookedWindow_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousWindowProc_));
    }
    previousWindowProc_ = nullptr;
    hookedWindow_ = nullptr;
}

LRESULT CALLBACK NotifyIcon::hookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken before the core runs: on WM_DESTROY the core removes the hook, and the message then
    // still goes to the procedure the window had before.
    const WNDPROC previous = previousWindowProc_;
    if (Program* program = boundProgram()) {
        const HookResult decision = notifyHookProc(*program, message, wParam, lParam);
        if (!decision.passOn) return decision.result;
    }
    if (previous == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

void NotifyIcon::send(DWORD command, const NotifyIconRecord& record) {
    static_assert(sizeof(NOTIFYICONDATAA) >= notifyIconRecordSize);
    NOTIFYICONDATAA data;
    std::memset(&data, 0, sizeof data);
    data.cbSize = record.cbSize;
    HWND window = mainWindow_.handle();
    if (record.hasWindow) data.hWnd = window;
    data.uID = record.uID;
    data.uFlags = record.uFlags;
    data.uCallbackMessage = record.uCallbackMessage;
    if (record.hasIcon && window != nullptr) {
        data.hIcon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    }
    const std::string tip = toCodePage(widen(record.szTip), CP_ACP);
    const std::size_t tipBytes = std::min(tip.size(), sizeof data.szTip - 1);
    std::memcpy(data.szTip, tip.data(), tipBytes);
    Shell_NotifyIconA(command, &data);
}

void NotifyIcon::addNotifyIcon(const NotifyIconRecord& record) { send(NIM_ADD, record); }

void NotifyIcon::deleteNotifyIcon(const NotifyIconRecord& record) { send(NIM_DELETE, record); }

}  // namespace fonika::win32
