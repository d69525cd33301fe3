#include "tray_icon.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMouseEvent>

#include "app/commands.h"
#include "pictures.h"
#include "shell/notify_icon.h"
#include "status_notifier_item.h"

namespace fonika::qt {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

}  // namespace

TrayIcon::TrayIcon(ProgramBinding& binding) : binding_(binding) {
    graceTimer_.setSingleShot(true);
    graceTimer_.setInterval(trayGraceMs);
    connect(&graceTimer_, &QTimer::timeout, this, &TrayIcon::checkPlaced);
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::showIcon(std::string_view tip) {
    tip_ = QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size()));
    shown_ = true;
    if (!started_) {
        // Made as soon as the event loop runs, before any user input: the status icon (and its
        // look for a D-Bus tray host) then costs the first window nothing.
        started_ = true;
        QTimer::singleShot(0, this, [this] { start(); });
        return;
    }
    chooseTray();
}

void TrayIcon::start() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        watcher_ = std::make_unique<QDBusServiceWatcher>(watcherService, bus,
                                                         QDBusServiceWatcher::WatchForOwnerChange);
        connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this] {
                    // The watcher went, or a new one came (which has no items yet, and a host
                    // only once one registers with it).
                    item_.reset();
                    chooseTray();
                });
        bus.connect(watcherService, watcherPath, watcherService, QStringLiteral("StatusNotifierHostRegistered"),
                    this, SLOT(hostRegistered()));
    }
    chooseTray();
    graceTimer_.start();
}

void TrayIcon::hostRegistered() { chooseTray(); }

void TrayIcon::chooseTray() {
    if (!shown_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcherService)) {
        noHost();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* reply) {
        reply->deleteLater();
        const QDBusPendingReply<QDBusVariant> host = *reply;
        if (host.isValid() && host.value().variant().toBool()) {
            useStatusNotifier();
        } else {
            noHost();
        }
    });
}

void TrayIcon::useStatusNotifier() {
    if (!shown_) return;
    if (item_) return;
    icon_.reset();
    usedStatusNotifier_ = true;
    StatusNotifierItem::Handlers handlers;
    handlers.activate = [this] {
        if (shown_) onNotifyIconMouse(binding_.program(), notifyIconLeftButtonDown);
    };
    handlers.contextMenu = [this] { menuRequested(); };
    handlers.menuEntries = [this] { return notifyIconMenuEntries(binding_.program()); };
    handlers.menuChosen = [this](std::int32_t id) {
        if (shown_) onNotifyIconMenuChosen(binding_.program(), id);
    };
    handlers.lost = [this] {
        item_.reset();
        useEmbedded();
    };
    item_ = std::make_unique<StatusNotifierItem>(QDBusConnection::sessionBus(), tip_, programIconImages(),
                                                 std::move(handlers));
    if (!item_->publish()) {
        item_.reset();
        useEmbedded();
    }
}

void TrayIcon::noHost() {
    item_.reset();
    // Qt settles on its tray once, when its first tray icon is made: made while no D-Bus host is
    // there, the icon stays in the X tray for good. A program that began on a D-Bus tray makes
    // none later, where Qt might settle on a D-Bus host that has just come (and put an icon of its
    // own beside the program's): it waits for the host instead.
    if (qtSettledOnX_ || !usedStatusNotifier_) {
        qtSettledOnX_ = true;
        useEmbedded();
    }
}

void TrayIcon::useEmbedded() {
    if (!shown_) return;
    item_.reset();
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>(QApplication::windowIcon());
        connect(icon_.get(), &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    }
    icon_->setToolTip(tip_);
    icon_->show();  // also without a tray: Qt docks it when one appears
}

void TrayIcon::checkPlaced() {
    if (!shown_ || item_) return;
    // Asked only while no D-Bus host is there: Qt then settles on the X tray for good.
    if (icon_ && QSystemTrayIcon::isSystemTrayAvailable()) return;
    onNoNotificationArea(binding_.program());
}

void TrayIcon::hideIcon() {
    shown_ = false;
    graceTimer_.stop();
    item_.reset();
    if (icon_) icon_->hide();
}

void TrayIcon::menuMarksChanged() {
    if (item_) item_->menuMarksChanged();
}

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:  // the left button went down
            if (shown_) onNotifyIconMouse(binding_.program(), notifyIconLeftButtonDown);
            break;
        case QSystemTrayIcon::Context:
            // The right button went down on an embedded icon: the menu opens on its release.
            // A status icon on D-Bus reports no buttons: then this is the whole click.
            if (QGuiApplication::mouseButtons() & Qt::RightButton) {
                if (!awaitingRightRelease_) qApp->installEventFilter(this);
                awaitingRightRelease_ = true;
            } else {
                // Posted, as the icon's messages are: the menu runs modal, and the tray host's
                // call must be answered first rather than once the menu has closed.
                QMetaObject::invokeMethod(this, [this] { menuRequested(); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
    }
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (awaitingRightRelease_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        awaitingRightRelease_ = false;
        qApp->removeEventFilter(this);
        // After the release has been handled, as a posted message would arrive.
        QMetaObject::invokeMethod(this, [this] { menuRequested(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void TrayIcon::menuRequested() {
    // Posted: by the time it arrives the icon may have gone with the main window.
    if (shown_) onNotifyIconMouse(binding_.program(), notifyIconRightButtonUp);
}

}  // namespace fonika::qt
