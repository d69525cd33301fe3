// CardWindow: the information card beside the pointer.
// Implements: CardWindowPort. An owned pop-up (no taskbar button, destroyed with the main window),
// 309 x 314 outer, a fixed dialog frame around a sunken client edge, no caption, the four-headed
// move cursor; the card picture at the client's top-left corner on the button-face colour.
// At the scale of the screen it is shown on: each new picture is set for the screen under the
// pointer (the card is about to be shown there), with the window's size scaled; moved to a screen
// of another scale (WM_DPICHANGED), the same at that scale, the card's corner kept.
// Events: WM_CLOSE and Esc -> onCardCloseRequested (which hides and refuses), deactivation ->
// onCardLostFocus, left press -> onCardLeftPress (the drag), right press -> onCardRightPress.
// Made hidden once the main window is up (MainWindow::whenUp): before that, it does not exist.
// Does not: place itself; the core decides where the card goes and when it hides.
#pragma once

#include <windows.h>

#include "platform/ports.h"
#include "program/program.h"
#include "platform/win32/display_scale.h"
#include "platform/win32/main_window.h"
#include "platform/win32/picture.h"
#include "ui/window_designs.h"

namespace fonika::win32 {

class CardWindow final : public CardWindowPort {
public:
    CardWindow(HINSTANCE instance, const CardWindowDesign& design, MainWindow& owner,
               ProgramBinding& binding);
    CardWindow(const CardWindow&) = delete;
    CardWindow& operator=(const CardWindow&) = delete;

    void load() override;
    bool exists() const override { return hwnd_ != nullptr && IsWindow(hwnd_) != FALSE; }
    void setPicture(PictureBytes gif) override;
    Size outerSize() const override;
    void move(std::int32_t left, std::int32_t top) override;
    void show() override;
    void hide() override;
    bool isVisible() const override { return exists() && IsWindowVisible(hwnd_) != FALSE; }
    void dragWithPointer() override;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void create();
    void onPaint();
    // The card's size at this scale, its top-left corner kept.
    void useScale(DisplayScale scale);

    HINSTANCE instance_;
    const CardWindowDesign& design_;
    MainWindow& owner_;
    ProgramBinding& binding_;
    HWND hwnd_ = nullptr;
    DisplayScale scale_;
    PictureBytes shownBytes_;   // the card whose picture is decoded, to skip decoding it again
    DisplayScale pictureScale_;  // and the scale it was decoded for
    Picture picture_;
};

}  // namespace fonika::win32
