#include "chart_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>

#include "app/commands.h"
#include "chart/pointer.h"
#include "pictures.h"
#include "ui/window_designs.h"

namespace fonika::qt {

ChartPanel::ChartPanel(std::shared_future<QImage> chart, DisplayScale decodedFor)
    : pending_(std::move(chart)), decodedFor_(decodedFor) {
    const Colour pen = mainWindowDesign().initialPen;
    pen_ = QColor(pen.red, pen.green, pen.blue);
}

DisplayScale ChartPanel::scale() const {
    return view_ ? scaleOfRatio(view_->devicePixelRatioF()) : decodedFor_;
}

const QPixmap& ChartPanel::canvas() {
    const DisplayScale wanted = scale();
    if (canvas_.isNull() || !(wanted == canvasScale_)) makeCanvas(wanted);
    return canvas_;
}

void ChartPanel::makeCanvas(DisplayScale scale) {
    canvasScale_ = scale;
    const bool decoded = scale == decodedFor_ && pending_.valid();
    chart_ = QPixmap::fromImage(decoded ? pending_.get() : imageForScale(mainWindowDesign().chartPicture, scale));
    // Every device pixel the view covers: a scaled size may end inside a pixel.
    const Size size = mainWindowDesign().panelSize;
    canvas_ = QPixmap(qCeil(size.width * scale.factor()), qCeil(size.height * scale.factor()));
    drawn_ = QRect();
    paintChart(canvas_.rect());
    // The frames on the chart stay, at the new scale, each in its own colour.
    for (const Frame& frame : frames_) outline(frame);
}

void ChartPanel::paint(QPainter& painter) {
    canvas();
    // Drawn with the screen's ratio, the device pixels land one for one (the ratio is the canvas's
    // only while it is drawn: painting into it goes by device pixels).
    canvas_.setDevicePixelRatio(canvasScale_.factor());
    painter.drawPixmap(0, 0, canvas_);
    canvas_.setDevicePixelRatio(1);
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
    frames_.clear();
    const QRect drawn = drawn_;
    drawn_ = QRect();
    if (drawn.isEmpty()) return;
    paintChart(drawn);
    show(drawn);
}

void ChartPanel::drawRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom) {
    canvas();
    const Frame frame{QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                            QPoint(std::max(left, right), std::max(top, bottom))),
                      pen_};
    frames_.push_back(frame);
    outline(frame);
}

void ChartPanel::outline(const Frame& frame) {
    const DisplayScale scale = canvasScale_;
    const QRect& r = frame.rectangle;
    // The pen's band in device pixels, centred on the scaled edges: a 5 px pen on x = l covers
    // l - 2 .. l + 2.
    const int pen = scale.toScreen(mainWindowDesign().penWidth);
    const int half = pen / 2;
    const QRect outer(QPoint(scale.toScreen(r.left()) - half, scale.toScreen(r.top()) - half),
                      QPoint(scale.toScreen(r.right()) - half + pen - 1, scale.toScreen(r.bottom()) - half + pen - 1));
    const QRect inner = outer.adjusted(pen, pen, -pen, -pen);
    QPainter painter(&canvas_);
    if (inner.isEmpty()) {
        painter.fillRect(outer, frame.colour);
    } else {
        painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), pen), frame.colour);
        painter.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), pen), frame.colour);
        painter.fillRect(QRect(outer.left(), inner.top(), pen, inner.height()), frame.colour);
        painter.fillRect(QRect(inner.right() + 1, inner.top(), pen, inner.height()), frame.colour);
    }
    painter.end();
    const QRect area = outer & canvas_.rect();
    drawn_ |= area;
    show(area);
}

void ChartPanel::show(const QRect& area) {
    // Painted now, not at the next turn of the event loop: the press animation sleeps between its
    // frames without serving events, and each frame must be seen.
    if (!view_ || !view_->isVisible() || area.isEmpty()) return;
    const qreal f = canvasScale_.factor();
    const QRectF logical(area.x() / f, area.y() / f, area.width() / f, area.height() / f);
    view_->repaint(logical.toAlignedRect());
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
    panel_.paint(painter);
}

QPoint ChartView::chartPoint(const QMouseEvent* event) const {
    // Qt's logical pixels are the chart's design pixels. A position Qt gives to a fraction (the
    // device pixel's own place) names the design pixel under the device pixel's centre; one that
    // Qt has rounded to a whole logical pixel names that pixel.
    const qreal half = 0.5 / panel_.scale().factor();
    const QPointF p = event->position();
    return {qFloor(p.x() + half), qFloor(p.y() + half)};
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = chartPoint(event);
    onChartPointerMoved(program_, p.x(), p.y(), keyStateOf(event->modifiers()));
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = chartPoint(event);
    if (event->button() == Qt::LeftButton) {
        onChartLeftPressed(program_, p.x(), p.y(), keyStateOf(event->modifiers()));
    } else if (event->button() == Qt::RightButton) {
        onChartRightPressed(program_);
    }
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = chartPoint(event);
    if (event->button() == Qt::LeftButton) {
        onChartLeftReleased(program_, p.x(), p.y(), keyStateOf(event->modifiers()));
    }
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    // The second press of a double-click is no press (QWidget would call mousePressEvent).
}

}  // namespace fonika::qt
