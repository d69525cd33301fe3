#include "status_notifier_item.h"

#include "dbus_adaptors.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QtEndian>
#include <unistd.h>

namespace fonika::qt {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

DBusImageList dbusImages(const QList<QImage>& icon) {
    DBusImageList images;
    for (const QImage& size : icon) {
        if (size.width() > 64) continue;  // hosts draw 16 to 32 pixels; more is only traffic
        const QImage argb = size.convertToFormat(QImage::Format_ARGB32);
        DBusImage image{argb.width(), argb.height(), QByteArray()};
        image.pixels.resize(static_cast<qsizetype>(argb.width()) * argb.height() * 4);
        char* out = image.pixels.data();
        for (int y = 0; y < argb.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x, out += 4) qToBigEndian(row[x], out);
        }
        images << image;
    }
    return images;
}

QVariantMap onlyNamed(const QVariantMap& properties, const QStringList& names) {
    if (names.isEmpty()) return properties;
    QVariantMap kept;
    for (const QString& name : names) {
        if (const auto it = properties.constFind(name); it != properties.constEnd()) kept.insert(name, *it);
    }
    return kept;
}

const MenuEntry* entryWithId(const std::vector<MenuEntry>& entries, int id) {
    for (const MenuEntry& entry : entries) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

}  // namespace

const QString StatusNotifierItem::itemPath = QStringLiteral("/StatusNotifierItem");
const QString StatusNotifierItem::menuPath = QStringLiteral("/MenuBar");

QVariantMap dbusMenuProperties(const MenuEntry& entry) {
    QVariantMap properties;
    if (entry.separator) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return properties;
    }
    QString label = QString::fromStdString(entry.caption);
    label.replace(QLatin1Char('_'), QStringLiteral("__"));
    properties.insert(QStringLiteral("label"), label);
    if (entry.disabled) properties.insert(QStringLiteral("enabled"), false);
    if (entry.checkable) {
        properties.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
        properties.insert(QStringLiteral("toggle-state"), entry.checked ? 1 : 0);
    }
    return properties;
}

DBusMenuLayout dbusMenuLayout(const std::vector<MenuEntry>& entries, int parentId, int depth,
                              const QStringList& names) {
    if (parentId != 0) {
        const MenuEntry* entry = entryWithId(entries, parentId);
        if (entry == nullptr) return {parentId, {}, {}};
        return {parentId, onlyNamed(dbusMenuProperties(*entry), names), {}};
    }
    DBusMenuLayout root{0, onlyNamed({{QStringLiteral("children-display"), QStringLiteral("submenu")}}, names), {}};
    if (depth == 0) return root;
    for (const MenuEntry& entry : entries) root.children.push_back({entry.id, onlyNamed(dbusMenuProperties(entry), names), {}});
    return root;
}

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, const QString& tip, const QList<QImage>& icon,
                                       Handlers handlers)
    : bus_(std::move(bus)), tip_(tip), images_(dbusImages(icon)), handlers_(std::move(handlers)) {
    registerDBusTypes();
    static int made = 0;
    service_ = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(::getpid()).arg(++made);
    itemObject_ = new QObject(this);
    new ItemAdaptor(itemObject_, *this);
    menuObject_ = new QObject(this);
    new MenuAdaptor(menuObject_, *this);
}

StatusNotifierItem::~StatusNotifierItem() {
    if (!onBus_) return;
    bus_.unregisterService(service_);
    bus_.unregisterObject(itemPath);
    bus_.unregisterObject(menuPath);
}

bool StatusNotifierItem::publish() {
    if (!bus_.registerObject(itemPath, itemObject_, QDBusConnection::ExportAdaptors) ||
        !bus_.registerObject(menuPath, menuObject_, QDBusConnection::ExportAdaptors)) {
        bus_.unregisterObject(itemPath);
        return false;
    }
    if (!bus_.registerService(service_)) {
        bus_.unregisterObject(itemPath);
        bus_.unregisterObject(menuPath);
        return false;
    }
    onBus_ = true;
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, QStringLiteral("/StatusNotifierWatcher"),
                                                       watcherService, QStringLiteral("RegisterStatusNotifierItem"));
    call << service_;
    auto* answer = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* reply) {
        reply->deleteLater();
        if (reply->isError() && handlers_.lost) handlers_.lost();
    });
    return true;
}

void StatusNotifierItem::menuMarksChanged() {
    if (refresh()) emit layoutUpdated(revision_, 0);
}

void StatusNotifierItem::activate() {
    // Posted: the host's call is answered first, and the window may take a while to come up.
    QMetaObject::invokeMethod(this, [this] { handlers_.activate(); }, Qt::QueuedConnection);
}

void StatusNotifierItem::askForContextMenu() {
    // The menu runs modal: the host's call must be answered first, not once the menu has closed.
    QMetaObject::invokeMethod(this, [this] { handlers_.contextMenu(); }, Qt::QueuedConnection);
}

DBusMenuLayout StatusNotifierItem::layout(int parentId, int depth, const QStringList& names, uint& revision) {
    refresh();
    revision = revision_;
    return dbusMenuLayout(published_, parentId, depth, names);
}

DBusMenuItemList StatusNotifierItem::groupProperties(const QList<int>& ids, const QStringList& names) {
    refresh();
    DBusMenuItemList items;
    if (ids.isEmpty() || ids.contains(0)) items << DBusMenuItem{0, dbusMenuLayout(published_, 0, 0, names).properties};
    for (const MenuEntry& entry : published_) {
        if (ids.isEmpty() || ids.contains(entry.id)) items << DBusMenuItem{entry.id, onlyNamed(dbusMenuProperties(entry), names)};
    }
    return items;
}

QVariant StatusNotifierItem::property(int id, const QString& name) {
    refresh();
    return dbusMenuLayout(published_, id, 0, {name}).properties.value(name, QString());
}

void StatusNotifierItem::event(int id, const QString& eventId) {
    if (eventId != QLatin1String("clicked")) return;  // "hovered", "opened", "closed": nothing to do
    // A command may run modal (the help box) or end the program: after the call is answered.
    QMetaObject::invokeMethod(this, [this, id] { handlers_.menuChosen(id); }, Qt::QueuedConnection);
}

QList<int> StatusNotifierItem::eventGroup(const DBusMenuEventList& events) {
    refresh();
    QList<int> unknown;
    for (const DBusMenuEvent& e : events) {
        if (e.id != 0 && entryWithId(published_, e.id) == nullptr) {
            unknown << e.id;
        } else {
            event(e.id, e.eventId);
        }
    }
    return unknown;
}

bool StatusNotifierItem::aboutToShow() {
    const bool changed = refresh();
    if (changed) emit layoutUpdated(revision_, 0);
    return changed;
}

bool StatusNotifierItem::refresh() {
    std::vector<MenuEntry> now = handlers_.menuEntries();
    if (now == published_) return false;
    published_ = std::move(now);
    ++revision_;
    return true;
}

}  // namespace fonika::qt

