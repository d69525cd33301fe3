// The notification-area icon (a status icon in the desktop's system tray).
//   + QSystemTrayIcon with the program icon and the tip from the core's record, made as soon as
//     the event loop runs (before any user input can reach the program)
//   + a left press reaches the core's hook as the icon message with WM_LBUTTONDOWN (0x0201); a
//     right release as WM_RBUTTONUP (0x0205), which opens the program's own menu (Qt's context
//     menu is not used); a double-click as WM_LBUTTONDBLCLK
//   + a tray host on D-Bus (StatusNotifierItem) calls Activate for a left click and ContextMenu
//     for a right one; the menu opens after the call has been answered
//   - no menu is exported over D-Bus (dbusmenu): a host that shows only exported menus and never
//     asks the item for its own (gtk-sni-tray) shows an empty one on a right click
//   + when no tray host runs at start the program runs on; Qt docks the icon once a host appears
//     and again after the host restarts, so the "TaskbarCreated" message is never needed
//   + no window-procedure hook: the main window reports its own destruction to the core
//   - mouse moves over the icon are not reported (the core does not act on them)
#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

#include "program/program.h"

namespace fonika::qt {

class TrayIcon final : public QObject, public NotifyIconPort {
public:
    TrayIcon();
    ~TrayIcon() override;

    void attach(Program& program) { program_ = &program; }

    std::uint32_t registerTaskbarCreated() override;
    void installMessageHook() override { hooked_ = true; }
    void removeMessageHook() override { hooked_ = false; }
    void addNotifyIcon(const NotifyIconRecord& record) override;
    void deleteNotifyIcon(const NotifyIconRecord& record) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create();
    void activated(QSystemTrayIcon::ActivationReason reason);
    void deliver(std::uint32_t mouseMessage);

    Program* program_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> icon_;
    QString tip_;
    bool shown_ = false;
    bool creationPosted_ = false;
    bool hooked_ = false;
    bool awaitingRightRelease_ = false;
};

}  // namespace fonika::qt
