#include "platform/win32/key_state.h"

#include <windows.h>

#include "platform/ports.h"

namespace fonika::win32 {

std::int32_t keyStateNow() {
    std::int32_t state = 0;
    if (GetKeyState(VK_CONTROL) < 0) state |= keyCtrl;
    if (GetKeyState(VK_SHIFT) < 0) state |= keyShift;
    if (GetKeyState(VK_MENU) < 0) state |= keyAlt;
    return state;
}

}  // namespace fonika::win32
