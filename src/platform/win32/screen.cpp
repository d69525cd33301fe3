#include "platform/win32/screen.h"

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

}  // namespace fonika::win32
