// 画板, the chart panel: a child window over the whole client area of the main window.
// Implements: ChartPanelPort. The chart picture for the primary screen's scale is decoded on a
// thread of its own from the moment the panel is made, while the main window is created (which
// takes Wine far longer; where no thread can be started, on the window thread when the panel is
// created), and then copied into a persistent off-screen bitmap;
// every clear and rectangle goes to that bitmap and at once to the screen, and WM_PAINT is served
// from it, so frames survive covering. A solid 5 px pen in copy mode and a hollow brush; the
// system's hand cursor over hot spots, the arrow elsewhere. Its mouse messages become the chart
// events of the core; Esc goes to the main window (which knows whether Esc closes).
// At the scale of the main window's screen: the chart picture for that scale, the rectangles and
// the pen scaled from the chart's design pixels, the pointer's position read back into them; a
// new scale (the window moved to another screen) makes the panel anew at its size there, with
// the frames drawn since the last clear.
// Does not: decide anything about hot spots, frames or sounds; a double-click (CS_DBLCLKS) is
// delivered as WM_LBUTTONDBLCLK, which has no handler.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/ports.h"
#include "program/program.h"
#include "platform/win32/display_scale.h"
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

    // Creates the panel at (0, 0) of the parent's client area with the chart in its bitmap, at the
    // parent's scale.
    void create(HWND parent);
    // The main window is on a screen of another scale now.
    void setScale(DisplayScale scale);
    HWND handle() const { return hwnd_; }

    void clear() override;
    void drawRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) override;
    void setPenColour(Colour colour) override;
    PointerShape cursor() const override { return shape_; }
    void setCursor(PointerShape shape) override;
    Size size() const override;

private:
    struct Frame {
        RECT rectangle;  // design pixels, in order
        Colour colour;
    };

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onPaint();
    // Copies part of the off-screen bitmap to the screen now (no WM_PAINT round trip: the press
    // animation draws while the thread sleeps).
    void present(const RECT& area);
    HCURSOR shapeCursor() const;
    // The bitmap at the panel's scale, with the chart picture in it and the pen selected.
    void makeCanvas();
    void releaseCanvas();
    void outline(const Frame& frame);
    int penWidth() const { return scale_.toScreen(design_.penWidth); }

    HINSTANCE instance_;
    const MainWindowDesign& design_;
    ProgramBinding& binding_;
    HWND hwnd_ = nullptr;
    DisplayScale scale_;
    DisplayScale decodingFor_;  // the scale of the picture decoding on the thread
    Thread decoder_;            // decodes the chart into chartPixels_ until create() takes it
    PixelBitmap chartPixels_{};
    Picture chart_;
    std::vector<Frame> frames_;  // drawn since the last clear
    Colour penColour_;
    HDC canvas_ = nullptr;  // the off-screen bitmap, with the pen and the hollow brush selected
    HBITMAP canvasBitmap_ = nullptr;
    HGDIOBJ canvasPreviousBitmap_ = nullptr;
    HGDIOBJ canvasPreviousPen_ = nullptr;
    HGDIOBJ canvasPreviousBrush_ = nullptr;
    HPEN pen_ = nullptr;
    PointerShape shape_ = PointerShape::arrow;
};

}  // namespace fonika::win32
