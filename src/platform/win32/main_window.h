// MainWindow: the fixed-size chart window.
// Implements: MainWindowPort. A fixed frame with a caption, the system menu and a minimize box;
// created hidden and centred with the nominal 536 x 488 (scaled with the primary screen) on the
// primary screen; moved to a screen of another scale (WM_DPICHANGED), the chart panel at that
// scale and the window where the system suggests, fitted to the panel by the core; the program icon
// given as the window's own icons (so WM_GETICON answers with the small one for the notification
// icon), the large one once the window is up; the start-up work that waits for the loop (run
// when the message that the window posts itself when it is made arrives); the title bar kept drawn active while the window is enabled; Esc turned into WM_CLOSE
// while Esc-closes is on; WM_CLOSE and WM_QUERYENDSESSION run the core's close handler;
// WM_DESTROY ends the message loop; a later start's message (laterCopyMessage, other_copies.h)
// goes to the core. isCovered: a visible window of another process above it in the z-order that
// overlaps it (the taskbar and its notification area, which the user has just pressed, and
// windows that Windows 8 and later keep cloaked, do not count); showInFront: SW_RESTORE or
// SW_SHOW, BringWindowToTop and SetForegroundWindow.
// Does not: save settings or decide anything itself; the notification icon's messages reach the
// core through the hook that NotifyIcon installs on this window.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "platform/ports.h"
#include "program/program.h"
#include "platform/win32/chart_panel.h"
#include "ui/window_designs.h"

namespace fonika::win32 {

// The main window's class, by which a later start finds the first copy's window.
inline constexpr wchar_t mainWindowClassName[] = L"FonikaMainWindow";

class MainWindow final : public MainWindowPort {
public:
    MainWindow(HINSTANCE instance, const MainWindowDesign& design, ChartPanel& panel, ProgramBinding& binding);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void load() override;
    bool exists() const override { return hwnd_ != nullptr && IsWindow(hwnd_) != FALSE; }
    bool isVisible() const override;
    void setVisible(bool visible) override;
    bool isMinimised() const override { return isVisible() && IsIconic(hwnd_) != FALSE; }
    bool isCovered() const override;
    void showInFront() override;
    void setAlwaysOnTop(bool onTop) override;
    void setEscCloses(bool escCloses) override { escCloses_ = escCloses; }
    Size outerSize() const override;
    Size clientSize() const override;
    void setOuterSize(Size size) override;

    HWND handle() const { return hwnd_; }
    // Runs `task` once the message loop has begun (the main window on the screen), in the order
    // queued; at once when it has. For start-up work that the first window need not wait for.
    void whenUp(std::function<void()> task);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onCloseRequested();
    void onUp();

    HINSTANCE instance_;
    const MainWindowDesign& design_;
    ChartPanel& panel_;
    ProgramBinding& binding_;
    HWND hwnd_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    bool escCloses_ = true;
    bool up_ = false;
    std::vector<std::function<void()>> waitingForUp_;
};

}  // namespace fonika::win32
