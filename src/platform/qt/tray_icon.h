// The notification-area icon (a status icon in the desktop's system tray).
//   + QSystemTrayIcon with the program icon and the core's tip, made as soon as the event loop
//     runs (before any user input can reach the program); hidden again when the core hides it
//   + a left press reaches the core's onNotifyIconMouse as the left button's press, a right
//     release as the right button's release, which opens the program's own menu (Qt's context
//     menu is not used)
//   + a tray host on D-Bus (StatusNotifierItem) calls Activate for a left click and ContextMenu
//     for a right one; the menu opens after the call has been answered
//   - no menu is exported over D-Bus (dbusmenu): a host that shows only exported menus and never
//     asks the item for its own (gtk-sni-tray) shows an empty one on a right click
//   + when no tray host runs at start the program runs on; Qt docks the icon once a host appears
//     and again after the host restarts, so the core never needs to hear of a shell restart
//   - double-clicks and mouse moves over the icon are not reported (the core does not act on them)
#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

#include "program/program.h"

namespace fonika::qt {

class TrayIcon final : public QObject, public TrayIconPort {
public:
    explicit TrayIcon(ProgramBinding& binding);
    ~TrayIcon() override;

    void showIcon(std::string_view tip) override;
    void hideIcon() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create();
    void activated(QSystemTrayIcon::ActivationReason reason);
    void menuRequested();

    ProgramBinding& binding_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    QString tip_;
    bool shown_ = false;
    bool creationPosted_ = false;
    bool awaitingRightRelease_ = false;
};

}  // namespace fonika::qt
