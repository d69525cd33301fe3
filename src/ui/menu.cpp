#include "ui/menu.h"

#include <string>

namespace fonika {

std::array<MenuItem*, 21> MenuTree::children() {
    return {&menuHoverSound, &menuHoverSoundCtrlIgnore, &menuSep1, &menuHoverPopup,
            &menuHoverPopupCtrlIgnore, &menuSep2, &menuClickSound, &menuClickSoundCtrlIgnore,
            &menuSep3, &menuClickPopup, &menuClickPopupCtrlIgnore, &menuSep4, &menuKeepOnTop,
            &menuEscExits, &menuStartWithSystem, &menuSep5, &menuHelp, &menuAbout, &menuSep6,
            &menuCancel, &menuExit};
}

std::array<MenuItem*, 11> MenuTree::settingItems() {
    return {&menuHoverSound, &menuHoverSoundCtrlIgnore, &menuHoverPopup, &menuHoverPopupCtrlIgnore,
            &menuClickSound, &menuClickSoundCtrlIgnore, &menuClickPopup, &menuClickPopupCtrlIgnore,
            &menuKeepOnTop, &menuEscExits, &menuStartWithSystem};
}

std::vector<MenuEntry> buildMenuEntries(MenuTree& menu) {
    std::vector<MenuEntry> entries;
    std::int32_t id = 0;
    for (MenuItem* item : menu.children()) {
        ++id;
        if (!item->visible) continue;
        MenuEntry entry;
        entry.id = id;
        entry.separator = item->caption == "-";
        if (!entry.separator) {
            entry.caption = std::string(item->caption);
            entry.checkable = item->kind == MenuItemKind::check;
            entry.checked = item->checked;
            entry.disabled = item->disabled;
        }
        entries.push_back(entry);
    }
    return entries;
}

MenuItem* menuItemById(MenuTree& menu, std::int32_t id) {
    auto items = menu.children();
    if (id < 1 || id > static_cast<std::int32_t>(items.size())) return nullptr;
    return items[static_cast<std::size_t>(id - 1)];
}

std::optional<std::int32_t> menuIdOf(MenuTree& menu, const MenuItem& item) {
    const auto items = menu.children();
    for (std::size_t n = 0; n < items.size(); ++n) {
        if (items[n] == &item) return static_cast<std::int32_t>(n + 1);
    }
    return std::nullopt;
}

}  // namespace fonika
