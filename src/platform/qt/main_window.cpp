#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include "app/lifecycle.h"
#include "chart_panel.h"
#include "ui/window_designs.h"

namespace fonika::qt {

class MainWindow::Widget final : public QWidget {
public:
    explicit Widget(MainWindow& window)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
          window_(window) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        if (window_.closeRequested()) {
            event->accept();
        } else {
            event->ignore();
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && window_.escCloses_) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    MainWindow& window_;
};

MainWindow::MainWindow(ChartPanel& panel, ProgramBinding& binding) : panel_(panel), binding_(binding) {}

MainWindow::~MainWindow() { delete widget_; }

void MainWindow::load() {
    const MainWindowDesign& design = mainWindowDesign();
    auto* widget = new Widget(*this);
    widget_ = widget;
    widget->setWindowTitle(QString::fromUtf8(design.caption.data(), static_cast<qsizetype>(design.caption.size())));
    widget->setFixedSize(design.nominalOuterSize.width, design.nominalOuterSize.height);
    new ChartView(widget, panel_, binding_.program());
    // Centred on the whole primary screen with the nominal outer size, truncated. Moved before
    // its native window exists, the point is the frame's corner: the window manager puts the
    // frame there when it first maps the window.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    widget->move(screen.x() + (screen.width() - design.nominalOuterSize.width) / 2,
                 screen.y() + (screen.height() - design.nominalOuterSize.height) / 2);
}

bool MainWindow::exists() const { return widget_ != nullptr && !destroyed_; }

bool MainWindow::isVisible() const { return exists() && widget_->isVisible(); }

void MainWindow::setVisible(bool visible) {
    if (!exists()) return;
    widget_->setVisible(visible);
    if (visible) {
        widget_->raise();
        widget_->activateWindow();
    }
}

void MainWindow::setAlwaysOnTop(bool onTop) {
    if (!exists()) return;
    if (widget_->windowHandle() == nullptr) {
        // No native window yet (before the first show): it is made with the flag.
        widget_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        return;
    }
    // On the native window only: QWidget::setWindowFlag would recreate (remap) the window. The
    // widget's own flags are kept in step without telling the window system again.
    widget_->overrideWindowFlags(widget_->windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop));
    widget_->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

Size MainWindow::outerSize() const {
    if (!exists()) return {};
    const QSize s = widget_->frameGeometry().size();
    return {s.width(), s.height()};
}

Size MainWindow::clientSize() const {
    if (!exists()) return {};
    return {widget_->width(), widget_->height()};
}

void MainWindow::setOuterSize(Size size) {
    if (!exists()) return;
    const QSize frame = widget_->frameGeometry().size() - widget_->size();
    widget_->setFixedSize(size.width - frame.width(), size.height - frame.height());
}

QWidget* MainWindow::widget() const { return exists() ? widget_.data() : nullptr; }

void MainWindow::requestClose() {
    if (exists()) widget_->close();
}

bool MainWindow::closeRequested() {
    if (!exists()) return true;
    if (!onMainWindowCloseRequested(binding_.program())) return false;
    destroyWindow();
    return true;
}

void MainWindow::destroyWindow() {
    // The core hears first that the window is going (the icon goes), then the window and the
    // windows it owns go. The widget itself is deleted once the event being handled has returned.
    onMainWindowGoing(binding_.program());
    destroyed_ = true;
    for (QObject* child : widget_->children()) {
        auto* owned = qobject_cast<QWidget*>(child);
        if (owned != nullptr && owned->isWindow()) owned->hide();
    }
    widget_->hide();
    widget_->deleteLater();
    // The program ends with its main window. exit() rather than quit(): quit() would first ask
    // every window to close, and the card refuses.
    QCoreApplication::exit(0);
}

}  // namespace fonika::qt
