// The context menu.
// Implements: MenuPort: a pop-up menu built afresh from the entries (text items with check marks
// and greyed state, separators), tracked modally by TrackPopupMenu at the given point with the
// main window as owner, both mouse buttons choosing; the chosen id is returned and the menu is
// destroyed.
// Does not: run commands; the core runs the chosen item's command after the menu has closed.
#pragma once

#include <windows.h>

#include "platform/ports.h"
#include "platform/win32/main_window.h"

namespace fonika::win32 {

class ContextMenu final : public MenuPort {
public:
    explicit ContextMenu(const MainWindow& owner) : owner_(owner) {}
    std::optional<std::int32_t> popUpMenu(const std::vector<MenuEntry>& entries, std::int32_t left,
                                          std::int32_t top) override;

private:
    const MainWindow& owner_;
};

}  // namespace fonika::win32
