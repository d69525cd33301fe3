#include "chart_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "app/commands.h"
#include "chart/pointer.h"
#include "ui/window_designs.h"

namespace fonika::qt {

ChartPanel::ChartPanel(std::shared_future<QImage> chart) : pending_(std::move(chart)) {
    const Colour pen = mainWindowDesign().initialPen;
    pen_ = QColor(pen.red, pen.green, pen.blue);
}

const QPixmap& ChartPanel::canvas() {
    if (canvas_.isNull()) {
        chart_ = QPixmap::fromImage(pending_.get());
        const Size size = mainWindowDesign().panelSize;
        canvas_ = QPixmap(size.width, size.height);
        paintChart(canvas_.rect());
    }
    return canvas_;
}

void ChartPanel::paintChart(const QRect& area) {
    QPainter painter(&canvas_);
    painter.setClipRect(area);
    painter.fillRect(area, QColor(0xF0, 0xF0, 0xF0));  // button face, where no picture
    painter.drawPixmap(0, 0, chart_);
}

void ChartPanel::clear() {
    if (canvas_.isNull()) {
        canvas();  // paints the chart into a new canvas
        show(canvas_.rect());
        return;
    }
    // Only the frames drawn since the last clear differ from the chart picture.
    const QRect drawn = drawn_;
    drawn_ = QRect();
    if (drawn.isEmpty()) return;
    paintChart(drawn);
    show(drawn);
}

void ChartPanel::drawRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom) {
    const int l = std::min(left, right);
    const int r = std::max(left, right);
    const int t = std::min(top, bottom);
    const int b = std::max(top, bottom);
    canvas();
    QPainter painter(&canvas_);
    // Aliased, the pen is centred on the pixel edges: a 5 px pen on x = l covers l - 2 .. l + 2.
    QPen pen(pen_, mainWindowDesign().penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(l + 0.5, t + 0.5, r - l, b - t));
    painter.end();
    const int reach = mainWindowDesign().penWidth / 2 + 1;
    const QRect area = QRect(QPoint(l, t), QPoint(r, b)).adjusted(-reach, -reach, reach, reach) & canvas_.rect();
    drawn_ |= area;
    show(area);
}

void ChartPanel::show(const QRect& area) {
    // Painted now, not at the next turn of the event loop: the press animation sleeps between its
    // frames without serving events, and each frame must be seen.
    if (view_ && view_->isVisible()) view_->repaint(area);
}

void ChartPanel::setPenColour(Colour colour) { pen_ = QColor(colour.red, colour.green, colour.blue); }

void ChartPanel::setCursor(PointerShape shape) {
    shape_ = shape;
    if (view_) view_->setCursor(shape == PointerShape::hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

Size ChartPanel::size() const { return mainWindowDesign().panelSize; }

void ChartPanel::setView(QWidget* view) {
    view_ = view;
    setCursor(shape_);
}

std::int32_t keyStateOf(Qt::KeyboardModifiers modifiers) {
    std::int32_t state = 0;
    if (modifiers & Qt::ControlModifier) state |= keyCtrl;
    if (modifiers & Qt::ShiftModifier) state |= keyShift;
    if (modifiers & Qt::AltModifier) state |= keyAlt;
    return state;
}

ChartView::ChartView(QWidget* parent, ChartPanel& panel, Program& program)
    : QWidget(parent), panel_(panel), program_(program) {
    const Size size = panel.size();
    setFixedSize(size.width, size.height);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    panel_.setView(this);
}

void ChartView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, panel_.canvas());
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    onChartPointerMoved(program_, p.x(), p.y(), keyStateOf(event->modifiers()));
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        onChartLeftPressed(program_, p.x(), p.y(), keyStateOf(event->modifiers()));
    } else if (event->button() == Qt::RightButton) {
        onChartRightPressed(program_);
    }
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        onChartLeftReleased(program_, p.x(), p.y(), keyStateOf(event->modifiers()));
    }
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    // The second press of a double-click is no press (QWidget would call mousePressEvent).
}

}  // namespace fonika::qt
