// Pictures from the media compiled into the program.
//   + a GIF (chart, cards, logo, author) as a QPixmap, decoded from memory by the program's own
//     decoder (no image-format plugin is loaded for them)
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

QList<QImage> programIconImages();
QIcon iconFromImages(const QList<QImage>& images);  // on the window thread

}  // namespace fonika::qt
