#include "platform/win32/card_window.h"

#include "chart/card.h"
#include "platform/win32/drag.h"
#include "platform/win32/window_proc.h"

namespace fonika::win32 {

namespace {
constexpr wchar_t className[] = L"FonikaCardWindow";
}  // namespace

CardWindow::CardWindow(HINSTANCE instance, const CardWindowDesign& design, MainWindow& owner,
                       ProgramBinding& binding)
    : instance_(instance), design_(design), owner_(owner), binding_(binding) {}

void CardWindow::load() {
    // Nothing shows the card before the message loop runs: it is made then, at no cost to the
    // first window.
    owner_.whenUp([this] { create(); });
}

void CardWindow::create() {
    if (hwnd_ != nullptr || owner_.handle() == nullptr) return;
    registerWindowClass(instance_, {.name = className, .procedure = windowProc,
                                    .cursor = LoadCursorW(nullptr, IDC_SIZEALL),
                                    .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});

    scale_ = scaleOfPrimaryScreen();
    const int width = scale_.toScreen(design_.outerSize.width);
    const int height = scale_.toScreen(design_.outerSize.height);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    CreateWindowExW(WS_EX_CLIENTEDGE, className, L"", WS_POPUP | WS_DLGFRAME, left, top, width, height,
                    owner_.handle(), nullptr, instance_, this);
    if (hwnd_ != nullptr) useScale(scaleOfWindow(hwnd_));
}

void CardWindow::useScale(DisplayScale scale) {
    if (scale == scale_) return;
    scale_ = scale;
    SetWindowPos(hwnd_, nullptr, 0, 0, scale_.toScreen(design_.outerSize.width),
                 scale_.toScreen(design_.outerSize.height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CardWindow::setPicture(PictureBytes gif) {
    if (!exists()) return;
    // Shown next beside the pointer: at the scale of the screen there.
    POINT pointer{};
    GetCursorPos(&pointer);
    useScale(scaleAtPoint(pointer));
    const bool same = gif.natural.data() == shownBytes_.natural.data() && gif.natural.size() == shownBytes_.natural.size();
    if (!same || !(pictureScale_ == scale_) || picture_.empty()) {
        picture_ = Picture(gif, scale_);
        shownBytes_ = gif;
        pictureScale_ = scale_;
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
}

Size CardWindow::outerSize() const {
    RECT r{};
    if (exists()) GetWindowRect(hwnd_, &r);
    return {r.right - r.left, r.bottom - r.top};
}

void CardWindow::move(std::int32_t left, std::int32_t top) {
    if (!exists()) return;
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CardWindow::show() {
    if (!exists()) return;
    ShowWindow(hwnd_, SW_SHOW);
    // Also when it was shown already but another window took the focus.
    SetForegroundWindow(hwnd_);
}

void CardWindow::hide() {
    if (exists()) ShowWindow(hwnd_, SW_HIDE);
}

void CardWindow::dragWithPointer() { dragWindowWithPointer(hwnd_); }

void CardWindow::onPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    picture_.draw(dc, 0, 0);
    EndPaint(hwnd_, &ps);
}

LRESULT CardWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_CLOSE:
        if (onCardCloseRequested(binding_.program())) DestroyWindow(hwnd_);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            SendMessageW(hwnd_, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) onCardLostFocus(binding_.program());
        break;
    case WM_LBUTTONDOWN:
        onCardLeftPress(binding_.program());
        return 0;
    case WM_RBUTTONDOWN:
        onCardRightPress(binding_.program());
        return 0;
    case WM_DPICHANGED:
        useScale(scaleOfMessage(wParam));
        if (!shownBytes_.natural.empty()) {
            picture_ = Picture(shownBytes_, scale_);
            pictureScale_ = scale_;
        }
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK CardWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return routeMessage<CardWindow, &CardWindow::hwnd_, &CardWindow::onMessage>(hwnd, message, wParam, lParam);
}

}  // namespace fonika::win32
