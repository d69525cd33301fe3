// The structures that a StatusNotifierItem and a com.canonical.dbusmenu menu pass over D-Bus, with
// the marshalling QtDBus needs for them. The names of the fields follow the two specifications.
#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace fonika::qt {

// (iiay): one size of an icon, ARGB32 with each pixel in network byte order.
struct DBusImage {
    int width = 0;
    int height = 0;
    QByteArray pixels;
};
using DBusImageList = QList<DBusImage>;

// (sa(iiay)ss): an icon name, icon pixmaps, a title and a longer text.
struct DBusToolTip {
    QString iconName;
    DBusImageList images;
    QString title;
    QString text;
};

// (ia{sv}av): a menu item, its properties and its children (each a variant holding the same
// structure).
struct DBusMenuLayout {
    int id = 0;
    QVariantMap properties;
    std::vector<DBusMenuLayout> children;
};

// (ia{sv}): an item's properties.
struct DBusMenuItem {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItemList = QList<DBusMenuItem>;

// (ias): the names of an item's properties that were removed.
struct DBusMenuItemKeys {
    int id = 0;
    QStringList names;
};
using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;

// (isvu): one event of EventGroup.
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data{QVariant(0)};  // valid even when empty: QtDBus reads the signature from it
    uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

// Makes the types above known to QtDBus; once, before anything is exported (later calls do nothing).
void registerDBusTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const DBusImage& image);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusImage& image);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusToolTip& tip);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayout& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayout& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& keys);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& keys);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);

}  // namespace fonika::qt

Q_DECLARE_METATYPE(fonika::qt::DBusImage)
Q_DECLARE_METATYPE(fonika::qt::DBusToolTip)
Q_DECLARE_METATYPE(fonika::qt::DBusMenuLayout)
Q_DECLARE_METATYPE(fonika::qt::DBusMenuItem)
Q_DECLARE_METATYPE(fonika::qt::DBusMenuItemKeys)
Q_DECLARE_METATYPE(fonika::qt::DBusMenuEvent)
