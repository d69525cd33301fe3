"""Shared drawing and GIF helpers for the picture generators.

Everything here is deterministic: shapes are rasterised with a fixed supersampling grid, text is
rendered by FreeType through Pillow, and colours are reduced to a palette without dithering so that
the flat colours of the artwork stay exact.
"""

import io
import os

from . import pinned  # before Pillow's fonts: it fixes FreeType's start-up settings

import numpy as np  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO_ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(REPO_ROOT, "assets")
# The pictures drawn at twice their size, for 200 % screens, under the same names.
ASSETS_2X = os.path.join(ASSETS, "2x")

# ---------------------------------------------------------------------------------------------
# Fonts: the pinned files (pinned.py), by short name: "cjk", "cjk-bold", "dejavu", "dejavu-bold",
# "charis-bold".  Chinese text needs the CJK face; the IPA letters (ʃ ʒ ŋ ɔ ʌ ə ɛ ː ...) are
# missing from Noto Sans CJK, so symbols use DejaVu Sans or Charis SIL.

font = pinned.font


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


# ---------------------------------------------------------------------------------------------
# Coverage masks.  Pixel (x, y) is the unit square [x, x+1) x [y, y+1); a shape whose edges lie on
# whole pixel boundaries therefore gets exact 0/1 coverage and keeps its colour exact.

SS = 8  # samples per pixel along each axis


def _sample_grid(width, height, ss):
    offs = (np.arange(ss) + 0.5) / ss
    xs = (np.arange(width)[:, None] + offs[None, :]).reshape(-1)
    ys = (np.arange(height)[:, None] + offs[None, :]).reshape(-1)
    return np.meshgrid(xs, ys)


def coverage(width, height, inside, ss=SS):
    """Fraction 0..1 of each pixel covered by the shape; inside(x, y) takes sample arrays;
    ss samples per pixel along each axis."""
    gx, gy = _sample_grid(width, height, ss)
    hit = inside(gx, gy).astype(np.float32)
    return hit.reshape(height, ss, width, ss).mean(axis=(1, 3))


def rounded_rect(x0, y0, x1, y1, radii):
    """Inside-test for the rectangle covering pixels x0..x1, y0..y1 (inclusive).

    radii = (top-left, top-right, bottom-right, bottom-left) corner radii in pixels."""
    X0, Y0, X1, Y1 = x0, y0, x1 + 1, y1 + 1
    tl, tr, br, bl = radii

    def inside(x, y):
        ok = (x >= X0) & (x < X1) & (y >= Y0) & (y < Y1)
        for r, cx, cy, sx, sy in ((tl, X0 + tl, Y0 + tl, -1, -1), (tr, X1 - tr, Y0 + tr, 1, -1),
                                  (br, X1 - br, Y1 - br, 1, 1), (bl, X0 + bl, Y1 - bl, -1, 1)):
            if r <= 0:
                continue
            corner = ((x - cx) * sx > 0) & ((y - cy) * sy > 0)
            ok &= ~corner | ((x - cx) ** 2 + (y - cy) ** 2 <= r * r)
        return ok
    return inside


def stadium(x0, y0, x1, y1):
    """A rounded bar whose short sides are full half-circles (pixels x0..x1, y0..y1 inclusive)."""
    r = min(x1 + 1 - x0, y1 + 1 - y0) / 2.0
    return rounded_rect(x0, y0, x1, y1, (r, r, r, r))


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


class Canvas:
    """An RGB float canvas with alpha compositing of coverage masks and text.

    Drawing is described in picture units: the pixels of the picture at its natural size. With
    scale 2 the canvas holds twice as many pixels along each axis and every shape is resolved on
    that finer grid (its inside-test is asked at sample points in picture units), fonts come at
    twice the size and positions are doubled: the picture drawn anew for a 200 % screen, not
    enlarged. width and height stay in picture units; text masks and ink boxes are in canvas
    pixels."""

    def __init__(self, width, height, colour, scale=1):
        self.width, self.height, self.scale = width, height, scale
        self.px = np.empty((height * scale, width * scale, 3), np.float64)
        self.px[:, :] = hex_rgb(colour) if isinstance(colour, str) else colour

    def font(self, name, size):
        """A pinned font at `size` picture pixels, in canvas pixels."""
        return font(name, size * self.scale)

    def paint(self, mask, colour, box=(0, 0)):
        """Blend colour over the canvas with the given 0..1 mask placed at box (left, top)."""
        x, y = box
        h, w = mask.shape
        # Clip to the canvas.
        sx0, sy0 = max(0, -x), max(0, -y)
        sx1, sy1 = min(w, self.px.shape[1] - x), min(h, self.px.shape[0] - y)
        if sx0 >= sx1 or sy0 >= sy1:
            return
        m = mask[sy0:sy1, sx0:sx1, None]
        c = np.array(hex_rgb(colour) if isinstance(colour, str) else colour, np.float64)
        region = self.px[y + sy0:y + sy1, x + sx0:x + sx1]
        region[:] = region * (1.0 - m) + c * m

    def fill(self, inside, colour, bounds=None):
        """Fill a shape; bounds (x0, y0, x1, y1) limits the work to a box around it."""
        if bounds is None:
            bounds = (0, 0, self.width - 1, self.height - 1)
        x0, y0, x1, y1 = bounds
        k = self.scale
        w, h = (x1 - x0 + 1) * k, (y1 - y0 + 1) * k
        # The same sample points as on the natural-size picture (SS to a picture pixel), each
        # canvas pixel made of the samples that fall in it.
        mask = coverage(w, h, lambda x, y: inside(x / k + x0, y / k + y0), SS // k)
        self.paint(mask, colour, (x0 * k, y0 * k))

    def rect(self, x0, y0, x1, y1, colour):
        """Solid axis-aligned rectangle covering pixels x0..x1, y0..y1 (exact colour)."""
        k = self.scale
        self.px[y0 * k:(y1 + 1) * k, x0 * k:(x1 + 1) * k] = hex_rgb(colour)

    def text(self, s, fnt, colour, x, y, anchor="mm"):
        """Draw text with Pillow's anchor convention at (x, y); fnt from self.font."""
        mask, (left, top) = text_mask(s, fnt, int(round(x * self.scale)),
                                      int(round(y * self.scale)), anchor)
        self.paint(mask, colour, (left, top))

    def ink_text(self, s, fnt, colour, cx, cy=None, baseline=None):
        """Draw text centred on its ink: horizontally on cx; vertically on cy, or on a baseline
        (all in picture units); fnt from self.font."""
        mask, ink = text_ink(s, fnt)
        ix0, iy0, ix1, iy1 = ink  # relative to the baseline-left origin
        k = self.scale
        left = int(round(cx * k - (ix1 - ix0) / 2.0))
        if baseline is not None:
            top = int(round(baseline * k)) + iy0
        else:
            top = int(round(cy * k - (iy1 - iy0) / 2.0))
        self.paint(mask, colour, (left, top))
        return left, top, left + (ix1 - ix0) - 1, top + (iy1 - iy0) - 1

    def image(self):
        return Image.fromarray(np.clip(np.rint(self.px), 0, 255).astype(np.uint8), "RGB")


def text_mask(s, fnt, x, y, anchor="mm"):
    """Render text into a mask; returns (mask 0..1, (left, top)) placing it on the canvas."""
    left, top, right, bottom = fnt.getbbox(s, anchor=anchor)
    pad = 4
    w, h = right - left + 2 * pad, bottom - top + 2 * pad
    img = Image.new("L", (w, h), 0)
    ImageDraw.Draw(img).text((pad - left, pad - top), s, font=fnt, fill=255, anchor=anchor)
    return np.asarray(img, np.float64) / 255.0, (x + left - pad, y + top - pad)


def text_ink(s, fnt):
    """The text's mask cropped to its ink, and the ink box relative to the baseline origin."""
    mask, (left, top) = text_mask(s, fnt, 0, 0, anchor="ls")
    img = Image.fromarray(np.rint(mask * 255).astype(np.uint8), "L")
    bx0, by0, bx1, by1 = img.getbbox()
    cropped = mask[by0:by1, bx0:bx1]
    return cropped, (left + bx0, top + by0, left + bx1, top + by1)


# ---------------------------------------------------------------------------------------------
# GIF output.

def quantise(img, exact_colours):
    """Reduce an RGB picture to a 256-entry palette image without dithering.

    The exact_colours come first in the palette and every pixel that has one of them keeps it.
    Every other pixel (anti-aliased edges, text) is mapped to its nearest colour among the
    remaining entries, which are chosen by median cut from those pixels only; so a blended edge
    pixel never turns into one of the flat colours that the artwork is checked by."""
    keys = []
    for c in exact_colours:
        c = hex_rgb(c) if isinstance(c, str) else tuple(c)
        if c not in keys:
            keys.append(c)
    arr = np.asarray(img.convert("RGB"))
    flat = arr.reshape(-1, 3)
    code = (flat[:, 0].astype(np.int64) << 16) | (flat[:, 1].astype(np.int64) << 8) | flat[:, 2]
    key_codes = np.array([(r << 16) | (g << 8) | b for r, g, b in keys], np.int64)
    index = np.full(code.shape, -1, np.int64)
    for i, kc in enumerate(key_codes):
        index[code == kc] = i
    rest = index < 0
    free = 256 - len(keys)
    palette = list(keys)
    if rest.any():
        uniq, inverse = np.unique(code[rest], return_inverse=True)
        uniq_rgb = np.stack([(uniq >> 16) & 255, (uniq >> 8) & 255, uniq & 255], axis=1)
        if len(uniq) <= free:
            extra = uniq_rgb
        else:
            strip = Image.fromarray(flat[rest].reshape(1, -1, 3).astype(np.uint8), "RGB")
            q = strip.quantize(colors=free, method=Image.Quantize.MEDIANCUT,
                               dither=Image.Dither.NONE)
            pal = np.array(q.getpalette()[:3 * free], np.int64).reshape(-1, 3)
            used = sorted(set(np.asarray(q).reshape(-1).tolist()))
            extra = pal[used]
        extra = np.asarray(extra, np.int64)
        d = ((uniq_rgb[:, None, :] - extra[None, :, :]) ** 2).sum(axis=2)
        nearest = d.argmin(axis=1)
        index[rest] = len(keys) + nearest[inverse]
        palette.extend(tuple(int(v) for v in c) for c in extra)
    if len(palette) > 256:
        raise ValueError("too many exact colours")
    while len(palette) < 256:
        palette.append((0, 0, 0))
    out = Image.fromarray(index.reshape(arr.shape[:2]).astype(np.uint8), "P")
    out.putpalette([v for c in palette for v in c])
    return out


def gif_bytes(p_image):
    """Encode a palette image as a plain GIF87a: 256-entry global colour table, no extension
    blocks, not interlaced (the simplest form every GIF reader handles)."""
    buf = io.BytesIO()
    p_image.save(buf, "GIF", optimize=False, interlace=False)
    data = buf.getvalue()
    info = gif_structure(data)
    if info["version"] != "GIF87a" or info["extensions"] or info["gct_entries"] != 256 \
            or len(info["images"]) != 1 or info["images"][0]["interlaced"]:
        raise ValueError("unexpected GIF encoding: %r" % (info,))
    return data


def gif_structure(data):
    """Parse a GIF's block structure (no pixel decoding); ValueError when it is malformed."""
    try:
        return _gif_structure(data)
    except IndexError:
        raise ValueError("GIF data ends early") from None


def _gif_structure(data):
    if len(data) < 13 or data[:3] != b"GIF":
        raise ValueError("not a GIF")
    info = {"version": data[:6].decode("ascii", "replace"),
            "width": data[6] | data[7] << 8, "height": data[8] | data[9] << 8}
    flags = data[10]
    pos = 13
    info["gct_entries"] = 2 << (flags & 7) if flags & 0x80 else 0
    pos += 3 * info["gct_entries"]
    info["images"], info["extensions"] = [], []
    while True:
        if pos >= len(data):
            raise ValueError("GIF ends without trailer")
        b = data[pos]
        if b == 0x3B:
            pos += 1
            break
        if b == 0x21:
            info["extensions"].append(data[pos + 1])
            pos += 2
        elif b == 0x2C:
            x, y, w, h = (data[pos + 1 + 2 * i] | data[pos + 2 + 2 * i] << 8 for i in range(4))
            f = data[pos + 9]
            pos += 10
            lct = 2 << (f & 7) if f & 0x80 else 0
            pos += 3 * lct
            info["images"].append({"x": x, "y": y, "width": w, "height": h,
                                   "local_table": lct, "interlaced": bool(f & 0x40)})
            pos += 1  # LZW minimum code size
        else:
            raise ValueError("bad GIF block 0x%02x at %d" % (b, pos))
        while True:  # data sub-blocks
            n = data[pos]
            pos += 1 + n
            if n == 0:
                break
    info["trailing_bytes"] = len(data) - pos
    return info


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
