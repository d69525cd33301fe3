#include "pictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace fonika::embedded {
// The program icon in its sizes, 16 to 256 pixels (generated from assets/icon/ by the build).
extern const Bytes appIcon[8];
}  // namespace fonika::embedded

namespace fonika::qt {

namespace {

// The format is known: no image plugin is asked to guess it (guessing loads every plugin, which
// costs the start-up a few milliseconds).
QImage readImage(Bytes bytes, const char* format) {
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

QImage imageFromGif(Bytes gif) { return readImage(gif, "gif"); }

QPixmap pixmapFromGif(Bytes gif) { return QPixmap::fromImage(imageFromGif(gif)); }

QList<QImage> programIconImages() {
    QList<QImage> images;
    for (const Bytes& png : embedded::appIcon) images << readImage(png, "png");
    return images;
}

QIcon iconFromImages(const QList<QImage>& images) {
    QIcon icon;
    for (const QImage& image : images) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

}  // namespace fonika::qt
