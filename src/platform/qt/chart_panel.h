// 画板, the chart panel: the chart picture with the highlight frames drawn on it.
//   + ChartPanel (the port): a persistent QPixmap of the chart; clear repaints the chart picture
//     into it (the picture is decoded when the panel first draws: a deferred future, or one that a
//     worker thread fulfils); rectangles are outlined with a 5 px solid band centred on the edges (2 px
//     outside, 2 inside, square corners, hollow); the pen colour; the arrow or the pointing hand
//   + at the scale of the view's screen (its device pixel ratio): the chart picture for that scale
//     and every frame drawn in device pixels from the chart's design pixels, as the Windows
//     program draws them, so that both are sharp; a view moved to a screen of another ratio gets
//     the panel anew at that ratio, with the frames drawn since the last clear
//   + every drawing call is on the screen when it returns (a synchronous repaint of the area it
//     changed), so each frame of the press animation is seen although no event is served between
//     them; a clear repaints only where frames were drawn since the last one
//   + ChartView: the widget that shows the pixmap (frames survive covering) and turns mouse events
//     into the chart's events, at the chart's design pixels (Qt's logical ones; on a scaled screen
//     Qt hands over whole logical pixels, so a device pixel on a cell's edge counts for the design
//     pixel nearest to it): moves (tracking on, buttons up or down), left press, left release,
//     right press; key state from the event's modifiers
//   - double-clicks do nothing: the second press of a double-click is no press
//   - the wheel, right releases and keys have no handler here
#pragma once

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <future>
#include <vector>

#include "program/program.h"

namespace fonika::qt {

class ChartPanel final : public ChartPanelPort {
public:
    // The chart picture comes decoded for the scale the window is expected at (the primary
    // screen's); at another scale the panel decodes its own.
    explicit ChartPanel(std::shared_future<QImage> chart, DisplayScale decodedFor = {});

    void clear() override;
    void drawRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) override;
    void setPenColour(Colour colour) override;
    PointerShape cursor() const override { return shape_; }
    void setCursor(PointerShape shape) override;
    Size size() const override;  // 530 x 459: Qt's sizes are logical pixels

    // The widget that shows the panel; it is repainted at every drawing and carries the cursor.
    void setView(QWidget* view);
    // The panel as it is drawn now, in the device pixels of the view's screen.
    const QPixmap& canvas();
    // Draws the panel at the painter's origin, pixel for pixel.
    void paint(QPainter& painter);
    // The scale of the view's screen, or the expected one while there is no view.
    DisplayScale scale() const;

private:
    struct Frame {
        QRect rectangle;  // design pixels
        QColor colour;
    };

    void makeCanvas(DisplayScale scale);
    void paintChart(const QRect& area);
    void outline(const Frame& frame);
    void show(const QRect& area);

    std::shared_future<QImage> pending_;
    DisplayScale decodedFor_;
    DisplayScale canvasScale_;
    QPixmap chart_;
    QPixmap canvas_;
    QRect drawn_;  // where frames were drawn since the last clear (device pixels)
    std::vector<Frame> frames_;  // and which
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
    // Where the event is, in the chart's design pixels.
    QPoint chartPoint(const QMouseEvent* event) const;

    ChartPanel& panel_;
    Program& program_;
};

// The key-state bits (keyCtrl, keyShift, keyAlt) of the modifiers held.
std::int32_t keyStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace fonika::qt
