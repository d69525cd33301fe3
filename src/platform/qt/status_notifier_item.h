// The notification icon on a D-Bus tray (a StatusNotifierItem host: KDE Plasma, GNOME's
// AppIndicator extension, gtk-sni-tray, ...), with the program's own menu exported beside it
// (com.canonical.dbusmenu), both through QtDBus:
//   + on the session bus as org.kde.StatusNotifierItem-PID-N, objects /StatusNotifierItem and
//     /MenuBar, registered with the StatusNotifierWatcher; the bus name goes with the item
//   + the program icon (sizes 16 to 64) and the tip, as the title and the tool tip; status Active
//   + Activate (a left click) and ContextMenu (a right click where the host asks the item for its
//     menu, as KDE Plasma does without an exported one) answer at once; what they ask for runs
//     after the call has been answered
//   + the exported menu is the program's: GetLayout, GetGroupProperties and GetProperty answer
//     with the entries as they stand when asked (check items as toggle-type "checkmark" with
//     their toggle-state); AboutToShow says whether they changed since they were last read;
//     Event "clicked" runs the entry's command once the call has been answered; LayoutUpdated
//     follows every change of the marks
//   - Scroll and SecondaryActivate (a middle click) do nothing; no attention or overlay icon
#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "dbus_types.h"
#include "platform/ports.h"

namespace fonika::qt {

// The menu's items as dbusmenu describes them: the root (id 0) holding the entries, or the entry
// `parentId` alone; children down to `depth` levels (-1: all); only the properties named (none
// named: all).
DBusMenuLayout dbusMenuLayout(const std::vector<MenuEntry>& entries, int parentId, int depth,
                              const QStringList& names);
// One entry's properties: a separator's type, or the label (underscores doubled: a single one
// marks a mnemonic), enabled only when false, and toggle-type and toggle-state for a setting.
QVariantMap dbusMenuProperties(const MenuEntry& entry);

class StatusNotifierItem final : public QObject {
    Q_OBJECT

public:
    struct Handlers {
        std::function<void()> activate;                          // a left click on the icon
        std::function<void()> contextMenu;                       // the host asks for the item's own menu
        std::function<std::vector<MenuEntry>()> menuEntries;     // the menu as it stands
        std::function<void(std::int32_t)> menuChosen;            // an entry of the exported menu
        std::function<void()> lost;                              // the watcher refused the item
    };

    StatusNotifierItem(QDBusConnection bus, const QString& tip, const QList<QImage>& icon, Handlers handlers);
    ~StatusNotifierItem() override;  // off the bus

    // Puts the objects and the bus name on the bus and registers with the watcher (answered
    // later: a refusal calls `lost`). False when the bus took neither.
    bool publish();
    // The marks changed: hosts are told to read the menu again (when it reads differently).
    void menuMarksChanged();

    static const QString itemPath;  // "/StatusNotifierItem"
    static const QString menuPath;  // "/MenuBar"

    // What the adaptors answer (dbus_adaptors.h). The menu is read afresh for every question.
    const QString& tip() const { return tip_; }
    const DBusImageList& iconImages() const { return images_; }
    void activate();
    void askForContextMenu();
    DBusMenuLayout layout(int parentId, int depth, const QStringList& names, uint& revision);
    DBusMenuItemList groupProperties(const QList<int>& ids, const QStringList& names);
    QVariant property(int id, const QString& name);
    void event(int id, const QString& eventId);
    QList<int> eventGroup(const DBusMenuEventList& events);  // the ids that name no entry
    bool aboutToShow();

signals:
    void layoutUpdated(uint revision, int parent);

private:
    // Reads the entries; true (and a new revision) when they differ from those last published.
    bool refresh();

    QDBusConnection bus_;
    QString service_;
    QString tip_;
    DBusImageList images_;
    Handlers handlers_;
    std::vector<MenuEntry> published_;
    uint revision_ = 1;
    bool onBus_ = false;
    QObject* itemObject_ = nullptr;
    QObject* menuObject_ = nullptr;
};

}  // namespace fonika::qt
