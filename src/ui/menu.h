// The context menu as data: the hidden top-level item menuRoot and its 21 children, in display
// order. The check marks of the eleven setting items are the program's live settings: the rest of
// the program reads them at every event, the settings file loads and saves them and the commands
// toggle them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ports.h"

namespace fonika {

enum class MenuItemKind {
    topLevel,   // menuRoot: hidden, parent of all the others
    check,      // a setting: shows a check mark, which the menu does not toggle by itself
    separator,  // caption "-"
    command,    // help, about, exit
    plain,      // "取消菜单": closes the menu, runs nothing
};

struct MenuItem {
    std::string_view name;  // the item's own name ("menuHoverSound"), for messages about it
    std::string_view caption;
    MenuItemKind kind = MenuItemKind::plain;
    bool checked = false;
    bool disabled = false;
    bool visible = true;
    std::string_view settingKey;  // the settings-file key of a setting item; empty otherwise
};

struct MenuTree {
    MenuItem menuRoot{"menuRoot", "文件", MenuItemKind::topLevel, false, false, false, {}};
    MenuItem menuHoverSound{"menuHoverSound", "移过时发音", MenuItemKind::check, true, false, true, "移过时发音"};
    MenuItem menuHoverSoundCtrlIgnore{"menuHoverSoundCtrlIgnore", " Ctrl键时忽略", MenuItemKind::check, true, false, true, "Ctrl键时忽略_移音"};
    MenuItem menuSep1{"menuSep1", "-", MenuItemKind::separator, false, false, true, {}};
    MenuItem menuHoverPopup{"menuHoverPopup", "移过时弹出", MenuItemKind::check, true, false, true, "移过时弹出"};
    MenuItem menuHoverPopupCtrlIgnore{"menuHoverPopupCtrlIgnore", " Ctrl键时忽略", MenuItemKind::check, true, false, true, "Ctrl键时忽略_移弹"};
    MenuItem menuSep2{"menuSep2", "-", MenuItemKind::separator, false, false, true, {}};
    MenuItem menuClickSound{"menuClickSound", "点击时发音", MenuItemKind::check, true, false, true, "点击时发音"};
    MenuItem menuClickSoundCtrlIgnore{"menuClickSoundCtrlIgnore", " Ctrl键时忽略", MenuItemKind::check, true, false, true, "Ctrl键时忽略_点音"};
    MenuItem menuSep3{"menuSep3", "-", MenuItemKind::separator, false, false, true, {}};
    MenuItem menuClickPopup{"menuClickPopup", "点击时弹出", MenuItemKind::check, true, false, true, "点击时弹出"};
    MenuItem menuClickPopupCtrlIgnore{"menuClickPopupCtrlIgnore", " Ctrl键时忽略", MenuItemKind::check, true, false, true, "Ctrl键时忽略_点弹"};
    MenuItem menuSep4{"menuSep4", "-", MenuItemKind::separator, false, false, true, {}};
    MenuItem menuKeepOnTop{"menuKeepOnTop", "保持前端", MenuItemKind::check, true, false, true, "保持前端"};
    MenuItem menuEscExits{"menuEscExits", "Esc键退出", MenuItemKind::check, true, false, true, "Esc键退出"};
    MenuItem menuStartWithSystem{"menuStartWithSystem", "随系统启动", MenuItemKind::check, true, false, true, "随系统启动"};
    MenuItem menuSep5{"menuSep5", "-", MenuItemKind::separator, false, false, true, {}};
    MenuItem menuHelp{"menuHelp", "帮助", MenuItemKind::command, false, false, true, {}};
    MenuItem menuAbout{"menuAbout", "关于", MenuItemKind::command, false, false, true, {}};
    MenuItem menuSep6{"menuSep6", "-", MenuItemKind::separator, false, false, true, {}};
    MenuItem menuCancel{"menuCancel", "取消菜单", MenuItemKind::plain, false, false, true, {}};
    MenuItem menuExit{"menuExit", "退出", MenuItemKind::command, false, false, true, {}};

    // The children of menuRoot in display order; position + 1 is the item's menu id.
    std::array<MenuItem*, 21> children();

    // The eleven setting items in the order of the settings file.
    std::array<MenuItem*, 11> settingItems();
};

// The entries of the pop-up menu: hidden items left out, "-" as a separator, check marks and
// greyed items as the items say. Each entry's id is its item's position among the children + 1.
std::vector<MenuEntry> buildMenuEntries(MenuTree& menu);

// The child with that id, or nullptr; and the id of a child.
MenuItem* menuItemById(MenuTree& menu, std::int32_t id);
std::optional<std::int32_t> menuIdOf(MenuTree& menu, const MenuItem& item);

}  // namespace fonika
