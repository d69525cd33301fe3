#include "popup_menu.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>
#include <QWindow>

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
    // A window that has just been hidden may still hold the keyboard (a press on the notification
    // icon hides the chart, then the icon's menu is asked for): the desktop's word that the
    // program lost the focus is still on its way, and Qt closes every open menu when the program
    // stops being the active one. Let that arrive first (briefly: some desktops never send it).
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus != nullptr && !focus->isVisible()) {
        QEventLoop settle;
        QTimer::singleShot(250, &settle, &QEventLoop::quit);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &settle, &QEventLoop::quit);
        settle.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QAction* chosen = menu.exec(QPoint(left, top));
    if (chosen == nullptr) return std::nullopt;
    return chosen->data().toInt();
}

}  // namespace fonika::qt
