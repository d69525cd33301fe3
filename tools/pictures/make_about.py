"""Draws the about window's two pictures, and both drawn anew at twice the size for 200 % screens.

    assets/logo.gif    350 x 195, the program's logo on a white ground (the window's top part)
    assets/author.gif  150 x 150, the emblem shown at the window's lower left: a speech bubble
                       with the schwa, the program's sign, in a teal disc
    assets/2x/logo.gif, assets/2x/author.gif   the same at 700 x 390 and 300 x 300

Both are GIF87a with a 256-entry palette.  After encoding, the generator reads each file back and
checks its signature, size, palette, that the logo's ground is white where it meets the window
and that the drawing is really there; it writes nothing and exits with status 1 otherwise.

    /usr/bin/python3 -m tools.pictures.make_about [--out-dir DIR]
"""

import argparse
import io
import os
import sys

from . import pinned  # noqa: F401  (first: it fixes FreeType's start-up settings)

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

from . import common  # noqa: E402
from .common import Canvas, rounded_rect  # noqa: E402

WHITE = "#FFFFFF"
TEAL = "#008473"
TILE = "#84B59C"
DEEP = "#006B39"
SKY_TEXT = "#2F7FA8"
GREY = "#3C3C3C"
CREAM = "#FFF7C6"

LOGO_SIZE = (350, 195)
AUTHOR_SIZE = (150, 150)

# The emblem row of the logo: a few symbols on tiles shaped like the chart's.
EMBLEM = ("θ", "æ", "ə", "ʃ", "ŋ")


def draw_logo(scale=1):
    """The logo, at its natural size or drawn anew at `scale` times it."""
    w, h = LOGO_SIZE
    cv = Canvas(w, h, WHITE, scale)
    k = scale
    size, gap = 46, 9
    total = len(EMBLEM) * size + (len(EMBLEM) - 1) * gap
    x = (w - total) // 2
    top = 12
    f = cv.font("dejavu-bold", 38)
    # One baseline for the row: the union of the symbols' ink is centred on the tiles (worked
    # out in canvas pixels).
    boxes = [common.text_ink(sym, f)[1] for sym in EMBLEM]
    ink_top, ink_bottom = min(b[1] for b in boxes), max(b[3] for b in boxes)
    baseline = (top * k + (size * k - (ink_bottom - ink_top)) // 2 - ink_top) / k
    for i, sym in enumerate(EMBLEM):
        teal = i % 2 == 0
        x0, y0, x1, y1 = x, top, x + size - 1, top + size - 1
        cv.fill(rounded_rect(x0, y0, x1, y1, (3, 3, 11, 11)), TEAL if teal else TILE,
                (x0, y0, x1, y1))
        cv.ink_text(sym, f, WHITE if teal else "#000000", (x0 + x1 + 1) / 2.0,
                    baseline=baseline)
        x += size + gap
    # The name: "Fonika" in teal, "(Qira)" lighter, as one line centred on the logo.
    name_font = cv.font("dejavu-bold", 38)
    qira_font = cv.font("dejavu", 38)
    parts = (("Fonika", name_font, TEAL), ("(Qira)", qira_font, SKY_TEXT))
    widths = [p[1].getlength(p[0]) for p in parts]
    x = (w * k - sum(widths)) / 2.0
    baseline = 118
    for (text, fnt, colour), width in zip(parts, widths):
        cv.text(text, fnt, colour, int(round(x)) / k, baseline, anchor="ls")
        x += width
    # A rule with a small diamond, then the subtitle.
    rule_y = 134
    cv.rect(40, rule_y, w - 41, rule_y, TILE)
    cx = w // 2
    cv.fill(lambda px, py: abs(px - cx - 0.5) + abs(py - rule_y - 0.5) <= 5.0, TEAL,
            (cx - 6, rule_y - 6, cx + 6, rule_y + 6))
    sub = "英语国际音标学习工具"
    sf = cv.font("cjk", 21)
    # Letter-spaced: each character centred on its own cell.
    pitch = 25
    start = w / 2.0 - pitch * (len(sub) - 1) / 2.0
    for i, ch in enumerate(sub):
        cv.text(ch, sf, GREY, int(round((start + i * pitch) * k)) / k, 162, anchor="mm")
    return cv.image()


# The shapes are decided with exact arithmetic only (no square roots or angles computed per sample),
# so every CPU and maths library puts each sample on the same side of every edge: the samples lie
# on a grid of sixteenths (at twice the size too), whose squares and sums doubles hold exactly.
TAN_40_DEGREES = 0.83909963117728


def within(dx, dy, r0, r1):
    """Samples whose distance from the centre lies between r0 and r1."""
    d2 = dx * dx + dy * dy
    return (d2 >= r0 * r0) & (d2 <= r1 * r1)


def draw_author(scale=1):
    """The author picture, at its natural size or drawn anew at `scale` times it."""
    w, h = AUTHOR_SIZE
    cv = Canvas(w, h, WHITE, scale)
    c = (w / 2.0, h / 2.0)
    # A teal disc with a light inner ring.
    cv.fill(lambda x, y: within(x - c[0], y - c[1], 0.0, 72.0), TEAL)
    cv.fill(lambda x, y: within(x - c[0], y - c[1], 65.0, 67.0), TILE)
    # A speech bubble: a rounded box with a tail towards the lower left.
    bx0, by0, bx1, by1 = 34, 36, 112, 98
    bubble = rounded_rect(bx0, by0, bx1, by1, (18, 18, 18, 18))

    def tail(x, y):
        # Triangle (48, 92), (66, 96), (40, 118).
        def side(ax, ay, bx, by):
            return (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        s1, s2, s3 = side(48, 92, 68, 97), side(68, 97, 40, 118), side(40, 118, 48, 92)
        return ((s1 >= 0) & (s2 >= 0) & (s3 >= 0)) | ((s1 <= 0) & (s2 <= 0) & (s3 <= 0))
    cv.fill(lambda x, y: bubble(x, y) | tail(x, y), WHITE)
    # Sound waves to the right of the bubble.
    for radius in (10.0, 18.0):
        ox, oy = 112.0, 67.0

        def arc(x, y, radius=radius, ox=ox, oy=oy):
            # Within 40 degrees of the horizontal, to the right of the centre.
            return (within(x - ox, y - oy, radius - 1.8, radius + 1.8)
                    & (np.abs(y - oy) <= TAN_40_DEGREES * (x - ox)) & (x > ox))
        cv.fill(arc, CREAM, (100, 40, 140, 95))
    f = cv.font("dejavu-bold", 60)
    xh = common.text_ink("x", f)[1]
    k = scale
    baseline = int(round((by0 + by1 + 1) / 2.0 * k + (xh[3] - xh[1]) / 2.0)) - xh[3]
    cv.ink_text("ə", f, TEAL, (bx0 + bx1 + 1) / 2.0, baseline=baseline / k)
    return cv.image()


def check_picture(name, data, size, colours, k=1):
    """Problems with one encoded about-window picture (size in picture units; k = 2 for the
    picture drawn at twice the size, whose counts of pixels grow by 4)."""
    size = (size[0] * k, size[1] * k)
    problems = []
    info = common.gif_structure(data)
    if info["version"] != "GIF87a":
        problems.append("%s: signature %s" % (name, info["version"]))
    if (info["width"], info["height"]) != size or len(info["images"]) != 1:
        problems.append("%s: %dx%d with %d images" % (name, info["width"], info["height"],
                                                      len(info["images"])))
    if info["gct_entries"] != 256 or info["extensions"]:
        problems.append("%s: palette %d, extensions %r" % (name, info["gct_entries"],
                                                           info["extensions"]))
    img = Image.open(io.BytesIO(data))
    px = np.asarray(img.convert("RGB")).astype(np.int64)
    if img.size != size:
        return problems
    for colour, least in colours:
        n = int((px == np.array(common.hex_rgb(colour))).all(axis=-1).sum())
        if n < least * k * k:
            problems.append("%s: %d pixels of %s, expected at least %d"
                            % (name, n, colour, least * k * k))
    return problems


def logo_problems(data, k=1):
    problems = check_picture("logo", data, LOGO_SIZE,
                             ((WHITE, 30000), (TEAL, 1500), (TILE, 1000), (GREY, 150)), k)
    px = np.asarray(Image.open(io.BytesIO(data)).convert("RGB"))
    e = 6 * k
    edge = np.concatenate([px[:e].reshape(-1, 3), px[-e:].reshape(-1, 3),
                           px[:, :e].reshape(-1, 3), px[:, -e:].reshape(-1, 3)])
    if not (edge == 255).all():
        problems.append("logo: the ground is not white all round the border")
    return problems


def author_problems(data, k=1):
    problems = check_picture("author", data, AUTHOR_SIZE,
                             ((WHITE, 5000), (TEAL, 6000)), k)
    px = np.asarray(Image.open(io.BytesIO(data)).convert("RGB"))
    # The schwa sits in the bubble: teal ink in the bubble's middle.
    middle = px[50 * k:85 * k, 55 * k:95 * k]
    if ((middle == np.array(common.hex_rgb(TEAL))).all(axis=-1)).sum() < 150 * k * k:
        problems.append("author: no symbol in the bubble")
    return problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out-dir", default=common.ASSETS,
                    help="writes logo.gif and author.gif there, and the two at twice the size "
                         "in its folder 2x (default: assets)")
    args = ap.parse_args(argv)
    files, problems = [], []
    for k, folder in ((1, args.out_dir), (2, os.path.join(args.out_dir, "2x"))):
        logo = common.gif_bytes(common.quantise(draw_logo(k), (WHITE, TEAL, TILE, SKY_TEXT, GREY,
                                                                "#000000")))
        author = common.gif_bytes(common.quantise(draw_author(k), (WHITE, TEAL, TILE, CREAM)))
        found = logo_problems(logo, k) + author_problems(author, k)
        problems += [p if k == 1 else "at %dx: %s" % (k, p) for p in found]
        files += [(os.path.join(folder, "logo.gif"), logo),
                  (os.path.join(folder, "author.gif"), author)]
    if problems:
        for p in problems:
            print("about pictures: " + p, file=sys.stderr)
        return 1
    for path, data in files:
        common.write_file(path, data)
        print("wrote %s (%d bytes)" % (path, len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
