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
// Does not: look at the shell's answers (adding an icon that exists already fails: that is fine);
// pass the icon's own messages on to the window.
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
    void hideIcon() override { deleteNotifyIcon(); }
    // The icon opens the program's own menu, built afresh with the marks as they stand.
    void menuMarksChanged() override {}

private:
    // Takes one mouse message of the icon, as the shell reports it.
    using NotifyCallback = std::function<void(std::int32_t)>;

    void registerTaskbarCreated();
    void installMessageHook(HWND window, NotifyCallback callback);
    void removeMessageHook();
    void addNotifyIcon();     // NIM_ADD with notifyIconRecord
    void deleteNotifyIcon();  // NIM_DELETE with notifyIconRecord
    void sendNotifyIconRecord(DWORD command);
    static LRESULT CALLBACK notifyHookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onHookedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    const MainWindow& mainWindow_;
    ProgramBinding& binding_;
    std::uint32_t taskbarCreatedMessage_ = 0;
    NotifyIconRecord notifyIconRecord_;
    bool recordFilled_ = false;
    HWND hookedWindow_ = nullptr;
    WNDPROC previousWindowProc_ = nullptr;  // the hooked window's own procedure
    NotifyCallback notifyCallback_;
    static NotifyIcon* hooked_;  // the icon whose window the hook serves (one per program)
};

}  // namespace fonika::win32
