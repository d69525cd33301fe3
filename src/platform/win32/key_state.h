// The key state that comes with every pointer event.
// Implements: the Ctrl (1), Shift (2) and Alt (4) bits, read from the keyboard state of the
// message being processed.
#pragma once

#include <cstdint>

namespace fonika::win32 {

std::int32_t keyStateNow();

}  // namespace fonika::win32
