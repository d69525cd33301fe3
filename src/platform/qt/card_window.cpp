#include "card_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "chart/card.h"
#include "main_window.h"
#include "pictures.h"
#include "ui/window_designs.h"
#include "window_frame.h"

namespace fonika::qt {

class CardWindow::Widget final : public QWidget {
public:
    Widget(QWidget* owner, Program& program)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), program_(program) {
        const Size size = cardWindowDesign().outerSize;
        setFixedSize(size.width, size.height);
        setCursor(Qt::SizeAllCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    PictureBytes card;
    bool movingBySystem = false;  // the window manager is moving the card

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        paintDialogFrame(painter, rect(), palette());
        const QRect client = frameClientRect(rect());
        painter.setClipRect(client);
        // The picture for this screen's ratio, made again only when the card or the ratio changes.
        if (shownCard_.natural.data() != card.natural.data() || shownRatio_ != devicePixelRatioF()) {
            shownRatio_ = devicePixelRatioF();
            shownCard_ = card;
            picture_ = pixmapForRatio(card, shownRatio_);
        }
        painter.drawPixmap(client.topLeft(), picture_);
    }

    void closeEvent(QCloseEvent* event) override {
        if (onCardCloseRequested(program_)) {
            event->accept();
        } else {
            event->ignore();
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            close();  // Esc closes the card: a close request, which the core turns into a hide
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            onCardLeftPress(program_);
        } else if (event->button() == Qt::RightButton) {
            onCardRightPress(program_);
        }
    }

    bool event(QEvent* event) override {
        switch (event->type()) {
            case QEvent::WindowDeactivate:
                // Losing the activation while shown is the card's loss of focus. Not so for a
                // hidden card (its own hiding deactivates it), nor while the window manager moves
                // it (the move grabs the keyboard until the button is released).
                if (QWidget::isVisible() && !movingBySystem) onCardLostFocus(program_);
                break;
            case QEvent::WindowActivate:
            case QEvent::Enter:
            case QEvent::MouseMove:
                movingBySystem = false;  // the move is over
                break;
            default:
                break;
        }
        return QWidget::event(event);
    }

private:
    Program& program_;
    PictureBytes shownCard_;
    qreal shownRatio_ = 0;
    QPixmap picture_;
};

void CardWindow::load() {
    if (widget_ != nullptr || owner_.widget() == nullptr) return;
    widget_ = new Widget(owner_.widget(), binding_.program());
    const Size size = cardWindowDesign().outerSize;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    widget_->move(screen.x() + (screen.width() - size.width) / 2,
                  screen.y() + (screen.height() - size.height) / 2);
}

bool CardWindow::exists() const { return widget_ != nullptr && owner_.exists(); }

void CardWindow::setPicture(PictureBytes gif) {
    if (!exists()) return;
    widget_->card = gif;
    widget_->update();
}

Size CardWindow::outerSize() const {
    if (!exists()) return cardWindowDesign().outerSize;
    const QSize s = widget_->frameGeometry().size();
    return {s.width(), s.height()};
}

void CardWindow::move(std::int32_t left, std::int32_t top) {
    if (exists()) widget_->move(left, top);
}

void CardWindow::show() {
    if (!exists()) return;
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void CardWindow::hide() {
    if (exists()) widget_->hide();
}

bool CardWindow::isVisible() const { return exists() && widget_->isVisible(); }

void CardWindow::dragWithPointer() {
    if (exists() && widget_->windowHandle() != nullptr) {
        widget_->movingBySystem = widget_->windowHandle()->startSystemMove();
    }
}

}  // namespace fonika::qt
