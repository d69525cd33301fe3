#include "about_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "link_label.h"
#include "main_window.h"
#include "pictures.h"
#include "app/help_about.h"
#include "ui/window_designs.h"
#include "window_frame.h"

namespace fonika::qt {

namespace {

QFont aboutFont(const AboutWindowDesign& design) {
    QFont font;
    // SimSun is rarely installed on Linux; the CJK fonts that are come next.
    font.setFamilies({QString::fromUtf8(design.fontName.data(), static_cast<qsizetype>(design.fontName.size())),
                      QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Zen Hei")});
    font.setPixelSize(design.fontPixelHeight);
    return font;
}

// 图片框1: the author picture; pressing it drags the window.
class PictureBox final : public StaticLabel {
public:
    PictureBox(QWidget* parent, Program& program) : StaticLabel(parent), program_(program) {
        setCursor(Qt::SizeAllCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() == Qt::LeftButton) onAboutPicturePressed(program_);
    }

private:
    Program& program_;
};

class AboutWidget final : public QWidget {
public:
    AboutWidget(QWidget* owner, const AboutWindowDesign& design, Program& program)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint),
          program_(program),
          design_(design),
          background_(design.background.red, design.background.green, design.background.blue) {
        setAttribute(Qt::WA_DeleteOnClose);
        setFixedSize(design.outerSize.width, design.outerSize.height);
        setFont(aboutFont(design));
        const QPoint client = frameClientRect(rect()).topLeft();
        for (const AboutControl& control : design.controls) {
            QLabel* label = nullptr;
            switch (control.kind) {
                case AboutControlKind::pictureBox:
                    author_ = new PictureBox(this, program);
                    label = author_;
                    break;
                case AboutControlKind::label: {
                    label = new StaticLabel(QString::fromUtf8(control.text.data(), static_cast<qsizetype>(control.text.size())), this);
                    QPalette p = label->palette();
                    p.setColor(QPalette::WindowText, QColor(design.labelColour.red, design.labelColour.green, design.labelColour.blue));
                    label->setPalette(p);
                    break;
                }
                case AboutControlKind::hyperlink:
                    label = new LinkLabel(this, design, control);
                    break;
            }
            label->setObjectName(QString::fromUtf8(control.name.data(), static_cast<qsizetype>(control.name.size())));
            label->setGeometry(client.x() + control.left, client.y() + control.top, control.width, control.height);
        }
        // The owner's screen is where the window opens.
        usePicturesFor(owner != nullptr ? owner->devicePixelRatioF() : qApp->devicePixelRatio());
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), background_);
        paintDialogFrame(painter, rect(), palette());
        const QRect client = frameClientRect(rect());
        if (ratio_ != devicePixelRatioF()) usePicturesFor(devicePixelRatioF());  // moved to another screen
        painter.setClipRect(client);
        painter.drawPixmap(client.topLeft(), logo_);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) onAboutBackgroundPressed(program_);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            close();  // Esc closes and destroys the window (WA_DeleteOnClose)
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    // Both pictures for a screen of this ratio, pixel for pixel.
    void usePicturesFor(qreal ratio) {
        ratio_ = ratio;
        logo_ = pixmapForRatio(design_.logo, ratio_);
        if (author_ != nullptr) author_->setPixmap(pixmapForRatio(design_.authorPicture, ratio_));
    }

    Program& program_;
    const AboutWindowDesign& design_;
    QLabel* author_ = nullptr;
    qreal ratio_ = 0;
    QPixmap logo_;
    QColor background_;
};

}  // namespace

bool AboutWindow::exists() const { return widget_ != nullptr && !widget_->isHidden() && owner_.exists(); }

void AboutWindow::open(const AboutWindowDesign& design) {
    if (owner_.widget() == nullptr) return;
    delete widget_;  // a closed one that has not been deleted yet
    widget_ = new AboutWidget(owner_.widget(), design, binding_.program());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    widget_->move(screen.x() + (screen.width() - design.outerSize.width) / 2,
                  screen.y() + (screen.height() - design.outerSize.height) / 2);
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

bool AboutWindow::isMinimised() const { return exists() && widget_->isMinimized(); }

void AboutWindow::restore() {
    if (exists()) widget_->showNormal();
}

void AboutWindow::activate() {
    if (!exists()) return;
    widget_->raise();
    widget_->activateWindow();
}

void AboutWindow::closeLater() {
    // close() hides the window now and deletes it once the press being handled has returned.
    if (exists()) widget_->close();
}

void AboutWindow::dragWithPointer() {
    if (exists() && widget_->windowHandle() != nullptr) widget_->windowHandle()->startSystemMove();
}

}  // namespace fonika::qt
