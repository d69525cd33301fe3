// The notification-area icon and the hook on the main window that serves it.
// Implements: TrayIconPort.
//   registerTaskbarCreated: "TaskbarCreated" registered by RegisterWindowMessageW when the adapter
//     is made, before the main window exists, into taskbarCreatedMessage.
//   The first showIcon: installMessageHook on the main window with the core's onNotifyIconMouse
//     as notifyCallback, then notifyIconRecord filled once (the NOTIFYICONDATAA layout whose
//     cbSize is 488, the one that ends with dwInfoFlags; uID 1, uFlags 7, the callback message
//     123456 (shell_messages.h), the main window's handle, its WM_GETICON small icon and the tip in
//     the ANSI code page), then addNotifyIcon. Every showIcon sends NIM_ADD (addNotifyIcon) and
//     hideIcon NIM_DELETE (deleteNotifyIcon), with the same record, through Shell_NotifyIconA.
//   installMessageHook: the main window's procedure replaced by notifyHookProc
//     (SetWindowLongPtrW / CallWindowProcW, wide like the window itself), the previous one kept in
//     previousWindowProc.
//   notifyHookProc: WM_DESTROY gives the window its own procedure back, tells the core the window
//     is going (which deletes the icon) and then passes the message on; the icon's message calls
//     notifyCallback with the mouse message (lParam) and is answered 0; "TaskbarCreated" tells the
//     core the shell restarted (which adds the icon again) and is passed on; every other message
//     is passed on untouched.
//   A failed add (the shell not ready at log-on: Shell_NotifyIcon times out) is retried on a
//     timer of the main window every 2 s for half a minute, stopping once the icon is there; an
//     add that fails because the icon is there already (after "TaskbarCreated") is a
//     NIM_MODIFY.
// Does not: pass the icon's own messages on to the window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "platform/ports.h"
#include "program/program.h"
#include "platform/win32/main_window.h"
#include "platform/win32/shell_messages.h"

namespace fonika::win32 {

class NotifyIcon final : public TrayIconPort {
public:
    NotifyIcon(const MainWindow& mainWindow, ProgramBinding& binding);

    void showIcon(std::string_view tip) override;
    void hideIcon() override;
    // The icon opens the program's own menu, built afresh with the marks as they stand.
    void menuMarksChanged() override {}

private:
    // Takes one mouse message of the icon, as the shell reports it.
    using NotifyCallback = std::function<void(std::int32_t)>;

    void registerTaskbarCreated();
    void installMessageHook(HWND window, NotifyCallback callback);
    void removeMessageHook();
    bool addNotifyIcon();     // NIM_ADD with notifyIconRecord (NIM_MODIFY when it is there already)
    void deleteNotifyIcon();  // NIM_DELETE with notifyIconRecord
    bool sendNotifyIconRecord(DWORD command);
    // A first add that failed (a log-on where the taskbar is not ready) is tried again every
    // retryIntervalMs, at most retryCount times, until it succeeds or the icon is hidden.
    void retryLater();
    static void CALLBACK onRetryTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
    static LRESULT CALLBACK notifyHookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onHookedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    const MainWindow& mainWindow_;
    ProgramBinding& binding_;
    std::uint32_t taskbarCreatedMessage_ = 0;
    NotifyIconRecord notifyIconRecord_;
    bool recordFilled_ = false;
    bool wanted_ = false;  // between showIcon and hideIcon
    int retriesLeft_ = 0;
    HWND hookedWindow_ = nullptr;
    WNDPROC previousWindowProc_ = nullptr;  // the hooked window's own procedure
    NotifyCallback notifyCallback_;
    static NotifyIcon* hooked_;  // the icon whose window the hook serves (one per program)
};

}  // namespace fonika::win32
