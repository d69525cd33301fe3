// The notification-area icon and the hook on the main window that serves it.
// Implements: TrayIconPort. "TaskbarCreated" registered by RegisterWindowMessageW when the adapter
// is made, before the main window exists; the icon added and deleted by Shell_NotifyIconA with a
// NOTIFYICONDATAA whose cbSize is 488 (the layout that ends with dwInfoFlags), uID 1, uFlags 7,
// the callback message 123456 (shell_messages.h), the main window's handle, its WM_GETICON small
// icon and the tip in the ANSI code page; the record is filled once and sent unchanged to every
// add and delete. The first showIcon subclasses the main window (SetWindowLongPtrW /
// CallWindowProcW, wide like the window itself) just before the icon is added; the hook turns the
// icon's left press and right release, the "TaskbarCreated" broadcast and WM_DESTROY into the
// core's events. At WM_DESTROY it gives the window its own procedure back, tells the core the
// window is going (which deletes the icon) and then passes the message on.
// Does not: look at the shell's answers (adding an icon that exists already fails: that is fine);
// pass the icon's mouse messages on to the window.
#pragma once

#include <windows.h>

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

private:
    static LRESULT CALLBACK hookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onHookedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void installHook();
    void removeHook();
    void send(DWORD command);

    const MainWindow& mainWindow_;
    ProgramBinding& binding_;
    const std::uint32_t taskbarCreated_;
    NotifyIconRecord record_;
    bool filled_ = false;
    HWND hookedWindow_ = nullptr;
    WNDPROC previousWindowProc_ = nullptr;  // the hooked window's own procedure
    static NotifyIcon* hooked_;  // the icon whose window the hook serves (one per program)
};

}  // namespace fonika::win32
