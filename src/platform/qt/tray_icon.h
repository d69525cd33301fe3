// The notification-area icon (a status icon in the desktop's system tray), in one of two trays:
//   + a D-Bus tray (a StatusNotifierWatcher with a host: KDE Plasma, GNOME's AppIndicator
//     extension, ...): the program's own StatusNotifierItem with its menu exported
//     (status_notifier_item.h); a host that reads only exported menus shows the program's, and
//     its choices run the core's commands
//   + otherwise an X tray (XEmbed) through QSystemTrayIcon: a left press reaches the core's
//     onNotifyIconMouse as the left button's press, a right release as the right button's release,
//     which opens the program's own menu (Qt's context menu is not used)
//   + the icon moves to a D-Bus tray that comes after the program started in an X tray (a panel
//     started late), and back when it goes; on a D-Bus tray it follows the watcher when it
//     restarts; Qt docks an X tray icon once a tray appears and again after it restarts, so the
//     core never needs to hear of a shell restart
//   - a program that started on a D-Bus tray waits for one when it goes, rather than make an X
//     tray icon (Qt decides once which tray its icons use, and might take a D-Bus host then)
//   + made as soon as the event loop runs (before any user input can reach the program), with the
//     program icon and the core's tip; hidden again when the core hides it
//   + when neither tray is there two seconds after the icon was first shown, the core hears that
//     the desktop has no notification area (a hidden start then shows the window)
//   - double-clicks, middle clicks, the scroll wheel and mouse moves over the icon are not reported
//     (the core does not act on them)
#pragma once

#include <QDBusServiceWatcher>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>

#include "program/program.h"

namespace fonika::qt {

class StatusNotifierItem;

class TrayIcon final : public QObject, public TrayIconPort {
    Q_OBJECT

public:
    explicit TrayIcon(ProgramBinding& binding);
    ~TrayIcon() override;

    void showIcon(std::string_view tip) override;
    void hideIcon() override;
    void menuMarksChanged() override;

    // How long a desktop may take to offer a tray before the program says it has none.
    static constexpr int trayGraceMs = 2000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // The watcher's word that a host has come (the first one, or one after a restart).
    void hostRegistered();

private:
    void start();
    // Looks for a D-Bus tray host and puts the icon in the tray that is there.
    void chooseTray();
    void useStatusNotifier();
    // No D-Bus host is there (or none yet): the X tray, unless Qt might take a D-Bus one then.
    void noHost();
    void useEmbedded();
    void checkPlaced();
    void activated(QSystemTrayIcon::ActivationReason reason);
    void menuRequested();

    ProgramBinding& binding_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<StatusNotifierItem> item_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    QTimer graceTimer_;
    QString tip_;
    bool shown_ = false;
    bool started_ = false;
    bool usedStatusNotifier_ = false;
    bool qtSettledOnX_ = false;  // a Qt tray icon was made while no D-Bus host was there
    bool awaitingRightRelease_ = false;
};

}  // namespace fonika::qt
