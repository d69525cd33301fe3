// The pointer and the primary screen.
// Implements: ScreenPort (GetCursorPos, GetSystemMetrics SM_CXSCREEN/SM_CYSCREEN, the scale of the
// screen under the pointer).
// Does not: look at other monitors' sizes; the card is placed on the primary screen.
#pragma once

#include <windows.h>

#include "platform/ports.h"

namespace fonika::win32 {

class Screen final : public ScreenPort {
public:
    std::int32_t cursorScreenX() const override;
    std::int32_t cursorScreenY() const override;
    std::int32_t screenWidth() const override { return GetSystemMetrics(SM_CXSCREEN); }
    std::int32_t screenHeight() const override { return GetSystemMetrics(SM_CYSCREEN); }
    DisplayScale scaleAtCursor() const override;
};

}  // namespace fonika::win32
