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
    : instance_(instance), design_(design), binding_(binding), penColour_(design.initialPen) {
    // The main window will be centred on the primary screen: its picture is the one to decode.
    decodingFor_ = scaleOfPrimaryScreen();
    std::string reason;
    if (!decoder_.start([this, gif = design.chartPicture, scale = decodingFor_] { chartPixels_ = pixelBitmapOf(gif, scale); },
                        reason)) {
        // create() decodes the chart itself.
        debuggerLine("Fonika: no thread could be started to decode the chart (" + reason +
                     "), so it is decoded on the window thread.");
    }
}

ChartPanel::~ChartPanel() {
    decoder_.join();
    if (chartPixels_.bitmap != nullptr) DeleteObject(chartPixels_.bitmap);  // never taken by create()
    releaseCanvas();
    if (pen_ != nullptr) DeleteObject(pen_);
}

void ChartPanel::create(HWND parent) {
    registerWindowClass(instance_, {.name = className, .procedure = windowProc,
                                    .cursor = nullptr,  // WM_SETCURSOR sets the arrow or the hand
                                    .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                    .style = CS_DBLCLKS});  // the second press of a double-click is no press

    scale_ = scaleOfWindow(parent);
    if (decoder_.started()) {
        decoder_.join();
        const PixelBitmap pixels = std::exchange(chartPixels_, PixelBitmap{});
        if (decodingFor_ == scale_) {
            chart_ = Picture(pixels);
        } else if (pixels.bitmap != nullptr) {
            DeleteObject(pixels.bitmap);  // the window came up on a screen of another scale
        }
    }
    if (chart_.empty()) chart_ = Picture(design_.chartPicture, scale_);
    makeCanvas();

    const Size shown = size();
    CreateWindowExW(0, className, L"画板", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, shown.width,
                    shown.height, parent, nullptr, instance_, this);
}

void ChartPanel::makeCanvas() {
    const Size shown = size();
    void* bits = nullptr;
    canvas_ = CreateCompatibleDC(nullptr);
    canvasBitmap_ = newPixelBitmap(shown.width, shown.height, &bits);
    canvasPreviousBitmap_ = SelectObject(canvas_, canvasBitmap_);
    RECT all{0, 0, shown.width, shown.height};
    FillRect(canvas_, &all, GetSysColorBrush(COLOR_BTNFACE));
    chart_.draw(canvas_, 0, 0);
    if (pen_ != nullptr) DeleteObject(pen_);
    pen_ = CreatePen(PS_SOLID, penWidth(), toColorRef(penColour_));
    canvasPreviousPen_ = SelectObject(canvas_, pen_);
    canvasPreviousBrush_ = SelectObject(canvas_, GetStockObject(NULL_BRUSH));
    SetROP2(canvas_, R2_COPYPEN);
}

void ChartPanel::releaseCanvas() {
    if (canvas_ != nullptr) {
        SelectObject(canvas_, canvasPreviousBrush_);
        SelectObject(canvas_, canvasPreviousPen_);
        SelectObject(canvas_, canvasPreviousBitmap_);
        DeleteDC(canvas_);
        canvas_ = nullptr;
    }
    if (canvasBitmap_ != nullptr) {
        DeleteObject(canvasBitmap_);
        canvasBitmap_ = nullptr;
    }
}

void ChartPanel::setScale(DisplayScale scale) {
    if (hwnd_ == nullptr || scale == scale_) return;
    scale_ = scale;
    chart_ = Picture(design_.chartPicture, scale_);
    releaseCanvas();
    makeCanvas();
    // The frames on the chart stay, at the new scale, each in its own colour.
    const Colour current = penColour_;
    for (const Frame& frame : frames_) {
        setPenColour(frame.colour);
        outline(frame);
    }
    setPenColour(current);
    const Size shown = size();
    SetWindowPos(hwnd_, nullptr, 0, 0, shown.width, shown.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

Size ChartPanel::size() const {
    return {scale_.toScreen(design_.panelSize.width), scale_.toScreen(design_.panelSize.height)};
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
    frames_.clear();
    chart_.draw(canvas_, 0, 0);
    const Size shown = size();
    present({0, 0, shown.width, shown.height});
}

void ChartPanel::outline(const Frame& frame) {
    const RECT& r = frame.rectangle;
    const int left = scale_.toScreen(r.left);
    const int top = scale_.toScreen(r.top);
    const int right = scale_.toScreen(r.right);
    const int bottom = scale_.toScreen(r.bottom);
    Rectangle(canvas_, left, top, right, bottom);
    // The pen is centred on the outline: half its width (and a pixel for rounding) lies outside.
    const int reach = penWidth() / 2 + 1;
    present({left - reach, top - reach, right + reach, bottom + reach});
}

void ChartPanel::drawRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom) {
    if (hwnd_ == nullptr) return;
    const Frame frame{{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)},
                      penColour_};
    frames_.push_back(frame);
    outline(frame);
}

void ChartPanel::setPenColour(Colour colour) {
    HPEN pen = CreatePen(PS_SOLID, penWidth(), toColorRef(colour));
    if (pen == nullptr) return;
    penColour_ = colour;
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
        onChartPointerMoved(binding_.program(), scale_.toDesign(x), scale_.toDesign(y), keyStateNow());
        return 0;
    case WM_LBUTTONDOWN:
        onChartLeftPressed(binding_.program(), scale_.toDesign(x), scale_.toDesign(y), keyStateNow());
        return 0;
    case WM_LBUTTONUP:
        onChartLeftReleased(binding_.program(), scale_.toDesign(x), scale_.toDesign(y), keyStateNow());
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
