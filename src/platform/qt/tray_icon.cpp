#include "tray_icon.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "app/commands.h"

namespace fonika::qt {

TrayIcon::TrayIcon(ProgramBinding& binding) : binding_(binding) {}

TrayIcon::~TrayIcon() = default;

void TrayIcon::showIcon(std::string_view tip) {
    tip_ = QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size()));
    shown_ = true;
    if (icon_) {
        icon_->setToolTip(tip_);
        icon_->show();
        return;
    }
    // Made as soon as the event loop runs, before any user input: the status icon (and its look
    // for a D-Bus tray host) then costs the first window nothing.
    if (!creationPosted_) {
        creationPosted_ = true;
        QTimer::singleShot(0, this, [this] { create(); });
    }
}

void TrayIcon::create() {
    icon_ = std::make_unique<QSystemTrayIcon>(QApplication::windowIcon());
    connect(icon_.get(), &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    icon_->setToolTip(tip_);
    icon_->setVisible(shown_);  // also without a tray host: Qt docks it when one appears
}

void TrayIcon::hideIcon() {
    shown_ = false;
    if (icon_) icon_->hide();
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
