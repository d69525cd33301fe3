// The two D-Bus interfaces of the program's StatusNotifierItem (status_notifier_item.h), as QtDBus
// adaptors: every method and property answers from the item. QtDBus finds a method's or a
// signal's types by the names written here, so lists are spelled out (an alias would leave the
// method out of the interface).
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QString>
#include <QStringList>

#include "dbus_types.h"
#include "status_notifier_item.h"

namespace fonika::qt {

// org.kde.StatusNotifierItem on /StatusNotifierItem.
class ItemAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ none)
    Q_PROPERTY(QString IconName READ none)
    Q_PROPERTY(QList<fonika::qt::DBusImage> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ none)
    Q_PROPERTY(QList<fonika::qt::DBusImage> OverlayIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionIconName READ none)
    Q_PROPERTY(QList<fonika::qt::DBusImage> AttentionIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionMovieName READ none)
    Q_PROPERTY(fonika::qt::DBusToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    ItemAdaptor(QObject* object, StatusNotifierItem& item) : QDBusAbstractAdaptor(object), item_(item) {}

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("fonika"); }
    QString title() const { return item_.tip(); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString none() const { return {}; }
    QList<DBusImage> iconPixmap() const { return item_.iconImages(); }
    QList<DBusImage> noImages() const { return {}; }
    DBusToolTip toolTip() const { return {QString(), {}, item_.tip(), QString()}; }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(StatusNotifierItem::menuPath); }

public slots:
    void Activate(int /*x*/, int /*y*/) { item_.activate(); }
    void ContextMenu(int /*x*/, int /*y*/) { item_.askForContextMenu(); }
    void SecondaryActivate(int /*x*/, int /*y*/) {}
    void Scroll(int /*delta*/, const QString& /*orientation*/) {}

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    StatusNotifierItem& item_;
};

// com.canonical.dbusmenu on /MenuBar.
class MenuAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    MenuAdaptor(QObject* object, StatusNotifierItem& item) : QDBusAbstractAdaptor(object), item_(item) {
        connect(&item, &StatusNotifierItem::layoutUpdated, this, &MenuAdaptor::LayoutUpdated);
    }

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   fonika::qt::DBusMenuLayout& layout) {
        uint revision = 0;
        layout = item_.layout(parentId, recursionDepth, propertyNames, revision);
        return revision;
    }
    QList<fonika::qt::DBusMenuItem> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames) {
        return item_.groupProperties(ids, propertyNames);
    }
    QDBusVariant GetProperty(int id, const QString& name) { return QDBusVariant(item_.property(id, name)); }
    void Event(int id, const QString& eventId, const QDBusVariant& /*data*/, uint /*timestamp*/) {
        item_.event(id, eventId);
    }
    QList<int> EventGroup(const QList<fonika::qt::DBusMenuEvent>& events) { return item_.eventGroup(events); }
    bool AboutToShow(int /*id*/) { return item_.aboutToShow(); }
    QList<int> AboutToShowGroup(const QList<int>& /*ids*/, QList<int>& idErrors) {
        idErrors.clear();
        return item_.aboutToShow() ? QList<int>{0} : QList<int>{};
    }

signals:
    void ItemsPropertiesUpdated(const QList<fonika::qt::DBusMenuItem>& updatedProps,
                                const QList<fonika::qt::DBusMenuItemKeys>& removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    StatusNotifierItem& item_;
};

}  // namespace fonika::qt
