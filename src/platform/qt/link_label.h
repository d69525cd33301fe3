// A hyperlink of the about window.
//   + its text centred on one line inside a thin sunken edge, in the window's font, with a margin
//     of 3 px on both sides (a text too wide for that is set smaller until it fits)
//   + blue, red while the pointer is over it, magenta once it has been opened
//   + the pointing-hand cursor; a click opens the target through the desktop
//     (QDesktopServices: the default browser, or the mail program for a mailto: address)
//   - the press does not reach the window below: a click on a link never closes the about window
#pragma once

#include <QLabel>

#include "ui/window_designs.h"

namespace fonika::qt {

class LinkLabel final : public QLabel {
public:
    LinkLabel(QWidget* parent, const AboutWindowDesign& design, const AboutControl& link);

    bool visited() const { return visited_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fitTextInto(int width);
    void updateColour();

    const AboutWindowDesign& design_;
    QString openText_;
    bool hovered_ = false;
    bool pressed_ = false;
    bool visited_ = false;
};

// A label or a picture box of the about window: a press on it stays on it.
class StaticLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace fonika::qt
