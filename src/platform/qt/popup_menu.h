// The context menu.
//   + a QMenu built afresh from the entries every time: text items, separators, greyed items, and
//     a check mark on the checked ones (unchecked setting items show no mark, as on Windows)
//   + modal (QMenu::exec) with its top-left corner at the given point, moved by Qt when it would
//     leave the screen; either mouse button chooses; returns the chosen entry's id
//   - the menu does not toggle a mark by itself: the core does
#pragma once

#include "platform/ports.h"

namespace fonika::qt {

class PopupMenu final : public MenuPort {
public:
    std::optional<std::int32_t> popUpMenu(const std::vector<MenuEntry>& entries, std::int32_t left,
                                          std::int32_t top) override;
};

}  // namespace fonika::qt
