// The screens' scales, as the system tells them.
// Implements: the process made aware of each screen's scale before its first window, by the
// newest means the system has, each looked up at run time so that the exe still loads on XP:
// per-monitor v2 on Windows 10 1703 and later (SetProcessDpiAwarenessContext), per monitor on 8.1
// (shcore's SetProcessDpiAwareness), the system's scale on Vista to 8 (SetProcessDPIAware); XP
// scales no program's windows, so there is nothing to ask. The manifest asks for the same
// (dpiAwareness, dpiAware true/pm); where the system has read it, the calls only confirm it.
// The scale of a window (GetDpiForWindow, 10 1607), of the screen under a point (shcore's
// GetDpiForMonitor, 8.1), or the system's dots per inch where the system has neither (XP to 8,
// where every screen has that scale).
// Does not: scale anything itself; each window translates its design with DisplayScale.
#pragma once

#include <windows.h>

#include "platform/ports.h"

// Sent to a top-level window when its screen's scale changes (moved to another screen, or the
// user changed the scale): wParam's words are the new dots per inch, lParam points to the
// rectangle the system suggests. Not in the headers of every target.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace fonika::win32 {

// Before the first window.
void becomeDpiAware();

DisplayScale scaleOfWindow(HWND window);
DisplayScale scaleAtPoint(POINT point);
// The primary screen's, where the program's windows are first centred.
DisplayScale scaleOfPrimaryScreen();
// The scale a WM_DPICHANGED message brings.
inline DisplayScale scaleOfMessage(WPARAM wParam) { return DisplayScale{HIWORD(wParam)}; }

}  // namespace fonika::win32
