// 画板, the chart panel: the chart picture with the highlight frames drawn on it.
//   + ChartPanel (the port): a persistent 530 x 459 QPixmap; clear repaints the chart picture into
//     it (the picture is decoded when the panel first draws: a deferred future, or one that a
//     worker thread fulfils); rectangles are outlined with a 5 px solid pen centred on the edges (2 px
//     outside, 2 inside, square corners, hollow); the pen colour; the arrow or the pointing hand
//   + every drawing call is on the screen when it returns (a synchronous repaint of the area it
//     changed), so each frame of the press animation is seen although no event is served between
//     them; a clear repaints only where frames were drawn since the last one
//   + ChartView: the widget that shows the pixmap (frames survive covering) and turns mouse events
//     into the chart's events: moves (tracking on, buttons up or down), left press, left release,
//     right press; key state from the event's modifiers
//   - double-clicks do nothing: the second press of a double-click is no press
//   - the wheel, right releases and keys have no handler here
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <future>

#include "program/program.h"

namespace fonika::qt {

class ChartPanel final : public ChartPanelPort {
public:
    explicit ChartPanel(std::shared_future<QImage> chart);

    void clear() override;
    void drawRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) override;
    void setPenColour(Colour colour) override;
    PointerShape cursor() const override { return shape_; }
    void setCursor(PointerShape shape) override;
    Size size() const override;

    // The widget that shows the panel; it is repainted at every drawing and carries the cursor.
    void setView(QWidget* view);
    // The panel as it is drawn now.
    const QPixmap& canvas();

private:
    void paintChart(const QRect& area);
    void show(const QRect& area);

    std::shared_future<QImage> pending_;
    QPixmap chart_;
    QPixmap canvas_;
    QRect drawn_;  // where frames were drawn since the last clear
    QColor pen_;
    PointerShape shape_ = PointerShape::arrow;
    QPointer<QWidget> view_;
};

class ChartView final : public QWidget {
public:
    ChartView(QWidget* parent, ChartPanel& panel, Program& program);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ChartPanel& panel_;
    Program& program_;
};

// The key-state bits (keyCtrl, keyShift, keyAlt) of the modifiers held.
std::int32_t keyStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace fonika::qt
