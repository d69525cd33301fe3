#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

#include "app/lifecycle.h"
#include "chart_panel.h"
#include "ui/window_designs.h"

namespace fonika::qt {

namespace {

// The X server's answers, freed when they go.
template <class Reply>
struct XReply {
    Reply* reply;
    explicit XReply(Reply* r) : reply(r) {}
    ~XReply() { std::free(reply); }
    XReply(const XReply&) = delete;
    XReply& operator=(const XReply&) = delete;
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
    const XReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property; nothing when it has none.
std::optional<std::vector<std::uint32_t>> cardinals(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property,
                                                    xcb_atom_t type) {
    if (property == XCB_ATOM_NONE) return std::nullopt;
    const XReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, 4096), nullptr));
    if (!reply || reply->format != 32 || reply->type == XCB_ATOM_NONE) return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.reply));
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.reply) / 4);
}

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const ScreenRect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// Where the window is on the screen, when it is mapped.
std::optional<ScreenRect> mappedRect(xcb_connection_t* x, xcb_window_t window, xcb_window_t root) {
    const XReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
    const XReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
    const XReply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, window, root, 0, 0), nullptr));
    if (!geometry || !at) return std::nullopt;
    return ScreenRect{at->dst_x, at->dst_y, at->dst_x + geometry->width, at->dst_y + geometry->height};
}

// Whether a mapped window of another process lies above ours and overlaps it, by the window
// manager's stacking list (client windows, bottom to top) or, with no window manager, the
// root's children; nothing when ours is in neither.
std::optional<bool> coveredOnX(xcb_connection_t* x, xcb_window_t ours) {
    const xcb_setup_t* setup = xcb_get_setup(x);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem == 0) return std::nullopt;
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = atom(x, "_NET_WM_PID");
    const xcb_atom_t stateAtom = atom(x, "_NET_WM_STATE");
    const xcb_atom_t hiddenAtom = atom(x, "_NET_WM_STATE_HIDDEN");
    std::vector<std::uint32_t> stack;
    if (auto managed = cardinals(x, root, atom(x, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW)) {
        stack = std::move(*managed);
    } else {
        const XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr));
        if (!tree) return std::nullopt;
        const xcb_window_t* children = xcb_query_tree_children(tree.reply);
        stack.assign(children, children + xcb_query_tree_children_length(tree.reply));
    }
    std::size_t at = 0;
    while (at < stack.size() && stack[at] != ours) ++at;
    if (at == stack.size()) return std::nullopt;
    const std::optional<ScreenRect> mine = mappedRect(x, ours, root);
    if (!mine) return false;
    const auto self = static_cast<std::uint32_t>(::getpid());
    for (std::size_t n = at + 1; n < stack.size(); ++n) {
        const xcb_window_t above = stack[n];
        if (auto pid = cardinals(x, above, pidAtom, XCB_ATOM_CARDINAL); pid && !pid->empty() && pid->front() == self) {
            continue;  // the card, the menu, the about window: ours
        }
        if (auto state = cardinals(x, above, stateAtom, XCB_ATOM_ATOM)) {
            bool hidden = false;
            for (std::uint32_t s : *state) hidden = hidden || s == hiddenAtom;
            if (hidden) continue;  // minimised
        }
        if (const std::optional<ScreenRect> theirs = mappedRect(x, above, root); theirs && theirs->overlaps(*mine)) {
            return true;
        }
    }
    return false;
}

}  // namespace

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

bool MainWindow::isMinimised() const { return isVisible() && widget_->isMinimized(); }

bool MainWindow::isCovered() const {
    if (!isVisible() || widget_->isMinimized()) return false;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        if (const std::optional<bool> covered = coveredOnX(x11->connection(), static_cast<xcb_window_t>(widget_->winId()))) {
            return *covered;
        }
    }
    return !widget_->isActiveWindow();
}

void MainWindow::showInFront() {
    if (!exists()) return;
    widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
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
