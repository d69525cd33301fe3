#include "pictures.h"

#include <QBuffer>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "formats/gif_decoder.h"
#include "formats/picture_scaling.h"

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

// The program icon's own sizes, handed out as they are. (Qt's default icon engine keeps every
// pixmap it hands out in the pixmap cache, whose clean-up timer then wakes the idle program.)
class SizesIconEngine final : public QIconEngine {
public:
    explicit SizesIconEngine(QList<QPixmap> pixmaps) : pixmaps_(std::move(pixmaps)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        const QPixmap& best = bestFor(size);
        if (best.isNull() || best.size() == size) return best;
        return best.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QList<QSize> sizes;
        for (const QPixmap& p : pixmaps_) sizes << p.size();
        return sizes;
    }

    QIconEngine* clone() const override { return new SizesIconEngine(pixmaps_); }

private:
    // The smallest size that covers the wanted one, or else the largest.
    const QPixmap& bestFor(const QSize& size) const {
        static const QPixmap none;
        const QPixmap* best = nullptr;
        for (const QPixmap& p : pixmaps_) {
            const bool covers = p.width() >= size.width() && p.height() >= size.height();
            if (best == nullptr) {
                best = &p;
            } else if (covers && (best->width() < size.width() || p.width() < best->width())) {
                best = &p;
            } else if (!covers && best->width() < size.width() && p.width() > best->width()) {
                best = &p;
            }
        }
        return best != nullptr ? *best : none;
    }

    QList<QPixmap> pixmaps_;
};

// Decoded pixels (0x00RRGGBB) as Qt's 32-bit RGB, whose unused top byte is set.
QImage imageOf(const std::optional<DecodedImage>& decoded) {
    if (!decoded) return {};
    QImage image(decoded->width, decoded->height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    const std::uint32_t* source = decoded->pixels.data();
    for (int y = 0; y < decoded->height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < decoded->width; ++x) row[x] = 0xFF000000u | *source++;
    }
    return image;
}

}  // namespace

// The program's own decoder, as on Windows: Qt's image reader would first load and read every
// image-format plugin on the system, which puts off the first paint of the chart by some
// milliseconds.
QImage imageFromGif(Bytes gif) { return imageOf(decodeGif(gif)); }

QPixmap pixmapFromGif(Bytes gif) { return QPixmap::fromImage(imageFromGif(gif)); }

DisplayScale scaleOfRatio(qreal devicePixelRatio) { return DisplayScale{qRound(96 * devicePixelRatio)}; }

QImage imageForScale(const PictureBytes& picture, DisplayScale scale) { return imageOf(decodeForScale(picture, scale)); }

QPixmap pixmapForRatio(const PictureBytes& picture, qreal devicePixelRatio) {
    const DisplayScale scale = scaleOfRatio(devicePixelRatio);
    QPixmap pixmap = QPixmap::fromImage(imageForScale(picture, scale));
    pixmap.setDevicePixelRatio(scale.factor());
    return pixmap;
}

QList<QImage> programIconImages() {
    QList<QImage> images;
    for (const Bytes& png : embedded::appIcon) images << readImage(png, "png");
    return images;
}

QIcon iconFromImages(const QList<QImage>& images) {
    QList<QPixmap> pixmaps;
    for (const QImage& image : images) pixmaps << QPixmap::fromImage(image);
    return QIcon(new SizesIconEngine(std::move(pixmaps)));
}

}  // namespace fonika::qt
