#include "window_frame.h"

#include <qdrawutil.h>

namespace fonika::qt {

void paintDialogFrame(QPainter& painter, const QRect& outer, const QPalette& palette) {
    qDrawWinPanel(&painter, outer, palette, false);  // the raised dialog edge
    painter.setPen(palette.color(QPalette::Button));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outer.adjusted(2, 2, -3, -3));  // one pixel of button face
    qDrawWinPanel(&painter, outer.adjusted(3, 3, -3, -3), palette, true);  // the sunken client edge
}

}  // namespace fonika::qt
