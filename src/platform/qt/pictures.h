// Pictures from the media compiled into the program.
//   + a GIF (chart, cards, logo, author) as a QPixmap, decoded from memory by the program's own
//     decoder (no image-format plugin is loaded for them)
//   + a picture for a screen's device pixel ratio: the natural one at 1, the double one at 2 and
//     the double one averaged down between (the core's scaling, as the Windows program shows it),
//     with that ratio, so that it is drawn pixel for pixel at its natural logical size
//   + the program icon, every size of it
//   + a picture as a QImage on any thread (no display needed)
//   - nothing is read from disk
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

#include "platform/ports.h"

namespace fonika::qt {

// A null image or pixmap when the bytes are no GIF the decoder reads. Images decode on any thread.
QImage imageFromGif(Bytes gif);
QPixmap pixmapFromGif(Bytes gif);

// The scale of a device pixel ratio (1.5: 144 dpi).
DisplayScale scaleOfRatio(qreal devicePixelRatio);
// The picture's pixels for that scale (its device pixels, without a ratio of its own).
QImage imageForScale(const PictureBytes& picture, DisplayScale scale);
QPixmap pixmapForRatio(const PictureBytes& picture, qreal devicePixelRatio);

QList<QImage> programIconImages();
QIcon iconFromImages(const QList<QImage>& images);  // on the window thread

}  // namespace fonika::qt
