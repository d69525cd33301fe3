"""Draws the program icon: a teal rounded square with a white schwa.

    assets/icon/fonika.ico       Windows icon with 16, 24, 32, 48, 64 and 256 px images, 32-bit
                                 BGRA with alpha (the small sizes as DIBs with an AND mask, 256 px
                                 as PNG, the usual layout since Windows Vista)
    assets/icon/fonika-NN.png    RGBA PNGs for the Linux hicolor theme, NN = 16 ... 256

Each size is drawn on its own pixel grid (not scaled down from the big one) so that the small
icons stay sharp.  The generator reads the icon file back and compares every image with the
PNG of the same size; it exits with status 1 and writes nothing when they differ.

    /usr/bin/python3 -m tools.pictures.make_icon [--out-dir DIR]
"""

import argparse
import io
import os
import struct
import sys

from . import pinned  # noqa: F401  (first: it fixes FreeType's start-up settings)

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

from . import common  # noqa: E402

TEAL = common.hex_rgb("#008473")
WHITE = (255, 255, 255)
ICO_SIZES = (16, 24, 32, 48, 64, 256)
PNG_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
GLYPH = "ə"

# At 16 px an outline font gives 1-pixel strokes that blur; this schwa is drawn pixel by pixel
# with 2-pixel strokes instead.
GLYPH_16 = (
    "..######..",
    ".########.",
    "##......##",
    "........##",
    "##########",
    "##########",
    "##......##",
    "##......##",
    ".##....##.",
    ".########.",
    "..######..",
)


def draw(size):
    """One RGBA icon image of size x size pixels."""
    margin = 0 if size <= 24 else round(size / 32.0)
    radius = max(2.5, size * 0.2)
    x0, y0, x1, y1 = margin, margin, size - 1 - margin, size - 1 - margin
    square = common.coverage(size, size, common.rounded_rect(x0, y0, x1, y1, (radius,) * 4))
    # The glyph is rendered by FreeType at the target size so that its stems fall on pixels.
    body = x1 - x0 + 1
    if size == 16:
        mask = np.array([[c == "#" for c in row] for row in GLYPH_16], np.float64)
        return compose(size, square, mask)
    font_size = max(8, int(round(body * 0.95)))
    fnt = common.font("dejavu-bold", font_size)
    mask, ink = common.text_ink(GLYPH, fnt)
    # Shrink until the ink fits in about 70 % of the square.
    while (ink[2] - ink[0] > body * 0.72 or ink[3] - ink[1] > body * 0.72) and font_size > 6:
        font_size -= 1
        fnt = common.font("dejavu-bold", font_size)
        mask, ink = common.text_ink(GLYPH, fnt)
    return compose(size, square, mask)


def compose(size, square, mask):
    """A white glyph mask centred on the teal square (coverage mask), as RGBA."""
    gh, gw = mask.shape
    glyph = np.zeros((size, size))
    gx = int(round((size - gw) / 2.0))
    gy = int(round((size - gh) / 2.0))
    glyph[gy:gy + gh, gx:gx + gw] = mask
    glyph = np.minimum(glyph, square)
    rgb = np.empty((size, size, 3))
    rgb[:] = TEAL
    rgb = rgb * (1 - glyph[..., None]) + np.array(WHITE) * glyph[..., None]
    alpha = square
    out = np.dstack([np.clip(np.rint(rgb), 0, 255), np.clip(np.rint(alpha * 255), 0, 255)])
    return Image.fromarray(out.astype(np.uint8), "RGBA")


def png_bytes(img):
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=False, compress_level=9)
    return buf.getvalue()


def dib_bytes(img):
    """A 32-bit icon DIB: header with doubled height, bottom-up BGRA rows, then the AND mask."""
    w, h = img.size
    px = np.asarray(img)
    bgra = px[::-1, :, [2, 1, 0, 3]].tobytes()
    mask_row = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in px[::-1]:
        bits = np.packbits(row[:, 3] == 0)  # 1 = transparent
        mask += bits.tobytes().ljust(mask_row, b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(bgra) + len(mask), 0, 0, 0, 0)
    return header + bgra + bytes(mask)


def ico_bytes(images):
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for img in images:
        w, h = img.size
        blob = png_bytes(img) if w >= 256 else dib_bytes(img)
        entries.append(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)


def ico_problems(data, expected):
    """Reads an icon file back and compares it with the images it should hold."""
    problems = []
    reserved, kind, count = struct.unpack_from("<HHH", data)
    if (reserved, kind, count) != (0, 1, len(expected)):
        return ["icon header %r" % ((reserved, kind, count),)]
    for i, img in enumerate(expected):
        w, h, _, _, planes, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        size = img.size[0]
        if (w or 256, h or 256, planes, bits) != (size, size, 1, 32):
            problems.append("entry %d: %dx%d planes %d bits %d" % (i, w, h, planes, bits))
        blob = data[offset:offset + length]
        if blob[:8] == b"\x89PNG\r\n\x1a\n":
            got = Image.open(io.BytesIO(blob)).convert("RGBA")
        else:
            hsize, bw, bh, _, bpp = struct.unpack_from("<IiiHH", blob)
            if (hsize, bw, bh, bpp) != (40, size, 2 * size, 32):
                problems.append("entry %d: DIB header %r" % (i, (hsize, bw, bh, bpp)))
                continue
            raw = np.frombuffer(blob[40:40 + 4 * size * size], np.uint8).reshape(size, size, 4)
            got = Image.fromarray(raw[::-1, :, [2, 1, 0, 3]].copy(), "RGBA")
            mask_row = ((size + 31) // 32) * 4
            mask = np.frombuffer(blob[40 + 4 * size * size:], np.uint8)
            if len(mask) != mask_row * size:
                problems.append("entry %d: AND mask has %d bytes" % (i, len(mask)))
                continue
            bits = np.unpackbits(mask.reshape(size, mask_row), axis=1)[::-1, :size]
            if not ((bits == 1) == (np.asarray(img)[:, :, 3] == 0)).all():
                problems.append("entry %d: AND mask does not match the alpha" % i)
        if not (np.asarray(got) == np.asarray(img)).all():
            problems.append("entry %d (%d px): pixels differ from the drawing" % (i, size))
    # Pillow's own reader must see the same set of sizes.
    try:
        sizes = sorted(Image.open(io.BytesIO(data)).info.get("sizes", ()))
        if sizes != sorted((s.size for s in expected)):
            problems.append("Pillow reads sizes %r" % (sizes,))
    except Exception as e:  # noqa: BLE001
        problems.append("Pillow cannot read the icon: %s" % e)
    return problems


def image_problems(size, img):
    """The drawing itself: opaque teal body, transparent outside, and a white glyph."""
    px = np.asarray(img).astype(int)
    problems = []
    c = size // 2
    edge = max(1, size // 10)
    if px[c, edge, 3] != 255 or tuple(px[c, edge, :3]) != TEAL:
        problems.append("%d px: body is not opaque teal at the left middle" % size)
    if size > 24 and px[0, 0, 3] != 0:
        problems.append("%d px: corner is not transparent" % size)
    white = (px[..., :3] == 255).all(axis=-1) & (px[..., 3] == 255)
    if white.sum() < max(8, size * size // 20):
        problems.append("%d px: glyph too small (%d white pixels)" % (size, white.sum()))
    return problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out-dir", default=os.path.join(common.ASSETS, "icon"))
    args = ap.parse_args(argv)
    images = {s: draw(s) for s in sorted(set(ICO_SIZES) | set(PNG_SIZES))}
    problems = []
    for s, img in images.items():
        problems += image_problems(s, img)
    ico = ico_bytes([images[s] for s in ICO_SIZES])
    problems += ico_problems(ico, [images[s] for s in ICO_SIZES])
    pngs = {s: png_bytes(images[s]) for s in PNG_SIZES}
    for s, data in pngs.items():
        back = Image.open(io.BytesIO(data))
        if back.size != (s, s) or back.mode != "RGBA" or \
                not (np.asarray(back) == np.asarray(images[s])).all():
            problems.append("fonika-%d.png does not read back as drawn" % s)
    if problems:
        for p in problems:
            print("icon: " + p, file=sys.stderr)
        return 1
    common.write_file(os.path.join(args.out_dir, "fonika.ico"), ico)
    for s, data in pngs.items():
        common.write_file(os.path.join(args.out_dir, "fonika-%d.png" % s), data)
    print("wrote %s: fonika.ico (%d bytes, sizes %s) and %d PNGs"
          % (args.out_dir, len(ico), ", ".join(map(str, ICO_SIZES)), len(pngs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
