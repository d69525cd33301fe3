// The help box.
// Implements: MessageBoxPort: MessageBoxW with the style's icon, buttons, modality and owner.
#pragma once

#include <windows.h>

#include "platform/ports.h"
#include "platform/win32/main_window.h"

namespace fonika::win32 {

class MessageBoxes final : public MessageBoxPort {
public:
    explicit MessageBoxes(const MainWindow& owner) : owner_(owner) {}
    void showMessage(std::string_view text, std::string_view caption, const MessageBoxStyle& style) override;

private:
    const MainWindow& owner_;
};

}  // namespace fonika::win32
