"""Writes PNG views of the chart picture for looking at it by eye.

    /usr/bin/python3 -m tools.pictures.preview_chart [--chart assets/chart.gif] OUTDIR

OUTDIR receives chart.png, chart-2x.png, frames-odd.png and frames-even.png (the 5-pixel red
highlight the program draws, centred on the spot edges, on every other symbol plus the category
labels, 2x), and spots-3x.png (each spot's exact pixels outlined in 1-pixel red, 3x).
"""

import argparse
import os
import sys

from . import common  # first: it pins the drawing libraries
from . import hotspots as hs

from PIL import Image  # noqa: E402

RED = (255, 0, 0)


def highlight(img, spot, pen=5):
    """The program's frame: a pen of the given width centred on the rectangle's edges."""
    px = img.load()
    top, left, width, height = spot
    r, b = left + width, top + height
    half = pen // 2
    w, h = img.size
    for y in range(top - half, b + half + 1):
        for x in range(left - half, r + half + 1):
            inner = left + half < x < r - half and top + half < y < b - half
            if not inner and 0 <= x < w and 0 <= y < h:
                px[x, y] = RED


def main(argv=None):
    ap = argparse.ArgumentParser()
    ap.add_argument("--chart", default=os.path.join(common.ASSETS, "chart.gif"))
    ap.add_argument("outdir")
    args = ap.parse_args(argv)
    os.makedirs(args.outdir, exist_ok=True)
    base = Image.open(args.chart).convert("RGB")
    w, h = base.size
    base.save(os.path.join(args.outdir, "chart.png"))
    base.resize((2 * w, 2 * h), Image.NEAREST).save(os.path.join(args.outdir, "chart-2x.png"))
    for name, parity in (("frames-odd.png", 1), ("frames-even.png", 0)):
        img = base.copy()
        for i, spot in enumerate(hs.SYMBOL_SPOTS, start=1):
            if i % 2 == parity:
                highlight(img, spot)
        for spot in hs.CATEGORY_SPOTS:
            highlight(img, spot)
        img.resize((2 * w, 2 * h), Image.NEAREST).save(os.path.join(args.outdir, name))
    img = base.resize((3 * w, 3 * h), Image.NEAREST)
    px = img.load()
    for _, _, (top, left, width, height) in hs.all_spots():
        x0, y0, x1, y1 = 3 * left, 3 * top, 3 * (left + width) + 2, 3 * (top + height) + 2
        for x in range(x0, x1 + 1):
            px[x, y0] = px[x, y1] = RED
        for y in range(y0, y1 + 1):
            px[x0, y] = px[x1, y] = RED
    img.save(os.path.join(args.outdir, "spots-3x.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
