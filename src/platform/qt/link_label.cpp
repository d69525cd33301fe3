#include "link_label.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QUrl>

namespace fonika::qt {

namespace {

QColor qColour(Colour c) { return QColor(c.red, c.green, c.blue); }

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

LinkLabel::LinkLabel(QWidget* parent, const AboutWindowDesign& design, const AboutControl& link)
    : QLabel(qText(link.text), parent), design_(design), openText_(QString::fromStdString(linkOpenText(link))) {
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    fitTextInto(link.width);
    updateColour();
}

void LinkLabel::fitTextInto(int width) {
    // Within the sunken edge every link keeps a margin on both sides. A text that would run into
    // the edge is set a pixel smaller at a time until it fits: a Latin address is wider in the CJK
    // fonts found on Linux than in the SimSun its box was laid out for.
    constexpr int margin = 3;
    const int room = width - 2 * frameWidth() - 2 * margin;
    QFont smaller = font();
    int pixels = smaller.pixelSize() > 0 ? smaller.pixelSize() : QFontMetrics(smaller).height();
    constexpr int smallest = 9;
    while (QFontMetrics(smaller).horizontalAdvance(text()) > room && pixels > smallest) {
        smaller.setPixelSize(--pixels);
    }
    if (smaller != font()) setFont(smaller);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    updateColour();
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    hovered_ = false;
    updateColour();
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (!click) return;
    if (QDesktopServices::openUrl(QUrl(openText_))) {
        visited_ = true;
        updateColour();
    }
}

void LinkLabel::updateColour() {
    QPalette p = palette();
    const Colour text = hovered_ ? design_.linkHoverColour
                        : visited_ ? design_.linkVisitedColour
                                   : design_.linkColour;
    p.setColor(QPalette::WindowText, qColour(text));
    p.setColor(QPalette::Window, qColour(design_.background));
    setPalette(p);
}

void StaticLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace fonika::qt
