#include "popup_menu.h"

#include <QAction>
#include <QMenu>

namespace fonika::qt {

std::optional<std::int32_t> PopupMenu::popUpMenu(const std::vector<MenuEntry>& entries,
                                                 std::int32_t left, std::int32_t top) {
    // No parent widget: the menu must not be deleted under its own exec() if the main window goes.
    QMenu menu;
    for (const MenuEntry& entry : entries) {
        if (entry.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(entry.caption));
        action->setData(entry.id);
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        action->setEnabled(!entry.disabled);
    }
    const QAction* chosen = menu.exec(QPoint(left, top));
    if (chosen == nullptr) return std::nullopt;
    return chosen->data().toInt();
}

}  // namespace fonika::qt
