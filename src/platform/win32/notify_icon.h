// The notification-area icon and the hook on the main window that serves it.
// Implements: NotifyIconPort. "TaskbarCreated" registered by RegisterWindowMessageW; the icon
// added and deleted by Shell_NotifyIconA with a NOTIFYICONDATAA whose cbSize is the record's
// (488: the layout that ends with dwInfoFlags), the main window's handle, its WM_GETICON small
// icon and the tip in the ANSI code page. The hook subclasses the main window
// (SetWindowLongPtrW/CallWindowProcW, wide like the window itself) and hands every message to
// the core's notifyHookProc first; what the core passes on goes to the window's own procedure.
// Does not: look at the shell's answers (adding an icon that exists already fails: that is fine).
#pragma once

#include <windows.h>

#include "platform/ports.h"
#include "platform/win32/main_window.h"

namespace fonika::win32 {

class NotifyIcon final : public NotifyIconPort {
public:
    explicit NotifyIcon(const MainWindow& mainWindow) : mainWindow_(mainWindow) {}

    std::uint32_t registerTaskbarCreated() override;
    void installMessageHook() override;
    void removeMessageHook() override;
    void addNotifyIcon(const NotifyIconRecord& record) override;
    void deleteNotifyIcon(const NotifyIconRecord& record) override;

private:
    static LRESULT CALLBACK hookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void send(DWORD command, const NotifyIconRecord& record);

    const MainWindow& mainWindow_;
    HWND hookedWindow_ = nullptr;
    // The hooked window's own procedure; read by hookProc, which has no other way to find it.
    static WNDPROC previousWindowProc_;
};

}  // namespace fonika::win32
