// 画板, the chart panel: a child window over the whole client area of the main window.
// Implements: ChartPanelPort. The chart picture is decoded on a thread of its own from the moment
// the panel is made, while the main window is created (which takes Wine far longer; where no
// thread can be started, on the window thread when the panel is created), and then copied into a
// persistent off-screen bitmap;
// every clear and rectangle goes to that bitmap and at once to the screen, and WM_PAINT is served
// from it, so frames survive covering. A solid 5 px pen in copy mode and a hollow brush; the
// system's hand cursor over hot spots, the arrow elsewhere. Its mouse messages become the chart
// events of the core; Esc goes to the main window (which knows whether Esc closes).
// Does not: decide anything about hot spots, frames or sounds; a double-click (CS_DBLCLKS) is
// delivered as WM_LBUTTONDBLCLK, which has no handler.
#pragma once

#include <windows.h>

#include "platform/ports.h"
#include "program/program.h"
#include "platform/win32/picture.h"
#include "platform/win32/thread.h"
#include "ui/window_designs.h"

namespace fonika::win32 {

class ChartPanel final : public ChartPanelPort {
public:
    ChartPanel(HINSTANCE instance, const MainWindowDesign& design, ProgramBinding& binding);
    ~ChartPanel() override;
    ChartPanel(const ChartPanel&) = delete;
    ChartPanel& operator=(const ChartPanel&) = delete;

    // Creates the panel at (0, 0) of the parent's client area with the chart in its bitmap.
    void create(HWND parent);
    HWND handle() const { return hwnd_; }

    void clear() override;
    void drawRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) override;
    void setPenColour(Colour colour) override;
    PointerShape cursor() const override { return shape_; }
    void setCursor(PointerShape shape) override;
    Size size() const override { return design_.panelSize; }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onPaint();
    // Copies part of the off-screen bitmap to the screen now (no WM_PAINT round trip: the press
    // animation draws while the thread sleeps).
    void present(const RECT& area);
    HCURSOR shapeCursor() const;

    HINSTANCE instance_;
    const MainWindowDesign& design_;
    ProgramBinding& binding_;
    HWND hwnd_ = nullptr;
    Thread decoder_;            // decodes the chart into chartPixels_ until create() takes it
    PixelBitmap chartPixels_{};
    Picture chart_;
    HDC canvas_ = nullptr;  // the off-screen bitmap, with the pen and the hollow brush selected
    HBITMAP canvasBitmap_ = nullptr;
    HGDIOBJ canvasPreviousBitmap_ = nullptr;
    HGDIOBJ canvasPreviousPen_ = nullptr;
    HGDIOBJ canvasPreviousBrush_ = nullptr;
    HPEN pen_ = nullptr;
    PointerShape shape_ = PointerShape::arrow;
};

}  // namespace fonika::win32
