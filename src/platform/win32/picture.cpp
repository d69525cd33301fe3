#include "platform/win32/picture.h"

#include <cstring>
#include <utility>

#include "formats/picture_scaling.h"

namespace fonika::win32 {

PixelBitmap pixelBitmapOf(const PictureBytes& picture, DisplayScale scale) {
    const std::optional<DecodedImage> image = decodeForScale(picture, scale);
    if (!image) return {};
    void* bits = nullptr;
    HBITMAP bitmap = newPixelBitmap(image->width, image->height, &bits);
    if (bitmap == nullptr) return {};
    std::memcpy(bits, image->pixels.data(), image->pixels.size() * sizeof image->pixels[0]);
    return {bitmap, image->width, image->height};
}

HBITMAP newPixelBitmap(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

Picture::Picture(const PictureBytes& picture, DisplayScale scale) : Picture(pixelBitmapOf(picture, scale)) {}

Picture::Picture(PixelBitmap pixels) : bitmap_(pixels.bitmap), width_(pixels.width), height_(pixels.height) {
    if (bitmap_ == nullptr) return;
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
}

Picture::~Picture() { release(); }

Picture::Picture(Picture&& other) noexcept { *this = std::move(other); }

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        release();
        dc_ = std::exchange(other.dc_, nullptr);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        previous_ = std::exchange(other.previous_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

void Picture::release() {
    if (dc_ != nullptr) {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        dc_ = nullptr;
    }
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
        bitmap_ = nullptr;
    }
}

void Picture::draw(HDC target, int x, int y) const {
    if (dc_ != nullptr) BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}

}  // namespace fonika::win32
