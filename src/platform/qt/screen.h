// The pointer and the primary screen, in screen pixels, read when called.
//   + QCursor::pos() and the primary screen's full geometry (not the work area)
#pragma once

#include "platform/ports.h"

namespace fonika::qt {

class Screen final : public ScreenPort {
public:
    std::int32_t cursorScreenX() const override;
    std::int32_t cursorScreenY() const override;
    std::int32_t screenWidth() const override;
    std::int32_t screenHeight() const override;
    // Qt's coordinates are logical pixels on every screen, which are the program's design pixels.
    DisplayScale scaleAtCursor() const override { return {}; }
};

}  // namespace fonika::qt
