#include "platform/win32/screen.h"

#include "platform/win32/display_scale.h"

namespace fonika::win32 {

std::int32_t Screen::cursorScreenX() const {
    POINT p{};
    GetCursorPos(&p);
    return p.x;
}

std::int32_t Screen::cursorScreenY() const {
    POINT p{};
    GetCursorPos(&p);
    return p.y;
}

DisplayScale Screen::scaleAtCursor() const {
    POINT p{};
    GetCursorPos(&p);
    return scaleAtPoint(p);
}

}  // namespace fonika::win32
