#include "platform/win32/chart_panel.h"

#include <algorithm>
#include <utility>

#include <windowsx.h>

#include "app/commands.h"
#include "chart/pointer.h"
#include "platform/win32/key_state.h"
#include "platform/win32/process_facts.h"
#include "platform/win32/window_proc.h"

namespace fonika::win32 {

namespace {

constexpr wchar_t className[] = L"FonikaChartPanel";

COLORREF toColorRef(Colour c) { return RGB(c.red, c.green, c.blue); }

}  // namespace

ChartPanel::ChartPanel(HINSTANCE instance, const MainWindowDesign& design, ProgramBinding& binding)
    : instance_(instance), design_(design), binding_(binding) {
    std::string reason;
    if (!decoder_.start([this, gif = design.chartPicture] { chartPixels_ = pixelBitmapOf(gif); }, reason)) {
        // create() decodes the chart itself.
        debuggerLine("Fonika: no thread could be started to decode the chart (" + reason +
                     "), so it is decoded on the window thread.");
    }
}

ChartPanel::~ChartPanel() {
    decoder_.join();
    if (chartPixels_.bitmap != nullptr) DeleteObject(chartPixels_.bitmap);  // never taken by create()
    if (canvas_ != nullptr) {
        SelectObject(canvas_, canvasPreviousBrush_);
        SelectObject(canvas_, canvasPreviousPen_);
        SelectObject(canvas_, canvasPreviousBitmap_);
        DeleteDC(canvas_);
    }
    if (canvasBitmap_ != nullptr) DeleteObject(canvasBitmap_);
    if (pen_ != nullptr) DeleteObject(pen_);
}

void ChartPanel::create(HWND parent) {
    registerWindowClass(instance_, {.name = className, .procedure = windowProc,
                                    .cursor = nullptr,  // WM_SETCURSOR sets the arrow or the hand
                                    .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                    .style = CS_DBLCLKS});  // the second press of a double-click is no press

    const int width = design_.panelSize.width;
    const int height = design_.panelSize.height;
    if (decoder_.started()) {
        decoder_.join();
        chart_ = Picture(std::exchange(chartPixels_, PixelBitmap{}));
    } else {
        chart_ = Picture(design_.chartPicture);
    }

    void* bits = nullptr;
    canvas_ = CreateCompatibleDC(nullptr);
    canvasBitmap_ = newPixelBitmap(width, height, &bits);
    canvasPreviousBitmap_ = SelectObject(canvas_, canvasBitmap_);
    RECT all{0, 0, width, height};
    FillRect(canvas_, &all, GetSysColorBrush(COLOR_BTNFACE));
    chart_.draw(canvas_, 0, 0);
    pen_ = CreatePen(PS_SOLID, design_.penWidth, toColorRef(design_.initialPen));
    canvasPreviousPen_ = SelectObject(canvas_, pen_);
    canvasPreviousBrush_ = SelectObject(canvas_, GetStockObject(NULL_BRUSH));
    SetROP2(canvas_, R2_COPYPEN);

    CreateWindowExW(0, className, L"画板", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width,
                    height, parent, nullptr, instance_, this);
}

void ChartPanel::present(const RECT& area) {
    if (hwnd_ == nullptr) return;
    HDC dc = GetDC(hwnd_);
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, canvas_, area.left,
           area.top, SRCCOPY);
    ReleaseDC(hwnd_, dc);
    // On the screen now: the press animation sleeps right after each frame without serving
    // messages. GdiFlush empties the thread's batch of GDI calls; the wait of no time, which
    // serves no message, is a moment of idleness, and only then (or after 50 ms of drawing) does
    // Wine hand the window's pixels to the X server.
    GdiFlush();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, 0);
}

void ChartPanel::clear() {
    if (hwnd_ == nullptr) return;
    chart_.draw(canvas_, 0, 0);
    present({0, 0, design_.panelSize.width, design_.panelSize.height});
}

void ChartPanel::drawRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom) {
    if (hwnd_ == nullptr) return;
    const int l = std::min(left, right);
    const int r = std::max(left, right);
    const int t = std::min(top, bottom);
    const int b = std::max(top, bottom);
    Rectangle(canvas_, l, t, r, b);
    // The pen is centred on the outline: half its width (and a pixel for rounding) lies outside.
    const int reach = design_.penWidth / 2 + 1;
    present({l - reach, t - reach, r + reach, b + reach});
}

void ChartPanel::setPenColour(Colour colour) {
    HPEN pen = CreatePen(PS_SOLID, design_.penWidth, toColorRef(colour));
    if (pen == nullptr) return;
    if (canvas_ != nullptr) SelectObject(canvas_, pen);
    if (pen_ != nullptr) DeleteObject(pen_);
    pen_ = pen;
}

HCURSOR ChartPanel::shapeCursor() const {
    return LoadCursorW(nullptr, shape_ == PointerShape::hand ? IDC_HAND : IDC_ARROW);
}

void ChartPanel::setCursor(PointerShape shape) {
    shape_ = shape;
    if (hwnd_ == nullptr) return;
    // The pointer is over the panel (the change comes from one of its pointer events): show the
    // new shape now rather than at the next WM_SETCURSOR.
    POINT pointer{};
    GetCursorPos(&pointer);
    if (WindowFromPoint(pointer) == hwnd_) SetCursor(shapeCursor());
}

void ChartPanel::onPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    const RECT& r = ps.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, canvas_, r.left, r.top, SRCCOPY);
    EndPaint(hwnd_, &ps);
}

LRESULT ChartPanel::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers every pixel from the bitmap
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(shapeCursor());
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
        onChartPointerMoved(binding_.program(), x, y, keyStateNow());
        return 0;
    case WM_LBUTTONDOWN:
        onChartLeftPressed(binding_.program(), x, y, keyStateNow());
        return 0;
    case WM_LBUTTONUP:
        onChartLeftReleased(binding_.program(), x, y, keyStateNow());
        return 0;
    case WM_RBUTTONDOWN:
        onChartRightPressed(binding_.program());
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            SendMessageW(GetParent(hwnd_), WM_KEYDOWN, wParam, lParam);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK ChartPanel::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return routeMessage<ChartPanel, &ChartPanel::hwnd_, &ChartPanel::onMessage>(hwnd, message, wParam, lParam);
}

}  // namespace fonika::win32
