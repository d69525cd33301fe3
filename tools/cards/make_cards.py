#!/usr/bin/python3
# -*- coding: utf-8 -*-
"""Draws the 48 information cards of the phonetic chart: assets/cards/01.gif .. 48.gif.

Run from the repository root:

    /usr/bin/python3 tools/cards/make_cards.py            # draw, check, write
    /usr/bin/python3 tools/cards/make_cards.py --png DIR  # also write PNG copies

The card pops up beside the pointer when the learner hovers or clicks a symbol.
Every card has the same layout, top to bottom:
  - the header "音标：[x]" with the symbol's group on the right;
  - the strip "字母组合": letter combinations that spell the sound, with examples;
  - three tab captions, the first ("发音规则") drawn as selected;
  - under them, how the sound is made, the usual mistake of Chinese learners,
    and example words with the letters that spell the sound in red.
The words come from cards_text.py; this file only draws and checks.

The pictures are GIF87a, 300 x 304, with a small exact palette: text is
anti-aliased with a few fixed coverage levels, so every colour in the picture is
a known mix of a text colour and the flat colour behind it.  The card window's
client area is 299 px wide, so the rightmost column is never seen; nothing but
plain background is drawn in the last few columns.

Before anything is written, every card is checked; on any fault the program
prints what is wrong and exits with status 1, leaving the old files untouched.
"""

import argparse
import io
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from cards_text import CARDS  # noqa: E402
from textlayout import (NO_LINE_END, NO_LINE_START, Flow, LayoutError, Style,  # noqa: E402
                        styled, uses_cjk_font)

# ----------------------------------------------------------------------------- picture
WIDTH, HEIGHT = 300, 304
SHOWN_WIDTH = 299          # the card window's client area
RIGHT_LIMIT = 294          # drawing stops here: columns 295..299 are plain margin
MAX_COLOURS = 256
MAX_BYTES = 16 * 1024      # keeps all 48 cards well under a megabyte in the exe
MIN_CJK_PX = 12            # smallest Chinese type that stays legible

# Anti-aliasing coverage levels (0 .. AA_LEVELS-1).  Few levels keep the palette
# exact and the files small while the text still looks smooth.
AA_LEVELS = 6

# The symbols in chart order, as the learners' textbooks write them.
PHONEMES = ("p t k f θ s ʃ h tʃ ts tr b d g v ð z ʒ r dʒ dz dr j w m n ŋ l "
            "iː əː ɑː ɔː uː i e æ ə ʌ ɔ u ei ai ɔi əu au iə ɛə uə").split()

GROUPS = ((1, 11, "清辅音"), (12, 28, "浊辅音"), (29, 33, "长元音"),
          (34, 40, "短元音"), (41, 48, "双元音"))

# Colours shared with the chart picture.
CREAM = (0xFF, 0xF7, 0xC6)
TEAL = (0x00, 0x84, 0x73)
GREY_GREEN = (0x84, 0xB5, 0x9C)
DARK_GREEN = (0x00, 0x6B, 0x39)
WHITE = (0xFF, 0xFF, 0xFF)
INK = (0x1E, 0x26, 0x22)
SOFT_INK = (0x4E, 0x5E, 0x56)
RED = (0xC0, 0x2A, 0x1E)
TAB_INK = (0x1F, 0x3D, 0x30)

FONT_FILES = {
    "cjk": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2, "Noto Sans CJK SC"),
    "cjk-bold": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2, "Noto Sans CJK SC"),
    "latin": ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, "DejaVu Sans"),
    "latin-bold": ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, "DejaVu Sans"),
    "symbol": ("/usr/share/fonts/truetype/charis/CharisSIL-Bold.ttf", 0, "Charis SIL"),
}

_font_cache = {}


def font(name, size):
    key = (name, size)
    if key not in _font_cache:
        path, index, family = FONT_FILES[name]
        f = ImageFont.truetype(path, size, index=index, layout_engine=ImageFont.Layout.BASIC)
        if f.getname()[0] != family:
            raise SystemExit("font %s: expected %s, found %s" % (path, family, f.getname()[0]))
        _font_cache[key] = f
    return _font_cache[key]


def group_of(index):
    for lo, hi, name in GROUPS:
        if lo <= index <= hi:
            return name
    raise ValueError(index)


# ----------------------------------------------------------------------------- layout
# Boxes are (left, top, right, bottom), inclusive pixel coordinates.
HEADER_BAND = (0, 0, WIDTH - 1, 41)
HEADER_TEXT = (8, 2, 200, 40)
GROUP_PILL = (226, 11, 286, 31)
STRIP_FRAME = (4, 46, RIGHT_LIMIT, 95)
STRIP_TEXT = (9, 49, 289, 92)
TAB_TOP, TAB_BOTTOM = 100, 122
TABS = ((4, 82), (86, 164), (168, 246))
TAB_CAPTIONS = ("发音规则", "举例学习", "对比学习")
PANEL_FRAME = (4, TAB_BOTTOM, RIGHT_LIMIT, 299)
PANEL_TEXT = (11, 128, 288, 296)

BODY_CJK_PX = 14           # panel text: Chinese
BODY_LATIN_PX = 13         # panel text: English words and symbols
CONTENT_LINE = 19          # line pitch of the panel text
CONTENT_BASELINE = 15      # baseline below the top of a line
PARAGRAPH_GAP = 3


class Card:
    """One card being drawn: the RGB picture plus a record of every text line
    (its box and its runs) for the checks."""

    def __init__(self):
        self.img = Image.new("RGB", (WIDTH, HEIGHT), CREAM)
        self.draw = ImageDraw.Draw(self.img)
        self.lines = []    # (box name, box, Line)
        self.boxes = {}    # box name -> box

    # -- text ------------------------------------------------------------------
    def _render(self, run):
        l, t, r, b = run.font.getbbox(run.text, anchor="ls")
        if r <= l or b <= t:
            return
        mask = Image.new("L", (r - l, b - t), 0)
        ImageDraw.Draw(mask).text((-l, -t), run.text, fill=255, font=run.font, anchor="ls")
        step = 255 / (AA_LEVELS - 1)
        lut = [int(round(round(v / step) * step)) for v in range(256)]
        self.img.paste(run.colour, (run.x + l, run.y + t), mask.point(lut))

    def text(self, name, box, chars, line_height, baseline, first_indent=0, align="left",
             max_lines=None, top=None):
        """Lays out chars in box starting at y = top (default the box top) and
        draws them.  Returns the y below the last line."""
        left, btop, right, bottom = box
        self.boxes[name] = box
        flow = Flow(right - left + 1, first_indent)
        lines = flow.break_lines(chars)
        if max_lines is not None and len(lines) > max_lines:
            raise LayoutError("%s needs %d lines, has room for %d" % (name, len(lines), max_lines))
        y = btop if top is None else top
        for i, items in enumerate(lines):
            x0 = left + (first_indent if i == 0 else 0)
            line = flow.position(items, x0, y + baseline)
            if align == "center":
                shift = int(round((right - left + 1 - line.width) / 2))
                line = flow.position(items, left + shift, y + baseline)
            for run in line.runs:
                self._render(run)
            self.lines.append((name, box, line))
            y += line_height
        return y

    # -- shapes ----------------------------------------------------------------
    def rect(self, box, fill=None, outline=None, radius=0):
        if radius:
            self.draw.rounded_rectangle(box, radius=radius, fill=fill, outline=outline)
        else:
            self.draw.rectangle(box, fill=fill, outline=outline)


def draw_card(index, entry):
    card = Card()
    cjk13, cjkb13 = font("cjk", 13), font("cjk-bold", 13)
    lat12, latb13, lat13 = font("latin", 12), font("latin-bold", 13), font("latin", 13)

    # Header: "音标：[x]" and the group name.
    card.rect(HEADER_BAND, fill=TEAL)
    head = (styled("音标：", Style(font("cjk-bold", 20), font("latin-bold", 20), WHITE))
            + styled("[" + entry["symbol"] + "]",
                     Style(font("symbol", 28), font("symbol", 28), CREAM)))
    card.text("header", HEADER_TEXT, head, 38, 28, max_lines=1)
    card.rect(GROUP_PILL, fill=CREAM, radius=9)
    pill_text = (GROUP_PILL[0] + 4, GROUP_PILL[1] + 1, GROUP_PILL[2] - 4, GROUP_PILL[3] - 1)
    card.text("group", pill_text, styled(group_of(index), Style(cjkb13, latb13, TEAL)),
              19, 14, align="center", max_lines=1)

    # Strip: "字母组合" label, then combination + example word items.
    card.rect(STRIP_FRAME, fill=WHITE, outline=GREY_GREEN, radius=4)
    label = styled("字母组合", Style(cjkb13, latb13, WHITE))
    label_w = Flow(1000).measure(label)
    lx0, ly0 = STRIP_TEXT[0], STRIP_TEXT[1] + 1
    card.rect((lx0 - 1, ly0, lx0 + int(label_w) + 5, ly0 + 18), fill=DARK_GREEN, radius=3)
    card.text("strip-label", (lx0 + 2, ly0, lx0 + int(label_w) + 3, ly0 + 18), label, 19, 14,
              max_lines=1)
    combo_style = Style(cjkb13, latb13, DARK_GREEN)
    example_style = Style(cjk13, lat12, SOFT_INK)
    items = []
    for combo, example in entry["spellings"]:
        if items:
            items += [(" ", combo_style)] * 2
        # Non-breaking space (U+00A0) keeps a combination with its example word.
        items += styled(combo, combo_style) + styled("\u00a0" + example.replace(" ", "\u00a0"),
                                                     example_style)
    card.text("strip", STRIP_TEXT, items, 21, 15, first_indent=int(label_w) + 12, max_lines=2,
              top=STRIP_TEXT[1] + 1)

    # Tabs: the first one is selected and opens into the panel below it.
    card.rect(PANEL_FRAME, fill=WHITE, outline=TEAL)
    for i, ((x0, x1), caption) in enumerate(zip(TABS, TAB_CAPTIONS)):
        selected = i == 0
        if selected:
            card.rect((x0, TAB_TOP - 2, x1, TAB_BOTTOM), fill=WHITE, outline=TEAL, radius=0)
            card.rect((x0 + 1, TAB_BOTTOM, x1 - 1, TAB_BOTTOM), fill=WHITE)
            card.rect((x0, TAB_TOP - 2, x1, TAB_TOP - 1), fill=TEAL)
            st = Style(cjkb13, latb13, TEAL)
        else:
            card.rect((x0, TAB_TOP, x1, TAB_BOTTOM - 1), fill=GREY_GREEN, outline=TEAL)
            st = Style(cjk13, lat12, TAB_INK)
        card.text("tab%d" % (i + 1), (x0 + 2, TAB_TOP + 1, x1 - 2, TAB_BOTTOM - 1),
                  styled(caption, st), 20, 15, align="center", max_lines=1)

    # Panel: how the sound is made, the usual mistake, example words.
    cjk_body, cjkb_body = font("cjk", BODY_CJK_PX), font("cjk-bold", BODY_CJK_PX)
    lat_body, latb_body = font("latin", BODY_LATIN_PX), font("latin-bold", BODY_LATIN_PX)
    body = Style(cjk_body, lat_body, INK)
    y = card.text("how", PANEL_TEXT, styled(entry["how"], body), CONTENT_LINE, CONTENT_BASELINE)
    pitfall = styled("易错：", Style(cjkb_body, latb_body, RED)) + styled(entry["pitfall"], body)
    y = card.text("pitfall", PANEL_TEXT, pitfall, CONTENT_LINE, CONTENT_BASELINE,
                  top=y + PARAGRAPH_GAP)
    examples = (styled("例词：", Style(cjkb_body, latb_body, TEAL))
                + styled("   ".join(entry["examples"].split()), Style(cjk_body, lat_body, INK),
                         mark=Style(cjkb_body, latb_body, RED)))
    card.text("examples", PANEL_TEXT, examples, CONTENT_LINE, CONTENT_BASELINE,
              top=y + PARAGRAPH_GAP)
    return card


# ----------------------------------------------------------------------------- checks
def check_entries():
    """The text table itself: every index present, symbols in chart order, and
    the red letters of each example word listed among the spellings."""
    problems = []
    if sorted(CARDS) != list(range(1, 49)):
        problems.append("cards_text: indices must be exactly 1..48")
        return problems
    for i in range(1, 49):
        e = CARDS[i]
        where = "card %02d" % i
        if e["symbol"] != PHONEMES[i - 1]:
            problems.append("%s: symbol %r, chart has %r" % (where, e["symbol"], PHONEMES[i - 1]))
        if not e["spellings"] or not e["how"].strip() or not e["pitfall"].strip():
            problems.append("%s: spellings, how and pitfall must all be given" % where)
        combos = set()
        for combo, _ in e["spellings"]:
            combos.add(combo.replace("(", "").replace(")", ""))
            combos.add(combo.split("(")[0])
        words = e["examples"].split()
        if not 2 <= len(words) <= 5:
            problems.append("%s: give 2 to 5 example words" % where)
        for w in words:
            if w.count("{") != 1 or w.count("}") != 1 or w.index("{") > w.index("}"):
                problems.append("%s: example %r must mark one letter group in braces" % (where, w))
                continue
            marked = w[w.index("{") + 1:w.index("}")]
            if marked not in combos:
                problems.append("%s: example %r marks %r, which is not among the spellings"
                                % (where, w, marked))
        for field in ("how", "pitfall"):
            ascii_marks = sorted(set(e[field]) & set(",;:?!()"))
            if ascii_marks:
                problems.append("%s: %s uses ASCII %s; Chinese text takes full-width "
                                "punctuation" % (where, field, " ".join(ascii_marks)))
    return problems


def check_contents(index, card):
    """The card says what it should: the header shows this card's symbol, the
    group is right, the tabs carry their captions, every part is present."""
    problems = []
    texts = {}
    for name, _, line in card.lines:
        texts.setdefault(name, []).append(line.text)
    expect = {
        "header": "音标：[%s]" % PHONEMES[index - 1],
        "group": group_of(index),
        "strip-label": "字母组合",
        "tab1": TAB_CAPTIONS[0], "tab2": TAB_CAPTIONS[1], "tab3": TAB_CAPTIONS[2],
    }
    for name, want in expect.items():
        got = "".join(texts.get(name, []))
        if got != want:
            problems.append("%s reads %r, expected %r" % (name, got, want))
    for name in ("strip", "how", "pitfall", "examples"):
        if not texts.get(name):
            problems.append("%s is missing" % name)
    strip = " ".join(texts.get("strip", [])).replace("\u00a0", " ")
    for combo, _ in CARDS[index]["spellings"]:
        if combo not in strip.split():
            problems.append("strip does not show %r" % combo)
    return problems


_missing_cache = {}


def glyph_missing(f, ch):
    """True when the font has no glyph for ch (it would draw the .notdef box)."""
    if ch.isspace() or ch == "\u00a0":
        return False
    def picture(c):
        im = Image.new("L", (2 * f.size, 2 * f.size), 0)
        ImageDraw.Draw(im).text((f.size // 2, f.size // 2), c, fill=255, font=f)
        return im.tobytes()
    if f not in _missing_cache:
        _missing_cache[f] = picture("\U0010FFFF")
    return picture(ch) == _missing_cache[f]


def boxes_overlap(a, b):
    return not (a[2] < b[0] or b[2] < a[0] or a[3] < b[1] or b[3] < a[1])


def check_layout(card):
    """Every text line lies inside its box, lines do not touch each other, no
    line starts or ends with the wrong punctuation, every glyph exists, the
    Chinese type is large enough, no two lines of text touch anywhere on the
    card, and no text box reaches the unseen right edge."""
    problems = []
    ink_by_box = {}
    for name, box, line in card.lines:
        if not line.runs:
            continue
        if line.text[0] in NO_LINE_START:
            problems.append("%s: line starts with %r: %s" % (name, line.text[0], line.text))
        if line.text[-1] in NO_LINE_END:
            problems.append("%s: line ends with %r: %s" % (name, line.text[-1], line.text))
        inks = [r.ink_box() for r in line.runs]
        ink = (min(b[0] for b in inks), min(b[1] for b in inks),
               max(b[2] for b in inks) - 1, max(b[3] for b in inks) - 1)
        if ink[0] < box[0] or ink[1] < box[1] or ink[2] > box[2] or ink[3] > box[3]:
            problems.append("%s: line %r ink %s outside box %s" % (name, line.text, ink, box))
        ink_by_box.setdefault(name, []).append(ink)
        for r in line.runs:
            for ch in r.text:
                if glyph_missing(r.font, ch):
                    problems.append("%s: %s has no glyph for %r" % (name, r.font.getname()[0], ch))
            if any(uses_cjk_font(ch) for ch in r.text) and r.font.size < MIN_CJK_PX:
                problems.append("%s: Chinese text at %d px" % (name, r.font.size))
    all_lines = [(n, ink) for n, inks in ink_by_box.items() for ink in inks]
    for i in range(len(all_lines)):
        for j in range(i + 1, len(all_lines)):
            (na, a), (nb, b) = all_lines[i], all_lines[j]
            if boxes_overlap(a, b):
                problems.append("text lines overlap: %s %s and %s %s" % (na, a, nb, b))
    for name, box in sorted(card.boxes.items()):
        if box[2] > RIGHT_LIMIT:
            problems.append("%s: box reaches column %d" % (name, box[2]))
    return problems


def exact_palette_image(rgb):
    """Converts an RGB picture with at most 256 colours to palette mode without
    changing a single pixel.  The page colour gets index 0, the rest follow in
    colour order, so the result does not depend on anything but the pixels."""
    a = np.asarray(rgb, dtype=np.uint8)
    flat = (a[:, :, 0].astype(np.uint32) << 16) | (a[:, :, 1].astype(np.uint32) << 8) | a[:, :, 2]
    colours = np.unique(flat)
    if len(colours) > MAX_COLOURS:
        raise ValueError("%d colours, a GIF holds %d" % (len(colours), MAX_COLOURS))
    page = (CREAM[0] << 16) | (CREAM[1] << 8) | CREAM[2]
    order = [page] + [int(c) for c in colours if c != page]
    lookup = {c: i for i, c in enumerate(order)}
    index = np.vectorize(lookup.__getitem__, otypes=[np.uint8])(flat)
    img = Image.fromarray(index, "P")
    pal = []
    for c in order:
        pal += [(c >> 16) & 255, (c >> 8) & 255, c & 255]
    img.putpalette(pal)
    return img


def encode_gif(rgb):
    buf = io.BytesIO()
    exact_palette_image(rgb).save(buf, format="GIF", optimize=False)
    return buf.getvalue()


def gif_blocks(data):
    """Walks the blocks of a GIF file.  Returns (width, height, palette entries,
    list of block kinds), where a kind is "image" or "extension 0xNN"; raises
    ValueError on a malformed file or on bytes after the trailer."""
    if len(data) < 13:
        raise ValueError("too short")
    width = data[6] | data[7] << 8
    height = data[8] | data[9] << 8
    packed = data[10]
    pos = 13
    palette = 0
    if packed & 0x80:
        palette = 2 << (packed & 7)
        pos += 3 * palette
    kinds = []
    while True:
        if pos >= len(data):
            raise ValueError("no trailer")
        intro = data[pos]
        if intro == 0x3B:
            if pos + 1 != len(data):
                raise ValueError("%d bytes after the trailer" % (len(data) - pos - 1))
            return width, height, palette, kinds
        if intro == 0x21:
            kinds.append("extension 0x%02X" % data[pos + 1])
            pos += 2
        elif intro == 0x2C:
            kinds.append("image")
            flags = data[pos + 9]
            pos += 10
            if flags & 0x80:
                pos += 3 * (2 << (flags & 7))
            pos += 1                      # LZW minimum code size
        else:
            raise ValueError("unexpected byte 0x%02X at %d" % (intro, pos))
        while True:                       # data sub-blocks up to the empty one
            if pos >= len(data):
                raise ValueError("truncated block")
            n = data[pos]
            pos += 1 + n
            if n == 0:
                break


def check_gif(data, rgb):
    """The written file: signature, size, one frame, no transparency, palette
    size, byte size, and that it decodes to exactly the picture that was drawn
    and checked."""
    problems = []
    if data[:6] != b"GIF87a":
        problems.append("signature %r, not GIF87a" % data[:6])
    if len(data) > MAX_BYTES:
        problems.append("%d bytes, more than %d" % (len(data), MAX_BYTES))
    try:
        w, h, palette, kinds = gif_blocks(data)
        if (w, h) != (WIDTH, HEIGHT):
            problems.append("screen size %dx%d" % (w, h))
        if not 0 < palette <= MAX_COLOURS:
            problems.append("global palette of %d entries" % palette)
        if kinds != ["image"]:
            problems.append("blocks %s, expected a single image and nothing else" % kinds)
    except ValueError as e:
        problems.append("malformed GIF: %s" % e)
    im = Image.open(io.BytesIO(data))
    if im.size != (WIDTH, HEIGHT):
        problems.append("size %dx%d" % im.size)
    if getattr(im, "n_frames", 1) != 1:
        problems.append("%d frames" % im.n_frames)
    if "transparency" in im.info:
        problems.append("has a transparent colour")
    if im.mode != "P":
        problems.append("mode %s, not a palette picture" % im.mode)
    used = im.getcolors(MAX_COLOURS)
    if used is None:
        problems.append("more than %d colours" % MAX_COLOURS)
    back = np.asarray(im.convert("RGB"))
    if back.shape != np.asarray(rgb).shape or not np.array_equal(back, np.asarray(rgb)):
        problems.append("decoded picture differs from the drawn one")
    else:
        margin = back[:, RIGHT_LIMIT + 1:, :]
        if not (margin == margin[:, :1, :]).all():
            problems.append("something is drawn in the unseen right margin (columns %d..%d)"
                            % (RIGHT_LIMIT + 1, WIDTH - 1))
    return problems


# ----------------------------------------------------------------------------- main
def build_all():
    """Draws and checks all 48 cards.  Returns ({index: gif bytes}, {index: RGB},
    problems)."""
    problems = check_entries()
    if problems:
        return {}, {}, problems
    gifs, pictures = {}, {}
    for i in range(1, 49):
        try:
            card = draw_card(i, CARDS[i])
        except LayoutError as e:
            problems.append("card %02d: %s" % (i, e))
            continue
        problems += ["card %02d: %s" % (i, p) for p in check_layout(card)]
        problems += ["card %02d: %s" % (i, p) for p in check_contents(i, card)]
        try:
            data = encode_gif(card.img)
        except ValueError as e:
            problems.append("card %02d: %s" % (i, e))
            continue
        problems += ["card %02d: %s" % (i, p) for p in check_gif(data, card.img)]
        gifs[i], pictures[i] = data, card.img
    return gifs, pictures, problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets", "cards")),
                    help="output folder (default: assets/cards of this repository)")
    ap.add_argument("--png", metavar="DIR", help="also write PNG copies for viewing")
    args = ap.parse_args(argv)

    gifs, pictures, problems = build_all()
    if problems:
        for p in problems:
            print(p, file=sys.stderr)
        print("%d problem(s); nothing written" % len(problems), file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    for i in range(1, 49):
        with open(os.path.join(args.out, "%02d.gif" % i), "wb") as f:
            f.write(gifs[i])
    if args.png:
        os.makedirs(args.png, exist_ok=True)
        for i in range(1, 49):
            pictures[i].save(os.path.join(args.png, "%02d.png" % i))
    total = sum(len(d) for d in gifs.values())
    print("wrote 48 cards to %s (%d bytes, largest %d)"
          % (args.out, total, max(len(d) for d in gifs.values())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
