// One window procedure shape for all of the program's window classes.
// Implements: routing every message of a window to the C++ object that created it. The object is
// passed as CreateWindowExW's creation parameter, kept in GWLP_USERDATA from WM_NCCREATE on, and
// forgotten (its handle cleared) at WM_NCDESTROY.
// Does not: subclass windows of other classes (the notification hook does that itself).
#pragma once

#include <windows.h>

namespace fonika::win32 {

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
