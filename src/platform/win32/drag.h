// Moving a caption-less window with the pointer.
// Implements: the system's own move loop, started as if the title bar had been pressed
// (WM_NCLBUTTONDOWN with HTCAPTION at the pointer); returns when the left button is released.
#pragma once

#include <windows.h>

namespace fonika::win32 {

void dragWindowWithPointer(HWND hwnd);

}  // namespace fonika::win32
