#include "platform/win32/drag.h"

namespace fonika::win32 {

void dragWindowWithPointer(HWND hwnd) {
    if (hwnd == nullptr || IsWindow(hwnd) == FALSE) return;
    POINT pointer{};
    GetCursorPos(&pointer);
    ReleaseCapture();
    SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pointer.x, pointer.y));
}

}  // namespace fonika::win32
