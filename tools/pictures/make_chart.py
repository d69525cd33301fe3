"""Draws the main window's chart picture (assets/chart.gif, 530 x 459, GIF87a, 256 colours), and
the same chart drawn anew at twice the size for 200 % screens (assets/2x/chart.gif, 1060 x 918).

The chart shows the 48 symbol tiles and the 7 category labels exactly on the rectangles the
program tests the pointer against (hotspots.py; on the large chart, those rectangles scaled by
2).  After drawing, the generator decodes each GIF it is about to write and checks every
rectangle (chart_check.py); it writes nothing and exits with status 1 when any check fails.

    /usr/bin/python3 -m tools.pictures.make_chart [--out PATH] [--out-2x PATH]
"""

import argparse
import functools
import os
import sys

from . import pinned  # noqa: F401  (first: it fixes FreeType's start-up settings)
from . import chart_check
from . import common
from .common import Canvas, font, rounded_rect, stadium
from . import hotspots as hs

C = chart_check.COLOURS

# Header banner.
BANNER_BOTTOM = 105
BANNER_BORDER = "#4A3622"
BANNER_TRIM = "#B98B3E"
BANNER_LIGHT = "#FFFDF0"
BANNER_STRIPE = "#F5EDCF"
HEADER_TEXT = "#3C3C3C"
HEADER_LINES = (
    "音标就象汉语中的拼音，用来标注单词是如何发音的。",
    "下表是常见的 48 个音标的分类。",
    "选择之后，您将进行具体的学习。",
)

# Group boxes (x0, y0, x1, y1) and the lavender strips behind the symbol rows.
CONSONANT_BOX = (22, 110, 527, 301)
VOWEL_BOX = (20, 319, 527, 455)
STRIP_X = (150, 469)
STRIPS_Y = ((113, 185), (192, 298), (324, 365), (367, 408), (410, 451))
# Sky-blue lanes behind the category ovals, one per strip.
LANE_X = (48, 146)

TILE_CORNER = 6      # radius of a tile's curved lower corners
SYMBOL_MARGIN = 3    # least room between a symbol's ink and the tile's sides
SYMBOL_FONT = "dejavu"
# A symbol that would leave less than this much of its tile's width free (the two-letter ones
# such as dʒ, əu, au) is drawn smaller, so that neighbouring tiles do not read as one word.
WIDE_SPARE = 10
WIDE_SCALE = 0.85


def draw_banner(cv):
    w = cv.width
    cv.rect(0, 0, w - 1, BANNER_BOTTOM, BANNER_BORDER)
    cv.rect(2, 2, w - 3, BANNER_BOTTOM - 2, BANNER_TRIM)
    cv.rect(5, 5, w - 6, BANNER_BOTTOM - 5, BANNER_LIGHT)
    # Light diagonal stripes running down to the left.
    period, width = 14.0, 6.0
    inner = (6, 6, w - 7, BANNER_BOTTOM - 6)
    cv.fill(lambda x, y: ((x + y) % period) < width, BANNER_STRIPE, inner)
    # A thin gold rule inside the trim.
    rule = (8, 8, w - 9, BANNER_BOTTOM - 8)
    x0, y0, x1, y1 = rule
    cv.rect(x0, y0, x1, y0, BANNER_TRIM)
    cv.rect(x0, y1, x1, y1, BANNER_TRIM)
    cv.rect(x0, y0, x0, y1, BANNER_TRIM)
    cv.rect(x1, y0, x1, y1, BANNER_TRIM)
    f = cv.font("cjk", 17)
    for i, line in enumerate(HEADER_LINES):
        cv.text(line, f, HEADER_TEXT, w // 2, 30 + 25 * i, anchor="mm")


def draw_box(cv, box):
    x0, y0, x1, y1 = box
    r = 9
    bounds = (x0, y0, x1, y1)
    cv.fill(rounded_rect(x0, y0, x1, y1, (r, r, r, r)), C["outline"], bounds)
    cv.fill(rounded_rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, (r - 2,) * 4), C["cyan"], bounds)


def draw_strip(cv, y0, y1):
    lx0, lx1 = LANE_X
    cv.fill(rounded_rect(lx0, y0, lx1, y1, (6, 6, 6, 6)), C["sky"], (lx0, y0, lx1, y1))
    x0, x1 = STRIP_X
    cv.fill(rounded_rect(x0, y0, x1, y1, (4, 4, 4, 4)), C["strip"], (x0, y0, x1, y1))


def tile_box(spot):
    """The pixels a tile paints: its spot minus the right column and the bottom row, which stay
    strip colour and show as the 1-pixel line between neighbouring tiles."""
    top, left, width, height = spot
    return left, top, left + width - 1, top + height - 1


def symbol_rows():
    """The symbol rows as lists of phoneme indices (1-based), with each row's tile height."""
    rows, i = [], 1
    for _, count, height in hs.SYMBOL_ROWS:
        rows.append((list(range(i, i + count)), height))
        i += count
    return rows


def ink_extent(symbols, f):
    """Top and bottom of the union of the symbols' ink, relative to the baseline."""
    boxes = [common.text_ink(s, f)[1] for s in symbols]
    return min(b[1] for b in boxes), max(b[3] for b in boxes)


@functools.lru_cache(maxsize=None)
def symbol_font(scale=1):
    """The largest size at which every symbol fits its tile with SYMBOL_MARGIN to spare, chosen
    on the picture at its natural size; at scale 2, that size doubled."""
    for size in range(32, 12, -1):
        f = font(SYMBOL_FONT, size)
        widths = [common.text_ink(s, f)[1][2] - common.text_ink(s, f)[1][0] for s in hs.SYMBOLS]
        if max(widths) > hs.TILE_WIDTH - 2 * SYMBOL_MARGIN:
            continue
        fits = True
        for indices, height in symbol_rows():
            top, bot = ink_extent([hs.SYMBOLS[i - 1] for i in indices], f)
            fits &= bot - top <= height - 2 * SYMBOL_MARGIN
        if fits:
            return font(SYMBOL_FONT, size * scale)
    raise SystemExit("symbols do not fit the tiles")


@functools.lru_cache(maxsize=None)
def face_for(symbol, scale=1):
    """The font a symbol is drawn with: the chart's symbol font, or a smaller size of it for a
    symbol that would nearly fill its tile (decided at the natural size, for both scales)."""
    f = symbol_font()
    ink = common.text_ink(symbol, f)[1]
    if hs.TILE_WIDTH - (ink[2] - ink[0]) < WIDE_SPARE:
        return font(SYMBOL_FONT, int(round(f.size * WIDE_SCALE)) * scale)
    return font(SYMBOL_FONT, f.size * scale)


def raise_for(face, f):
    """How far a smaller face's baseline sits above the row's, so that its x-height band is
    centred on that of the row's full-size letters."""
    def x_height(g):
        ink = common.text_ink("x", g)[1]
        return ink[3] - ink[1]
    return int(round((x_height(f) - x_height(face)) / 2.0))


def draw_tiles(cv, spots, symbols):
    k = cv.scale
    f = symbol_font(k)
    for indices, height in symbol_rows():
        # One baseline per row, placed so that the row's highest and lowest ink are equally far
        # from the tile's top and bottom: letters line up along the row as in print. Worked out
        # in canvas pixels, with the fonts of the canvas.
        top, bot = ink_extent([hs.SYMBOLS[i - 1] for i in indices], f)
        for i in indices:
            x0, y0, x1, y1 = tile_box(spots[i - 1])
            h = (y1 - y0 + 1) * k
            r = TILE_CORNER
            cv.fill(rounded_rect(x0, y0, x1, y1, (0, 0, r, r)), C["tile"], (x0, y0, x1, y1))
            baseline = y0 * k + (h - (bot - top)) // 2 - top
            symbol = symbols[i - 1]
            face = face_for(symbol, k)
            cv.ink_text(symbol, face, C["glyph"], (x0 + x1 + 1) / 2.0,
                        baseline=(baseline - raise_for(face, f)) / k)


def reference_glyphs(scale=1):
    """Each symbol's ink as the tiles show it (pixels at least half covered), for the check that
    every tile carries the right symbol."""
    out = []
    for s in hs.SYMBOLS:
        m = common.text_ink(s, face_for(s, scale))[0] >= 0.5
        ys, xs = m.nonzero()
        out.append(m[ys.min():ys.max() + 1, xs.min():xs.max() + 1])
    return out


def draw_labels(cv, spots):
    for k, spot in enumerate(spots, start=1):
        top, left, width, height = spot
        x0, y0, x1, y1 = left, top, left + width, top + height
        label = hs.CATEGORY_LABELS[k - 1]
        if k in hs.BADGE_CATEGORIES:
            cv.fill(stadium(x0, y0, x1, y1), C["badge"], (x0, y0, x1, y1))
            # A thin inner line gives the badge an embossed edge.
            inner = stadium(x0 + 3, y0 + 3, x1 - 3, y1 - 3)
            ring = stadium(x0 + 4, y0 + 4, x1 - 4, y1 - 4)
            cv.fill(lambda x, y: inner(x, y) & ~ring(x, y), "#6F8CFF", (x0, y0, x1, y1))
            f = cv.font("cjk-bold", 21)
            cx = (x0 + x1 + 1) / 2.0
            cy = (y0 + y1 + 1) / 2.0
            for j, ch in enumerate(label):
                cv.ink_text(ch, f, C["badge_text"], cx, cy + (j - 0.5) * 27)
        else:
            cv.fill(stadium(x0, y0, x1, y1), C["oval"], (x0, y0, x1, y1))
            f = cv.font("cjk-bold", 15)
            cv.ink_text(label, f, C["oval_text"], (x0 + x1 + 1) / 2.0, (y0 + y1 + 1) / 2.0)


def render(symbol_spots=hs.SYMBOL_SPOTS, category_spots=hs.CATEGORY_SPOTS, symbols=hs.SYMBOLS,
           scale=1):
    """The chart as an RGB image, at its natural size or drawn anew at `scale` times it.  The
    other arguments default to the program's tables; the tests pass others to draw deliberately
    wrong charts."""
    w, h = hs.CHART_SIZE
    cv = Canvas(w, h, C["page"], scale)
    draw_banner(cv)
    draw_box(cv, CONSONANT_BOX)
    draw_box(cv, VOWEL_BOX)
    for y0, y1 in STRIPS_Y:
        draw_strip(cv, y0, y1)
    draw_tiles(cv, symbol_spots, symbols)
    draw_labels(cv, category_spots)
    return cv.image()


def encode(img):
    return common.gif_bytes(common.quantise(img, chart_check.EXACT_COLOURS))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(common.ASSETS, "chart.gif"))
    ap.add_argument("--out-2x", default=os.path.join(common.ASSETS_2X, "chart.gif"))
    args = ap.parse_args(argv)
    charts = []
    for scale, path in ((1, args.out), (2, args.out_2x)):
        data = encode(render(scale=scale))
        problems = chart_check.check_chart(data, reference_glyphs(scale), scale)
        if problems:
            for p in problems:
                print("chart check failed (%dx): %s" % (scale, p), file=sys.stderr)
            print("%d problem(s); nothing written" % len(problems), file=sys.stderr)
            return 1
        charts.append((path, data))
    for path, data in charts:
        common.write_file(path, data)
        print("wrote %s (%d bytes); %d tiles and %d labels checked"
              % (path, len(data), len(hs.SYMBOL_SPOTS), len(hs.CATEGORY_SPOTS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
