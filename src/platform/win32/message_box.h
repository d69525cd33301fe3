// The help box.
// Implements: MessageBoxPort: MessageBoxW with MB_ICONEXCLAMATION, MB_OK and MB_SYSTEMMODAL, and
// no owner window.
#pragma once

#include <windows.h>

#include "platform/ports.h"

namespace fonika::win32 {

class MessageBoxes final : public MessageBoxPort {
public:
    void showMessage(std::string_view text, std::string_view caption) override;
};

}  // namespace fonika::win32
