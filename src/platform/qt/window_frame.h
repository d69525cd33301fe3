// The frame of the card and the about window: a fixed dialog frame (raised, 3 pixels) around a
// sunken client edge (2 pixels), drawn as a classic Windows dialog draws it. Both windows are
// frameless for the window manager; they paint this frame themselves.
#pragma once

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace fonika::qt {

inline constexpr int framePixels = 5;  // on each side

// The client area inside the frame of a window of that outer rectangle.
inline QRect frameClientRect(const QRect& outer) {
    return outer.adjusted(framePixels, framePixels, -framePixels, -framePixels);
}

void paintDialogFrame(QPainter& painter, const QRect& outer, const QPalette& palette);

}  // namespace fonika::qt
