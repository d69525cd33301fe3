# -*- coding: utf-8 -*-
"""Draws the 48 information cards of the phonetic chart: assets/cards/01.gif .. 48.gif.

Run from the repository root:

    /usr/bin/python3 -m tools.cards.make_cards            # draw, check, write
    /usr/bin/python3 -m tools.cards.make_cards --png DIR  # also write PNG copies

The card pops up beside the pointer when the learner hovers or clicks a symbol.
Every card has the same layout, top to bottom:
  - the header "音标：[x]" with the symbol's group on the right;
  - the strip "字母组合": letter combinations that spell the sound, with examples;
  - three tab captions, the first ("发音规则") drawn as selected;
  - under them, how the sound is made, the usual mistake of Chinese learners,
    example words with the letters that spell the sound in red and their
    transcription, and at the foot of the panel minimal pairs ("对比").
For the symbols that current textbooks write differently, the header also says
how they write it.
The words come from cards_text.py; this file only draws and checks.

The pictures are GIF87a, 300 x 304, with a small exact palette: text is
anti-aliased with a few fixed coverage levels, so every colour in the picture is
a known mix of a text colour and the flat colour behind it.  The card window's
client area is 299 px wide, so the rightmost column is never seen; nothing but
plain background is drawn in the last few columns.

Fonts, the layout engine and the drawing libraries are the pinned ones of
tools/pictures/pinned.py.  Before anything is written, every card is checked;
on any fault the program prints what is wrong and exits with status 1, leaving
the old files untouched.
"""

import argparse
import io
import os
import re
import sys

from ..pictures import pinned  # first: it fixes FreeType's start-up settings

import numpy as np  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

from .cards_text import CARDS, RARE  # noqa: E402
from . import notation  # noqa: E402
from .notation import CURRENT_NOTATION, NotationError  # noqa: E402
from ..pictures.common import ASSETS, ASSETS_2X  # noqa: E402
from ..pictures.hotspots import SYMBOLS as PHONEMES  # noqa: E402
from .textlayout import (NBSP, NO_LINE_END, NO_LINE_START, Flow, LayoutError,  # noqa: E402
                        Style, styled, uses_cjk_font)

font = pinned.font

# ----------------------------------------------------------------------------- picture
WIDTH, HEIGHT = 300, 304
SHOWN_WIDTH = 299          # the card window's client area
RIGHT_LIMIT = 294          # drawing stops here: columns 295..299 are plain margin
MAX_COLOURS = 256
MAX_BYTES = 16 * 1024      # keeps all 48 cards well under a megabyte in the exe
MAX_BYTES_2X = 40 * 1024   # the same for the cards drawn at twice the size
SCALES = (1, 2)            # every card is drawn at its natural size and at twice it
MIN_CJK_PX = 12            # smallest Chinese type that stays legible
MIN_SYMBOL_PX = 13         # smallest phonetic letters: at 12 px ɜ reads as the digit 3

# Anti-aliasing coverage levels (0 .. AA_LEVELS-1).  Few levels keep the palette
# exact and the files small while the text still looks smooth.
AA_LEVELS = 6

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


def group_of(index):
    for lo, hi, name in GROUPS:
        if lo <= index <= hi:
            return name
    raise ValueError(index)


# ----------------------------------------------------------------------------- layout
# Boxes are (left, top, right, bottom), inclusive pixel coordinates.  The strip
# has two lines; a card with many spellings gets a third, and the tabs and the
# panel below it move down by one strip line.
HEADER_BAND = (0, 0, WIDTH - 1, 41)
HEADER_TEXT = (8, 2, 200, 40)
NOTE_GAP = 10              # the header's note on the notation: two short lines, after the symbol
NOTE_CJK_PX = 13
NOTE_SYMBOL_PX = 16        # the symbol in Charis SIL, large enough that ɜ does not read as 3
GROUP_PILL = (226, 11, 286, 31)
STRIP_FRAME = (4, 46, RIGHT_LIMIT, 95)
STRIP_TEXT = (9, 49, 289, 92)
STRIP_LINE = 21
STRIP_LINES = (2, 3)       # usual, most
STRIP_INDENT = 12          # from the label's left edge past its width to the first item
TAB_TOP, TAB_BOTTOM = 100, 122
TABS = ((4, 82), (86, 164), (168, 246))
TAB_CAPTIONS = ("发音规则", "举例学习", "对比学习")
PANEL_BOTTOM = 299
PANEL_TEXT = (11, 127, 288, 297)

BODY_CJK_PX = 14           # panel text: Chinese
BODY_LATIN_PX = 13         # panel text: English words and symbols
CONTENT_LINE = 18          # line pitch of the panel text
CONTENT_BASELINE = 14      # baseline below the top of a line
UNDERLINE_DROP = 2         # the marked letters' underline: this far below the baseline,
UNDERLINE_PX = 1           # this thick
PARAGRAPH_GAP = 3

ITEM_GAP = "   "           # between the items of a list line


class Card:
    """One card being drawn: the RGB picture plus a record of every text line
    (its box and its runs) for the checks.

    The card is described in the pixels of the card at its natural size (300 x 304).
    With scale 2 it is drawn anew at twice that size for 200 % screens: every box,
    line and radius doubled, the fonts at twice their size, the text broken into
    the very lines of the natural-size card `like` but set with the large fonts'
    own widths.  The records (lines, boxes) are in the pixels of the picture drawn."""

    def __init__(self, scale=1, like=None):
        self.scale = scale
        self.like = like
        self.img = Image.new("RGB", (WIDTH * scale, HEIGHT * scale), CREAM)
        self.draw = ImageDraw.Draw(self.img)
        self.lines = []    # (box name, box, Line)
        self.boxes = {}    # box name -> box
        self.pieces = {}   # box name -> unbreakable pieces on each line

    def px(self, v):
        """A coordinate of the natural-size card on this one."""
        return int(round(v * self.scale))

    def box(self, box):
        """An inclusive box of the natural-size card: the pixels it covers on this one."""
        left, top, right, bottom = box
        return self.px(left), self.px(top), self.px(right + 1) - 1, self.px(bottom + 1) - 1

    def font(self, name, size):
        return font(name, size * self.scale)

    def flow(self, box, first_indent=0):
        left, _, right, _ = self.box(box)
        return Flow(right - left + 1, first_indent * self.scale, cjk_latin_gap=2.0 * self.scale)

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
        if run.underline:
            # Under the letters' advance, a little below the baseline: a mark that a thin
            # letter such as l or i cannot hide.
            right = run.x + int(round(run.font.getlength(run.text))) - 1
            top = run.y + self.px(UNDERLINE_DROP)
            self.draw.rectangle((run.x, top, right, top + self.px(UNDERLINE_PX) - 1),
                                fill=run.colour)

    def layout(self, box, chars, first_indent=0, max_lines=None, name="text"):
        """The lines that chars break into in box (on the card at twice the size, the
        lines of the natural-size card)."""
        counts = self.like.pieces[name] if self.like is not None else None
        lines, self.pieces[name] = self.flow(box, first_indent).break_counted(chars, counts)
        if max_lines is not None and len(lines) > max_lines:
            raise LayoutError("%s needs %d lines, has room for %d" % (name, len(lines), max_lines))
        return lines

    def text(self, name, box, chars, line_height, baseline, first_indent=0, align="left",
             max_lines=None, top=None):
        """Lays out chars in box starting at y = top (default the box top) and
        draws them.  Returns the y below the last line.  Geometry in the pixels of
        the natural-size card."""
        left, btop, right, bottom = self.box(box)
        self.boxes[name] = (left, btop, right, bottom)
        flow = self.flow(box, first_indent)
        lines = self.layout(box, chars, first_indent, max_lines, name)
        y = btop if top is None else self.px(top)
        for i, items in enumerate(lines):
            x0 = left + (self.px(first_indent) if i == 0 else 0)
            line = flow.position(items, x0, y + self.px(baseline))
            overhang = x0 - min(r.ink_box()[0] for r in line.runs)
            if overhang > 0:       # a glyph such as j reaches left of its origin
                line = flow.position(items, x0 + overhang, y + self.px(baseline))
            if align == "center":
                shift = int(round((right - left + 1 - line.width) / 2))
                line = flow.position(items, left + shift, y + self.px(baseline))
            for run in line.runs:
                self._render(run)
            self.lines.append((name, self.boxes[name], line))
            y += self.px(line_height)
        return y // self.scale

    # -- shapes ----------------------------------------------------------------
    def rect(self, box, fill=None, outline=None, radius=0):
        box, k = self.box(box), self.scale
        if radius:
            self.draw.rounded_rectangle(box, radius=radius * k, fill=fill, outline=outline,
                                        width=k)
        else:
            self.draw.rectangle(box, fill=fill, outline=outline, width=k)


def marked(word):
    """The letters of a word that the braces mark, joined by "-" when there are two groups
    (the silent-e patterns: n{a}m{e} marks a-e)."""
    return "-".join(re.findall(r"\{([^{}]*)\}", word))


def list_items(items, gap_style, gap=ITEM_GAP):
    """Items of a list line, each a list of (char, style), joined by wide breakable gaps."""
    out = []
    for item in items:
        if out:
            out += [(ch, gap_style) for ch in gap]
        out += item
    return out


def draw_card(index, entry, scale=1, like=None):
    """The card of phoneme `index`; with scale 2, drawn anew at twice the size, its text in
    the lines of `like`, the same card drawn at its natural size."""
    card = Card(scale, like)
    font = card.font
    cjk12, cjk13, cjkb13 = font("cjk", 12), font("cjk", 13), font("cjk-bold", 13)
    lat12, latb13 = font("dejavu", 12), font("dejavu-bold", 13)

    # Header: "音标：[x]", how current textbooks write the symbol where they
    # write it otherwise, and the group name.
    card.rect(HEADER_BAND, fill=TEAL)
    head = (styled("音标：", Style(font("cjk-bold", 20), font("dejavu-bold", 20), WHITE))
            + styled("[" + entry["symbol"] + "]",
                     Style(font("charis-bold", 28), font("charis-bold", 28), CREAM)))
    card.text("header", HEADER_TEXT, head, 38, 28, max_lines=1)
    if entry["symbol"] in CURRENT_NOTATION:
        _, _, head_line = card.lines[-1]
        left = HEADER_TEXT[0] + int(head_line.width) / scale + NOTE_GAP
        right = GROUP_PILL[0] - 6
        note = Style(font("cjk", NOTE_CJK_PX), font("charis-bold", NOTE_SYMBOL_PX), CREAM)
        card.text("note", (left, 3, right, 19), styled("现行教材", note), 16, 13, max_lines=1)
        card.text("note2", (left, 20, right, 40),
                  styled("写作 [%s]" % CURRENT_NOTATION[entry["symbol"]], note),
                  20, 15, max_lines=1)
    card.rect(GROUP_PILL, fill=CREAM, radius=9)
    pill_text = (GROUP_PILL[0] + 4, GROUP_PILL[1] + 1, GROUP_PILL[2] - 4, GROUP_PILL[3] - 1)
    card.text("group", pill_text, styled(group_of(index), Style(cjkb13, latb13, TEAL)),
              19, 14, align="center", max_lines=1)

    # Strip: "字母组合" label, then combination + example word items; a rare
    # spelling carries the tag 少数 after its examples.
    label = styled("字母组合", Style(font("cjk-bold", 12), latb13, WHITE))
    label_w = int(Flow(1000).measure(label)) / scale     # in the natural-size card's pixels
    combo_style = Style(cjkb13, latb13, DARK_GREEN)
    example_style = Style(cjk13, lat12, SOFT_INK)
    rare_style = Style(cjk12, lat12, RED)
    items = []
    for spelling in entry["spellings"]:
        combo, example = spelling[:2]
        item = styled(combo, combo_style) + styled(NBSP + example.replace(" ", NBSP),
                                                   example_style)
        if spelling[2:] == (RARE,):
            item += styled(NBSP + RARE, rare_style)
        items.append(item)
    items = list_items(items, combo_style, "  ")
    strip_lines = len(card.layout(STRIP_TEXT, items, label_w + STRIP_INDENT, STRIP_LINES[-1],
                                  "strip"))
    shift = STRIP_LINE * max(0, strip_lines - STRIP_LINES[0])
    strip_frame = (STRIP_FRAME[0], STRIP_FRAME[1], STRIP_FRAME[2], STRIP_FRAME[3] + shift)
    strip_text = (STRIP_TEXT[0], STRIP_TEXT[1], STRIP_TEXT[2], STRIP_TEXT[3] + shift)
    card.rect(strip_frame, fill=WHITE, outline=GREY_GREEN, radius=4)
    lx0, ly0 = strip_text[0], strip_text[1] + 1
    card.rect((lx0 - 1, ly0, lx0 + label_w + 5, ly0 + 18), fill=DARK_GREEN, radius=3)
    card.text("strip-label", (lx0 + 2, ly0, lx0 + label_w + 3, ly0 + 18), label, 19, 14,
              max_lines=1)
    card.text("strip", strip_text, items, STRIP_LINE, 15, first_indent=label_w + STRIP_INDENT,
              top=strip_text[1] + 1)

    # Tabs: the first one is selected and opens into the panel below it.
    tab_top, tab_bottom = TAB_TOP + shift, TAB_BOTTOM + shift
    card.rect((4, tab_bottom, RIGHT_LIMIT, PANEL_BOTTOM), fill=WHITE, outline=TEAL)
    for i, ((x0, x1), caption) in enumerate(zip(TABS, TAB_CAPTIONS)):
        selected = i == 0
        if selected:
            card.rect((x0, tab_top - 2, x1, tab_bottom), fill=WHITE, outline=TEAL, radius=0)
            card.rect((x0 + 1, tab_bottom, x1 - 1, tab_bottom), fill=WHITE)
            card.rect((x0, tab_top - 2, x1, tab_top - 1), fill=TEAL)
            st = Style(cjkb13, latb13, TEAL)
        else:
            card.rect((x0, tab_top, x1, tab_bottom - 1), fill=GREY_GREEN, outline=TEAL)
            st = Style(cjk13, lat12, TAB_INK)
        card.text("tab%d" % (i + 1), (x0 + 2, tab_top + 1, x1 - 2, tab_bottom - 1),
                  styled(caption, st), 20, 15, align="center", max_lines=1)

    # Panel, from the top: how the sound is made, the usual mistake, example
    # words with their transcriptions.  At its foot: the minimal pairs.
    panel = (PANEL_TEXT[0], PANEL_TEXT[1] + shift, PANEL_TEXT[2], PANEL_TEXT[3])
    cjk_body, cjkb_body = font("cjk", BODY_CJK_PX), font("cjk-bold", BODY_CJK_PX)
    lat_body, latb_body = font("dejavu", BODY_LATIN_PX), font("dejavu-bold", BODY_LATIN_PX)
    body = Style(cjk_body, lat_body, INK)
    soft = Style(cjk_body, lat_body, SOFT_INK)
    red = Style(cjkb_body, latb_body, RED, underline=True)

    def label_of(text, colour):
        return styled(text, Style(cjkb_body, latb_body, colour))

    def word(w, trans=None):
        out = styled(w, body, mark=red)
        if trans is not None:
            out += styled(NBSP + "[" + trans + "]", soft)
        return out

    y = card.text("how", panel, styled(entry["how"], body), CONTENT_LINE, CONTENT_BASELINE)
    pitfall = label_of("易错：", RED) + styled(entry["pitfall"], body)
    y = card.text("pitfall", panel, pitfall, CONTENT_LINE, CONTENT_BASELINE,
                  top=y + PARAGRAPH_GAP)
    examples = label_of("例词：", TEAL) + list_items([word(w, t) for w, t in entry["examples"]],
                                                   body)
    y = card.text("examples", panel, examples, CONTENT_LINE, CONTENT_BASELINE,
                  top=y + PARAGRAPH_GAP)
    pairs = label_of("对比：", DARK_GREEN) + list_items(
        [word(a) + styled("/", soft) + word(b) for a, _, b, _ in entry["pairs"]], body)
    top = panel[3] + 1 - CONTENT_LINE * len(card.layout(panel, pairs, name="pairs"))
    if top < y + PARAGRAPH_GAP:
        raise LayoutError("the panel overflows: the pairs would start at y %d, the text above "
                          "them ends at %d" % (top, y))
    card.text("pairs", panel, pairs, CONTENT_LINE, CONTENT_BASELINE, top=top)
    return card


# ----------------------------------------------------------------------------- checks
BRACES = re.compile(r"\{([^{}]*)\}")


def word_problems(where, w, combos=None, allow_unmarked=False):
    """A word with its spelling of the sound in braces: one group, or two for a
    silent-e pattern; with combos given, the marked letters must be one of them."""
    groups = BRACES.findall(w)
    if BRACES.sub("", w).count("{") or BRACES.sub("", w).count("}") or \
            not (1 <= len(groups) <= 2 or (allow_unmarked and not groups)):
        return ["%s: %r must mark the letters of the sound in braces" % (where, w)]
    if combos is not None and marked(w) not in combos:
        return ["%s: %r marks %r, which is not among the spellings" % (where, w, marked(w))]
    return []


def transcription_problems(where, trans, symbol=None):
    """The transcription is in the chart's notation, stressed as a dictionary
    stresses it, and (with symbol given) contains that sound."""
    try:
        symbols = notation.symbols_of(trans)
    except NotationError as e:
        return ["%s: %s" % (where, e)]
    problems = []
    stress = notation.stress_problem(trans)
    if stress:
        problems.append("%s: %s" % (where, stress))
    if symbol is not None and symbol not in symbols:
        problems.append("%s: [%s] does not contain [%s]" % (where, trans, symbol))
    return problems


def shape_problems(where, e):
    """The entry has every field, each of the form the drawing code expects."""
    def rows(value, width):
        return (isinstance(value, list)
                and all(isinstance(r, tuple) and len(r) == width
                        and all(isinstance(x, str) for x in r) for r in value))
    problems = []
    for field in ("symbol", "how", "pitfall"):
        if not isinstance(e.get(field), str):
            problems.append("%s: %s must be a text" % (where, field))
    if not (isinstance(e.get("spellings"), list) and e["spellings"]
            and all(isinstance(r, tuple) and len(r) in (2, 3) for r in e["spellings"])):
        problems.append("%s: spellings must be a list of (letters, example[, RARE])" % where)
    if not rows(e.get("examples"), 2):
        problems.append("%s: examples must be a list of (word, transcription)" % where)
    if not rows(e.get("pairs"), 4):
        problems.append("%s: pairs must be a list of (word, transcription, word, "
                        "transcription)" % where)
    unknown = sorted(set(e) - {"symbol", "spellings", "how", "pitfall", "examples", "pairs"})
    if unknown:
        problems.append("%s: unknown fields %s" % (where, ", ".join(unknown)))
    return problems


def check_entry(i, e):
    where = "card %02d" % i
    symbol = PHONEMES[i - 1]
    problems = shape_problems(where, e)
    if problems:
        return problems
    if e["symbol"] != symbol:
        problems.append("%s: symbol %r, chart has %r" % (where, e["symbol"], symbol))
    if not e["spellings"] or not e["how"].strip() or not e["pitfall"].strip():
        problems.append("%s: spellings, how and pitfall must all be given" % where)
    combos = set()
    for spelling in e["spellings"]:
        if spelling[2:] not in ((), (RARE,)):
            problems.append("%s: spelling %r is (letters, example) or (letters, example, RARE)"
                            % (where, spelling))
            continue
        combo = spelling[0]
        combos.update((combo, combo.replace("(", "").replace(")", ""), combo.split("(")[0]))
    if not 2 <= len(e["examples"]) <= 5:
        problems.append("%s: give 2 to 5 example words" % where)
    for w, trans in e["examples"]:
        problems += word_problems("%s example" % where, w, combos)
        problems += transcription_problems("%s example %s" % (where, BRACES.sub(r"\1", w)),
                                           trans, symbol)
    if not 1 <= len(e["pairs"]) <= 2:
        problems.append("%s: give one or two minimal pairs" % where)
    for a, ta, b, tb in e["pairs"]:
        name = "%s pair %s/%s" % (where, BRACES.sub(r"\1", a), BRACES.sub(r"\1", b))
        for w in (a, b):
            problems += word_problems(name, w, allow_unmarked=True)
        found = []
        for t in (ta, tb):
            found.append(transcription_problems(name, t))
            problems += found[-1]
        if any(found):
            continue
        diff = notation.difference(ta, tb)
        if BRACES.sub(r"\1", a) == BRACES.sub(r"\1", b):
            diff = None
        if diff is None:
            problems.append("%s: [%s] and [%s] must differ in exactly one sound"
                            % (name, ta, tb))
        elif symbol not in diff:
            problems.append("%s: the pair turns on %s, not on [%s]"
                            % (name, " and ".join("[%s]" % s for s in diff if s), symbol))
    for field in ("how", "pitfall"):
        for inner in re.findall(r"\[([^\]]*)\]", e[field]):
            if inner in notation.OTHER_SOUNDS:
                continue
            try:
                if notation.syllables(notation.symbols_of(inner)):
                    problems += transcription_problems("%s %s" % (where, field), inner)
            except NotationError as err:
                problems.append("%s: %s: %s" % (where, field, err))
    for field in ("how", "pitfall"):
        ascii_marks = sorted(set(e.get(field) or "") & set(",;:?!()"))
        if ascii_marks:
            problems.append("%s: %s uses ASCII %s; Chinese text takes full-width "
                            "punctuation" % (where, field, " ".join(ascii_marks)))
    return problems


def check_entries():
    """The text table itself: every index present, symbols in chart order, the
    red letters of each example word listed among the spellings, every
    transcription in the chart's notation and stressed, every pair differing in
    this card's sound and one other."""
    if sorted(CARDS) != list(range(1, 49)):
        return ["cards_text: indices must be exactly 1..48"]
    problems = []
    for i in range(1, 49):
        problems += check_entry(i, CARDS[i])
    return problems


def check_contents(index, card):
    """The card says what it should: the header shows this card's symbol, the
    group is right, the tabs carry their captions, every part is present, every
    spelling, transcription and pair is shown, and the header says how current
    textbooks write the symbol exactly where they write it otherwise."""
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
    symbol = PHONEMES[index - 1]
    if symbol in CURRENT_NOTATION:
        expect["note"] = "现行教材"
        expect["note2"] = "写作 [%s]" % CURRENT_NOTATION[symbol]
    for name in ("note", "note2"):
        if name in texts and name not in expect:
            problems.append("%s: a note on the notation of a symbol textbooks still write so"
                            % name)
    for name, want in expect.items():
        got = "".join(texts.get(name, []))
        if got != want:
            problems.append("%s reads %r, expected %r" % (name, got, want))
    for name in ("strip", "how", "pitfall", "examples", "pairs"):
        if not texts.get(name):
            problems.append("%s is missing" % name)
    entry = CARDS[index]
    strip = " ".join(texts.get("strip", [])).replace(NBSP, " ")
    for spelling in entry["spellings"]:
        if spelling[0] not in strip.split():
            problems.append("strip does not show %r" % spelling[0])
    shown = " ".join(texts.get("examples", [])).replace(NBSP, " ")
    for w, trans in entry["examples"]:
        if "%s [%s]" % (BRACES.sub(r"\1", w), trans) not in shown:
            problems.append("examples do not show %s [%s]" % (BRACES.sub(r"\1", w), trans))
    shown = " ".join(texts.get("pairs", []))
    for a, _, b, _ in entry["pairs"]:
        if "%s/%s" % (BRACES.sub(r"\1", a), BRACES.sub(r"\1", b)) not in shown:
            problems.append("pairs do not show %s/%s" % (a, b))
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


def is_phonetic(ch):
    """A letter of the phonetic alphabet, or the length mark, that English spelling lacks."""
    return 0x0250 <= ord(ch) <= 0x02FF or ch in "æðθŋ"


def boxes_overlap(a, b):
    return not (a[2] < b[0] or b[2] < a[0] or a[3] < b[1] or b[3] < a[1])


def check_layout(card):
    """Every text line lies inside its box, lines do not touch each other, no
    line starts or ends with the wrong punctuation, every glyph exists, the
    Chinese type is large enough, no two lines of text touch anywhere on the
    card, no text box reaches the unseen right edge, and no paragraph ends with a
    line that holds a single character (such as "动。")."""
    problems = []
    k = card.scale
    right_limit = card.px(RIGHT_LIMIT + 1) - 1
    # The card at twice the size keeps the lines of the natural-size card, set in fonts whose
    # hinted widths run a little wider than twice theirs: a line may reach up to one pixel of
    # the natural-size card past its box's right edge (still far inside the panel).
    slack = 0 if k == 1 else k
    ink_by_box = {}
    lines_by_box = {}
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
        if ink[0] < box[0] or ink[1] < box[1] or ink[2] > box[2] + slack or ink[3] > box[3]:
            problems.append("%s: line %r ink %s outside box %s" % (name, line.text, ink, box))
        ink_by_box.setdefault(name, []).append(ink)
        lines_by_box.setdefault(name, []).append(line.text)
        for r in line.runs:
            for ch in r.text:
                if glyph_missing(r.font, ch):
                    problems.append("%s: %s has no glyph for %r" % (name, r.font.getname()[0], ch))
            if any(uses_cjk_font(ch) for ch in r.text) and r.font.size < MIN_CJK_PX * k:
                problems.append("%s: Chinese text at %d px" % (name, r.font.size / k))
            if any(is_phonetic(ch) for ch in r.text) and r.font.size < MIN_SYMBOL_PX * k:
                problems.append("%s: phonetic symbols %r at %d px"
                                % (name, r.text, r.font.size / k))
    all_lines = [(n, ink) for n, inks in ink_by_box.items() for ink in inks]
    for i in range(len(all_lines)):
        for j in range(i + 1, len(all_lines)):
            (na, a), (nb, b) = all_lines[i], all_lines[j]
            if boxes_overlap(a, b):
                problems.append("text lines overlap: %s %s and %s %s" % (na, a, nb, b))
    for name, texts in lines_by_box.items():
        last = "".join(ch for ch in texts[-1]
                       if not ch.isspace() and ch not in NO_LINE_START | NO_LINE_END)
        if len(texts) > 1 and len(last) <= 1:
            problems.append("%s: the last line holds only %r" % (name, texts[-1]))
    for name, box in sorted(card.boxes.items()):
        if box[2] > right_limit:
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


def check_gif(data, rgb, scale=1):
    """The written file: signature, size, one frame, no transparency, palette
    size, byte size, and that it decodes to exactly the picture that was drawn
    and checked."""
    problems = []
    if data[:6] != b"GIF87a":
        problems.append("signature %r, not GIF87a" % data[:6])
    size = (WIDTH * scale, HEIGHT * scale)
    most = MAX_BYTES if scale == 1 else MAX_BYTES_2X
    if len(data) > most:
        problems.append("%d bytes, more than %d" % (len(data), most))
    try:
        w, h, palette, kinds = gif_blocks(data)
        if (w, h) != size:
            problems.append("screen size %dx%d" % (w, h))
        if not 0 < palette <= MAX_COLOURS:
            problems.append("global palette of %d entries" % palette)
        if kinds != ["image"]:
            problems.append("blocks %s, expected a single image and nothing else" % kinds)
    except ValueError as e:
        problems.append("malformed GIF: %s" % e)
    im = Image.open(io.BytesIO(data))
    if im.size != size:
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
        first = (RIGHT_LIMIT + 1) * scale
        margin = back[:, first:, :]
        if not (margin == margin[:, :1, :]).all():
            problems.append("something is drawn in the unseen right margin (columns %d..%d)"
                            % (first, size[0] - 1))
    return problems


# ----------------------------------------------------------------------------- main
def build_all():
    """Draws and checks all 48 cards at both sizes.  Returns ({scale: {index: gif
    bytes}}, {scale: {index: RGB}}, problems)."""
    problems = check_entries()
    gifs = {k: {} for k in SCALES}
    pictures = {k: {} for k in SCALES}
    if problems:
        return gifs, pictures, problems
    for i in range(1, 49):
        natural = None
        for k in SCALES:
            where = "card %02d" % i + ("" if k == 1 else " at %dx" % k)
            try:
                card = draw_card(i, CARDS[i], k, natural)
            except LayoutError as e:
                problems.append("%s: %s" % (where, e))
                break
            natural = natural or card
            problems += ["%s: %s" % (where, p) for p in check_layout(card)]
            problems += ["%s: %s" % (where, p) for p in check_contents(i, card)]
            try:
                data = encode_gif(card.img)
            except ValueError as e:
                problems.append("%s: %s" % (where, e))
                continue
            problems += ["%s: %s" % (where, p) for p in check_gif(data, card.img, k)]
            gifs[k][i], pictures[k][i] = data, card.img
    return gifs, pictures, problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(ASSETS, "cards"),
                    help="output folder (default: assets/cards of this repository)")
    ap.add_argument("--out-2x", default=os.path.join(ASSETS_2X, "cards"),
                    help="output folder of the cards at twice the size (default: assets/2x/cards)")
    ap.add_argument("--png", metavar="DIR", help="also write PNG copies for viewing "
                    "(DIR/NN.png, DIR/2x/NN.png)")
    args = ap.parse_args(argv)

    gifs, pictures, problems = build_all()
    if problems:
        for p in problems:
            print(p, file=sys.stderr)
        print("%d problem(s); nothing written" % len(problems), file=sys.stderr)
        return 1
    for k, out in ((1, args.out), (2, args.out_2x)):
        os.makedirs(out, exist_ok=True)
        for i in range(1, 49):
            with open(os.path.join(out, "%02d.gif" % i), "wb") as f:
                f.write(gifs[k][i])
        if args.png:
            png = args.png if k == 1 else os.path.join(args.png, "%dx" % k)
            os.makedirs(png, exist_ok=True)
            for i in range(1, 49):
                pictures[k][i].save(os.path.join(png, "%02d.png" % i))
        total = sum(len(d) for d in gifs[k].values())
        print("wrote 48 cards to %s (%d bytes, largest %d)"
              % (out, total, max(len(d) for d in gifs[k].values())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
