#include "platform/win32/context_menu.h"

#include "platform/win32/text.h"

namespace fonika::win32 {

std::optional<std::int32_t> ContextMenu::popUpMenu(const std::vector<MenuEntry>& entries, std::int32_t left,
                                                   std::int32_t top) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return std::nullopt;
    for (const MenuEntry& entry : entries) {
        if (entry.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING;
        if (entry.checked) flags |= MF_CHECKED;
        if (entry.disabled) flags |= MF_GRAYED;
        const std::wstring caption = widen(entry.caption);
        AppendMenuW(menu, flags, static_cast<UINT_PTR>(entry.id), caption.c_str());
    }
    HWND owner = owner_.handle();
    // The owner must be the foreground window, or a click elsewhere would not close the menu
    // (the notification icon opens it while another program is in front).
    SetForegroundWindow(owner);
    const BOOL chosen = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                       left, top, 0, owner, nullptr);
    PostMessageW(owner, WM_NULL, 0, 0);
    DestroyMenu(menu);
    if (chosen == 0) return std::nullopt;
    return static_cast<std::int32_t>(chosen);
}

}  // namespace fonika::win32
