// The about window's hyperlinks: a small owner-painted child control.
// Implements: the link text centred on one line inside a thin sunken edge (WS_EX_STATICEDGE), in
// the font the about window gives it (WM_SETFONT) on white; blue, red while the pointer is over it (TrackMouseEvent tells
// when it leaves), magenta once it has been opened; the hand cursor. A click (press and release
// on the link) asks the shell to open the link's text ("open" verb; "mailto:" addresses open a
// new message); when the shell cannot, the program registered for web pages is run with the
// address.
// Does not: close the about window or call the core; a link needs no handler of the program.
#pragma once

#include <string>

#include <windows.h>

#include "ui/window_designs.h"

namespace fonika::win32 {

struct LinkColours {
    COLORREF normal;
    COLORREF hover;
    COLORREF visited;
};

class Hyperlink {
public:
    Hyperlink(const AboutControl& control, const LinkColours& colours);
    Hyperlink(const Hyperlink&) = delete;
    Hyperlink& operator=(const Hyperlink&) = delete;

    static void registerClass(HINSTANCE instance);
    // Made at the design's place and size; the window returned.
    HWND create(HWND parent, HINSTANCE instance);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onPaint();
    void setHover(bool hover);
    void open();

    const AboutControl& control_;
    HFONT font_ = nullptr;
    LinkColours colours_;
    std::wstring text_;
    HWND hwnd_ = nullptr;
    bool hover_ = false;
    bool visited_ = false;
    bool pressed_ = false;
};

// Asks the shell to open the text (a web address or "mailto:..."); on failure runs the program
// registered for opening web pages with it. True when one of them started.
bool openThroughShell(const std::wstring& target);

}  // namespace fonika::win32
