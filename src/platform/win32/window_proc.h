// One window procedure shape, and one registration, for all of the program's window classes.
// Implements: routing every message of a window to the C++ object that created it. The object is
// passed as CreateWindowExW's creation parameter, kept in GWLP_USERDATA from WM_NCCREATE on, and
// forgotten (its handle cleared) at WM_NCDESTROY. Registering a class from the few fields in which
// the program's classes differ.
// Does not: subclass windows of other classes (the notification hook does that itself).
#pragma once

#include <windows.h>

namespace fonika::win32 {

// What tells the program's window classes apart; every other field of the class stays zero.
struct WindowClass {
    const wchar_t* name;
    WNDPROC procedure;
    HCURSOR cursor;  // nullptr: the window sets its cursor itself (WM_SETCURSOR)
    HBRUSH background;
    UINT style = 0;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
};

inline void registerWindowClass(HINSTANCE instance, const WindowClass& windowClass) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = windowClass.style;
    wc.lpfnWndProc = windowClass.procedure;
    wc.hInstance = instance;
    wc.hIcon = windowClass.icon;
    wc.hIconSm = windowClass.smallIcon;
    wc.hCursor = windowClass.cursor;
    wc.hbrBackground = windowClass.background;
    wc.lpszClassName = windowClass.name;
    RegisterClassExW(&wc);
}

// Used from a class's own static window procedure, which may name its private members:
//   return routeMessage<CardWindow, &CardWindow::hwnd_, &CardWindow::onMessage>(hwnd, m, w, l);
template <class Window, HWND Window::*handle, LRESULT (Window::*handler)(UINT, WPARAM, LPARAM)>
LRESULT routeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->*handle = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->*handle = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return (self->*handler)(message, wParam, lParam);
}

}  // namespace fonika::win32
