// The embedded GIF pictures as GDI bitmaps.
// Implements: GIF bytes held in memory decoded (gif_decoder) into a 32-bit DIB section that the
// picture owns, together with a memory DC that holds it selected, ready for BitBlt; for a scaled
// screen the picture's double, at the screen's size of the natural one (picture_scaling). (Our
// own decoder rather than the system's OLE picture service: that one starts COM and the imaging
// component at start-up, which costs the program a quarter of its start.)
// Does not: tile or animate; only the first frame of a GIF is shown.
#pragma once

#include <windows.h>

#include "platform/ports.h"

namespace fonika::win32 {

// A top-down 32-bit DIB section (0x00RRGGBB pixels, the first row at `*bits`), nullptr on failure.
// Drawing on it needs no screen: under Wine the screen's DC costs the first window a twentieth of
// its start.
HBITMAP newPixelBitmap(int width, int height, void** bits);

// A DIB section with the decoded pixels of a picture for a screen's scale, and its size; no bitmap
// when the bytes could not be decoded. Made on any thread (it needs no DC); whoever holds it
// deletes the bitmap.
struct PixelBitmap {
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
};
PixelBitmap pixelBitmapOf(const PictureBytes& picture, DisplayScale scale);

// A decoded picture selected into its own memory DC; empty when the bytes could not be decoded.
class Picture {
public:
    Picture() = default;
    Picture(const PictureBytes& picture, DisplayScale scale);
    // Takes the bitmap over.
    explicit Picture(PixelBitmap pixels);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;

    bool empty() const { return dc_ == nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Copies the picture at its natural size with its top-left corner at (x, y).
    void draw(HDC target, int x, int y) const;
    HDC dc() const { return dc_; }

private:
    void release();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace fonika::win32
