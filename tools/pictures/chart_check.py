"""Checks a chart picture against the rectangles the program uses for hit-testing.

check_chart(gif_bytes) returns a list of problems (empty when the picture is right).  It looks
only at the encoded file and the rectangle tables, never at how the picture was drawn:

* the file: GIF87a, 530 x 459, one full-size image, a 256-entry global colour table, no
  extension blocks (so no transparency);
* the tables: 48 symbol and 7 category rectangles inside the picture, no two sharing a pixel,
  the symbol rectangles equal to the row-by-row grid the program builds;
* every symbol tile: the tile colour covers its rectangle except the right column and bottom row
  (the 1-pixel line to the next tile) and the two curved lower corners, the only other pixels
  inside are the symbol's, the symbol is dark, present, centred and (given reference masks) the
  right one, and the tile colour appears nowhere in the picture outside the tiles;
* every category label: the badge or oval colour lies inside its rectangle, reaches within 2
  pixels of all four sides, covers most of it, carries light centred text, and appears nowhere
  outside the labels of its kind;
* the flat colours of the layout are present as exact palette colours.

The chart drawn at twice its size for 200 % screens (1060 x 918) is checked the same way against
the rectangles scaled by 2 (scale=2): a spot's pixels x0..x1 become 2 x0 .. 2 x1 + 1, and every
margin, slack and count of pixels grows with it.
"""

import io

import numpy as np
from PIL import Image

from . import common
from . import hotspots as hs

COLOURS = {
    "page": "#FFF7C6",
    "outline": "#008473",
    "cyan": "#80FFFF",
    "sky": "#6CB6D9",
    "strip": "#E6E6FA",
    "tile": "#84B59C",
    "glyph": "#000000",
    "badge": "#0000FF",
    "badge_text": "#FFFF00",
    "oval": "#006B39",
    "oval_text": "#FFFFFF",
    "header_text": "#3C3C3C",
}
EXACT_COLOURS = tuple(COLOURS.values())

CORNER = 7          # largest curved-corner square a tile may leave uncovered
RING = 3            # depth of the tile border that must be pure tile colour
EDGE_REACH = 2      # a label must come this close to every side of its rectangle
CENTRE_SLACK = 3    # symbol and label text may sit this far off centre


def _rgb(name):
    return np.array(common.hex_rgb(COLOURS[name]), np.int64)


def _is(arr, name):
    return (arr == _rgb(name)).all(axis=-1)


def _bbox(mask):
    ys, xs = np.nonzero(mask)
    if len(xs) == 0:
        return None
    return xs.min(), ys.min(), xs.max(), ys.max()


def device(box, k):
    """An inclusive pixel box (x0, y0, x1, y1) of the natural-size picture on the picture drawn
    at k times the size."""
    x0, y0, x1, y1 = box
    return x0 * k, y0 * k, (x1 + 1) * k - 1, (y1 + 1) * k - 1


def check_file(data, k=1):
    problems = []
    try:
        info = common.gif_structure(data)
    except ValueError as e:
        return ["not a readable GIF: %s" % e]
    w, h = hs.CHART_SIZE[0] * k, hs.CHART_SIZE[1] * k
    if info["version"] != "GIF87a":
        problems.append("signature is %s, not GIF87a" % info["version"])
    if (info["width"], info["height"]) != (w, h):
        problems.append("size %dx%d, not %dx%d" % (info["width"], info["height"], w, h))
    if info["gct_entries"] != 256:
        problems.append("global colour table has %d entries, not 256" % info["gct_entries"])
    if info["extensions"]:
        problems.append("extension blocks present: %r" % info["extensions"])
    imgs = info["images"]
    if len(imgs) != 1:
        problems.append("%d images, not 1" % len(imgs))
    elif (imgs[0]["x"], imgs[0]["y"], imgs[0]["width"], imgs[0]["height"]) != (0, 0, w, h) \
            or imgs[0]["local_table"]:
        problems.append("image descriptor %r is not a full-size image on the global table"
                        % imgs[0])
    if info["trailing_bytes"]:
        problems.append("%d bytes after the trailer" % info["trailing_bytes"])
    return problems


def check_tables():
    problems = []
    w, h = hs.CHART_SIZE
    if len(hs.SYMBOL_SPOTS) != 48 or len(hs.SYMBOLS) != 48:
        problems.append("need 48 symbols and symbol spots")
    if len(hs.CATEGORY_SPOTS) != 7 or len(hs.CATEGORY_LABELS) != 7:
        problems.append("need 7 category labels and spots")
    if tuple(hs.SYMBOL_SPOTS) != hs.grid_spots():
        problems.append("symbol spots differ from the program's grid")
    spots = hs.all_spots()
    for kind, i, s in spots:
        if s[1] < 0 or s[0] < 0 or hs.right(s) >= w or hs.bottom(s) >= h or s[2] < 1 or s[3] < 1:
            problems.append("%s %d %r is not inside the picture" % (kind, i, s))
    for a in range(len(spots)):
        for b in range(a + 1, len(spots)):
            if hs.overlaps(spots[a][2], spots[b][2]):
                problems.append("%s %d and %s %d overlap" % (spots[a][:2] + spots[b][:2]))
    return problems


def spot_box(spot):
    """(x0, y0, x1, y1) of every pixel of a spot, its inclusive edges included."""
    top, left, width, height = spot
    return left, top, left + width, top + height


def tile_area(spot):
    """(x0, y0, x1, y1) of the pixels the tile colour must cover: the spot without its right
    column and bottom row."""
    top, left, width, height = spot
    return left, top, left + width - 1, top + height - 1


def check_glyph(name, ink, reference):
    """The tile's ink matches the symbol it should show (same size, mostly the same pixels)."""
    h, w = reference.shape
    if abs(ink.shape[0] - h) > 1 or abs(ink.shape[1] - w) > 1:
        return ["%s: symbol ink is %dx%d, the symbol's is %dx%d"
                % (name, ink.shape[1], ink.shape[0], w, h)]
    # Anti-aliasing may move the half-covered edge by a pixel: compare at the best of the
    # alignments within one pixel.
    H, W = max(h, ink.shape[0]) + 2, max(w, ink.shape[1]) + 2
    ref = np.zeros((H, W), bool)
    ref[1:1 + h, 1:1 + w] = reference
    best = 0.0
    for dy in range(3):
        for dx in range(3):
            got = np.zeros((H, W), bool)
            sub = ink[:H - dy, :W - dx]
            got[dy:dy + sub.shape[0], dx:dx + sub.shape[1]] = sub
            union = (got | ref).sum()
            if union:
                best = max(best, (got & ref).sum() / float(union))
    if best < 0.93:
        return ["%s: the tile shows a different symbol (match %.2f)" % (name, best)]
    return []


def check_tile(px, index, spot, reference=None, k=1):
    problems = []
    name = "symbol %d (%s)" % (index, hs.SYMBOLS[index - 1])
    x0, y0, x1, y1 = device(tile_area(spot), k)
    area = px[y0:y1 + 1, x0:x1 + 1]
    tile = _is(area, "tile")
    ah, aw = tile.shape
    corner_px, ring_px = CORNER * k, RING * k
    corner = np.zeros_like(tile)
    corner[ah - corner_px:, :corner_px] = True
    corner[ah - corner_px:, aw - corner_px:] = True
    ring = np.zeros_like(tile)
    ring[:ring_px, :] = ring[-ring_px:, :] = ring[:, :ring_px] = ring[:, -ring_px:] = True
    ring &= ~corner
    if not tile[ring].all():
        miss = np.argwhere(ring & ~tile)[0]
        problems.append("%s: tile colour missing at (%d, %d) on the tile's border"
                        % (name, x0 + miss[1], y0 + miss[0]))
    if not (tile[0, 0] and tile[0, -1]):
        problems.append("%s: upper corners are not square tile colour" % name)
    if tile[-1, 0] or tile[-1, -1]:
        problems.append("%s: lower corners are not curved" % name)
    if not (tile[-1, corner_px:aw - corner_px].all() and tile[ah - corner_px:, 0:ring_px].any()):
        problems.append("%s: lower edge is not tile colour between the curves" % name)
    # The spot's right column and bottom row are the line between tiles.
    sx0, sy0, sx1, sy1 = device(spot_box(spot), k)
    gap_col = px[sy0:sy1 + 1, sx1 - k + 1:sx1 + 1]
    gap_row = px[sy1 - k + 1:sy1 + 1, sx0:sx1 + 1]
    if _is(gap_col, "tile").any() or _is(gap_row, "tile").any():
        problems.append("%s: tile colour on the spot's right column or bottom row" % name)
    # The symbol: dark ink, inside the tile with room to spare, centred.
    dark = area.max(axis=-1) < 96
    spot_px = px[sy0:sy1 + 1, sx0:sx1 + 1]
    if (spot_px.max(axis=-1) < 96).sum() != dark.sum():
        problems.append("%s: symbol ink outside the tile" % name)
    box = _bbox(dark)
    if box is None or dark.sum() < 15 * k * k:
        problems.append("%s: no symbol drawn" % name)
        return problems
    bx0, by0, bx1, by1 = box
    if bx0 < ring_px or by0 < ring_px or bx1 > aw - 1 - ring_px or by1 > ah - 1 - ring_px:
        problems.append("%s: symbol touches the tile's border" % name)
    if abs((bx0 + bx1) / 2.0 - (aw - 1) / 2.0) > CENTRE_SLACK * k:
        problems.append("%s: symbol is not centred across the tile" % name)
    if abs((by0 + by1) / 2.0 - (ah - 1) / 2.0) > (CENTRE_SLACK + 3) * k:
        problems.append("%s: symbol is far off the tile's middle" % name)
    if dark.sum() < 0.02 * aw * ah:
        problems.append("%s: symbol is too small or faint" % name)
    if reference is not None:
        half = area.max(axis=-1) < 0.5 * _rgb("tile").max()
        hb = _bbox(half)
        if hb is None:
            problems.append("%s: no symbol ink" % name)
        else:
            problems += check_glyph(name, half[hb[1]:hb[3] + 1, hb[0]:hb[2] + 1], reference)
    # Everything that is not tile colour lies in the corners or around the symbol.
    near = np.zeros_like(tile)
    near[max(0, by0 - k):by1 + 1 + k, max(0, bx0 - k):bx1 + 1 + k] = True
    stray = ~tile & ~corner & ~near
    if stray.any():
        p = np.argwhere(stray)[0]
        problems.append("%s: foreign pixel at (%d, %d) inside the tile"
                        % (name, x0 + p[1], y0 + p[0]))
    if tile.sum() < 0.55 * aw * ah:
        problems.append("%s: tile colour covers only %d of %d pixels" % (name, tile.sum(), aw * ah))
    return problems


def check_label(px, index, spot, k=1):
    problems = []
    name = "category %d (%s)" % (index, hs.CATEGORY_LABELS[index - 1])
    badge = index in hs.BADGE_CATEGORIES
    colour = "badge" if badge else "oval"
    x0, y0, x1, y1 = device(spot_box(spot), k)
    reach = EDGE_REACH * k
    region = px[y0:y1 + 1, x0:x1 + 1]
    body = _is(region, colour)
    box = _bbox(body)
    if box is None:
        return ["%s: no %s drawn on its rectangle" % (name, colour)]
    bx0, by0, bx1, by1 = box
    rw, rh = x1 - x0, y1 - y0
    if bx0 > reach or by0 > reach or bx1 < rw - reach or by1 < rh - reach:
        problems.append("%s: %s spans (%d..%d, %d..%d), not its rectangle (%d..%d, %d..%d)"
                        % (name, colour, x0 + bx0, x0 + bx1, y0 + by0, y0 + by1, x0, x1, y0, y1))
    around = px[max(0, y0 - 3 * k):y1 + 1 + 3 * k, max(0, x0 - 3 * k):x1 + 1 + 3 * k]
    if _is(around, colour).sum() != body.sum():
        problems.append("%s: %s extends outside its rectangle" % (name, colour))
    if body.sum() < 0.5 * (rw + 1) * (rh + 1):
        problems.append("%s: %s covers only %d of %d pixels"
                        % (name, colour, body.sum(), (rw + 1) * (rh + 1)))
    if badge:
        text = (region[..., 0] > 200) & (region[..., 1] > 200) & (region[..., 2] < 100)
    else:
        text = region.min(axis=-1) > 200
    tb = _bbox(text)
    if tb is None or text.sum() < 40 * k * k:
        problems.append("%s: no light text on the label" % name)
        return problems
    tx0, ty0, tx1, ty1 = tb
    if tx0 < 3 * k or ty0 < 3 * k or tx1 > rw - 3 * k or ty1 > rh - 3 * k:
        problems.append("%s: text runs into the label's edge" % name)
    if abs((tx0 + tx1) / 2.0 - rw / 2.0) > CENTRE_SLACK * k or \
            abs((ty0 + ty1) / 2.0 - rh / 2.0) > CENTRE_SLACK * k:
        problems.append("%s: text is not centred" % name)
    return problems


def check_pixels(img, glyphs=None, k=1):
    problems = []
    px = np.asarray(img.convert("RGB")).astype(np.int64)
    h, w = px.shape[:2]
    pal = np.array(img.getpalette()[:768], np.int64).reshape(-1, 3)
    for key, value in COLOURS.items():
        if not (pal == _rgb(key)).all(axis=1).any():
            problems.append("palette lacks the exact %s colour %s" % (key, value))
    for i, spot in enumerate(hs.SYMBOL_SPOTS, start=1):
        problems += check_tile(px, i, spot, glyphs[i - 1] if glyphs is not None else None, k)
    for c, spot in enumerate(hs.CATEGORY_SPOTS, start=1):
        problems += check_label(px, c, spot, k)
    # Flat colours that mark spots must not occur anywhere else.
    allowed = {"tile": np.zeros((h, w), bool), "badge": np.zeros((h, w), bool),
               "oval": np.zeros((h, w), bool)}
    for spot in hs.SYMBOL_SPOTS:
        x0, y0, x1, y1 = device(tile_area(spot), k)
        allowed["tile"][y0:y1 + 1, x0:x1 + 1] = True
    for c, s in enumerate(hs.CATEGORY_SPOTS, start=1):
        kind = "badge" if c in hs.BADGE_CATEGORIES else "oval"
        x0, y0, x1, y1 = device(spot_box(s), k)
        allowed[kind][y0:y1 + 1, x0:x1 + 1] = True
    for kind, mask in allowed.items():
        outside = _is(px, kind) & ~mask
        if outside.any():
            y, x = np.argwhere(outside)[0]
            problems.append("%s colour outside the tiles or labels, %d pixels, first at (%d, %d)"
                            % (kind, outside.sum(), x, y))
    # The layout's large flat areas are there in their exact colours.
    for key in ("page", "outline", "cyan", "sky", "strip"):
        n = int(_is(px, key).sum())
        if n < 1000 * k * k:
            problems.append("only %d pixels of the %s colour" % (n, key))
    if _is(px[:106 * k], "header_text").sum() < 300 * k * k:
        problems.append("the header carries no text")
    # The page colour is the ground below the header, e.g. left of the group boxes.
    if not _is(px[106 * k:, :3 * k], "page").mean() > 0.5:
        problems.append("the page below the header is not cream")
    return problems


def check_chart(data, glyphs=None, scale=1):
    """All checks on an encoded chart picture; returns a list of problems.

    glyphs, when given, holds for each symbol a boolean mask of its ink as it should appear on
    its tile; every tile is then compared with it, which also proves the phoneme order. scale 2
    checks the chart drawn for 200 % screens against the rectangles scaled by 2."""
    problems = check_file(data, scale) + check_tables()
    if problems and not data[:3] == b"GIF":
        return problems
    try:
        img = Image.open(io.BytesIO(data))
        img.load()
    except Exception as e:  # noqa: BLE001 - any decoding error is a failed check
        return problems + ["cannot decode: %s" % e]
    if img.mode != "P" or "transparency" in img.info:
        problems.append("not an opaque palette image (mode %s, info %r)" % (img.mode, img.info))
    if img.size != (hs.CHART_SIZE[0] * scale, hs.CHART_SIZE[1] * scale):
        return problems
    return problems + check_pixels(img, glyphs, scale)
