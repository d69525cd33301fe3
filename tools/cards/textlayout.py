# -*- coding: utf-8 -*-
"""Mixed Chinese / English / phonetic text: font choice, line breaking, measuring.

The cards mix three kinds of text in one line: Chinese (drawn with Noto Sans CJK),
English words and phonetic symbols (drawn with DejaVu Sans, because the CJK font
has no IPA letters).  Text is handled as a sequence of (character, Style) pairs;
each character is drawn with the font of its style that suits its script.

Line breaking follows the usual rules for Chinese:
  - a line may break between any two Chinese characters, and at spaces;
  - an English word or a bracketed symbol such as [mæpə] is never split;
  - a no-break space (U+00A0) holds everything from the word before it up to
    the next ordinary space on one line: a word with its transcription, a
    spelling with its examples and its tag;
  - closing punctuation (，。、；：）” ...) never starts a line, and opening
    punctuation (（“ ...) never ends one: such marks are glued to their neighbour.
All widths come from the fonts themselves (FreeType advance widths), never from
character counts.
"""

from dataclasses import dataclass, field
from typing import List, Optional, Tuple

from PIL import ImageFont

NBSP = "\u00a0"    # a no-break space joins what stands before it and after it, up to a space

# Marks that may not begin a line (they close something or end a clause).
NO_LINE_START = set("，。、；：？！）》」』〕】”’…·,.;:?!)]}%")
# Marks that may not end a line (they open something).
NO_LINE_END = set("（《「『〔【“‘([{")


class LayoutError(Exception):
    """The text cannot be laid out in its box (a word wider than the box, or
    more lines than the box holds)."""


@dataclass(frozen=True)
class Style:
    cjk: ImageFont.FreeTypeFont
    latin: ImageFont.FreeTypeFont
    colour: Tuple[int, int, int]
    underline: bool = False

    def font_for(self, ch: str) -> ImageFont.FreeTypeFont:
        return self.cjk if uses_cjk_font(ch) else self.latin


def is_ideograph(ch: str) -> bool:
    """A Chinese character proper (not punctuation)."""
    o = ord(ch)
    return 0x3400 <= o <= 0x9FFF or 0xF900 <= o <= 0xFAFF or 0x20000 <= o <= 0x2FFFF


def uses_cjk_font(ch: str) -> bool:
    """Chinese characters and Chinese (full-width) punctuation, including the
    curly quotes that Chinese text uses, come from the CJK font."""
    o = ord(ch)
    return (is_ideograph(ch)
            or 0x3000 <= o <= 0x303F      # CJK symbols and punctuation
            or 0xFF00 <= o <= 0xFFEF      # full-width forms （），：；
            or ch in "“”‘’…—·")


def is_breakable_alone(ch: str) -> bool:
    """Characters that form a break unit by themselves (one Chinese character or
    one Chinese punctuation mark).  Everything else that is not a space belongs
    to an unbreakable word."""
    return uses_cjk_font(ch)


def styled(text: str, style: Style, mark: Optional[Style] = None) -> List[tuple]:
    """Turn text into (char, style) pairs.  With a mark style, letters inside
    braces take the mark style and the braces themselves are dropped."""
    out = []
    current = style
    for ch in text:
        if mark is not None and ch == "{":
            current = mark
        elif mark is not None and ch == "}":
            current = style
        else:
            out.append((ch, current))
    return out


@dataclass
class Atom:
    """An unbreakable piece of a line; kind is 'space' or 'ink'."""
    kind: str
    chars: list = field(default_factory=list)

    @property
    def text(self) -> str:
        return "".join(c for c, _ in self.chars)


def split_atoms(chars: List[tuple]) -> List[Atom]:
    atoms: List[Atom] = []
    glued = False     # after a no-break space, nothing breaks until the next space
    for ch, st in chars:
        if ch == " ":
            glued = False
            # Several spaces in a row widen the gap (used between list items).
            if atoms and atoms[-1].kind == "space":
                atoms[-1].chars.append((ch, st))
            else:
                atoms.append(Atom("space", [(ch, st)]))
        elif ch == NBSP or glued:
            glued = True
            if atoms and atoms[-1].kind == "ink":
                atoms[-1].chars.append((ch, st))
            else:
                atoms.append(Atom("ink", [(ch, st)]))
        elif is_breakable_alone(ch):
            atoms.append(Atom("ink", [(ch, st)]))
        else:
            if atoms and atoms[-1].kind == "ink" and not is_breakable_alone(atoms[-1].chars[-1][0]):
                atoms[-1].chars.append((ch, st))
            else:
                atoms.append(Atom("ink", [(ch, st)]))
    # Glue: an atom that starts with a closing mark joins the one before it, an
    # atom that ends with an opening mark joins the one after it.
    glued: List[Atom] = []
    for a in atoms:
        if (a.kind == "ink" and glued and glued[-1].kind == "ink"
                and (a.chars[0][0] in NO_LINE_START or glued[-1].chars[-1][0] in NO_LINE_END)):
            glued[-1].chars.extend(a.chars)
        else:
            glued.append(a)
    return glued


@dataclass
class Run:
    """One piece of text drawn with one font and colour: left x, baseline y."""
    x: int
    y: int
    text: str
    font: ImageFont.FreeTypeFont
    colour: Tuple[int, int, int]
    underline: bool = False

    def ink_box(self):
        l, t, r, b = self.font.getbbox(self.text, anchor="ls")
        return (self.x + l, self.y + t, self.x + r, self.y + b)


@dataclass
class Line:
    text: str
    runs: List[Run]
    width: float


def mixed_gap(a: str, b: str, gap: float) -> float:
    """Extra space between a Chinese character and an adjacent Latin letter."""
    if (is_ideograph(a) and not uses_cjk_font(b) and b != " ") or \
       (is_ideograph(b) and not uses_cjk_font(a) and a != " "):
        return gap
    return 0.0


class Flow:
    """Lays out text into lines of a given width (first line may be shorter)."""

    def __init__(self, width: float, first_indent: float = 0.0, cjk_latin_gap: float = 2.0):
        self.width = width
        self.first_indent = first_indent
        self.gap = cjk_latin_gap

    def _space_width(self, prev_ch: str, next_ch: str, space: "Atom") -> float:
        n = len(space.chars)
        if n == 1 and (uses_cjk_font(prev_ch) or uses_cjk_font(next_ch)):
            # A single space next to Chinese counts as the usual small gap.
            return self.gap if (is_ideograph(prev_ch) or is_ideograph(next_ch)) else 0.0
        return n * space.chars[0][1].latin.getlength(" ")

    def measure(self, line_chars: list) -> float:
        """Width a line needs: its advance width, or further if the last glyph's
        ink reaches beyond its advance."""
        line = self.position(line_chars, 0, 0)
        right = max((r.ink_box()[2] for r in line.runs), default=0)
        return max(line.width, right)

    def break_lines(self, chars: List[tuple]) -> List[list]:
        """Greedy line filling.  Returns the items of each line: (char, style)
        pairs and ('gap', width) markers for the spaces between words."""
        return self.break_counted(chars)[0]

    def break_counted(self, chars: List[tuple], counts: Optional[List[int]] = None):
        """The lines of break_lines, and how many unbreakable pieces each holds.

        Given those counts from another layout of the same text (the card at its
        natural size), the text breaks after the same pieces instead of where the
        width runs out: the card drawn at twice the size keeps every line of the
        card at its natural size, with its own fonts' widths and gaps."""
        atoms = split_atoms(chars)
        lines: List[list] = []
        pieces: List[int] = []
        cur: list = []
        pieces_in_line = 0
        limit = self.width - self.first_indent
        pending_space = None
        for a in atoms:
            if a.kind == "space":
                if cur:
                    pending_space = a
                continue
            candidate = list(cur)
            if cur and pending_space is not None:
                w = self._space_width(cur[-1][0], a.chars[0][0], pending_space)
                if w:
                    candidate.append(("gap", w))
            candidate.extend(a.chars)
            if counts is None:
                full = cur and self.measure(candidate) > limit + 1e-6
            else:
                full = cur and len(lines) < len(counts) and pieces_in_line == counts[len(lines)]
            if full:
                lines.append(cur)
                pieces.append(pieces_in_line)
                limit = self.width
                candidate = list(a.chars)
                pieces_in_line = 0
            if counts is None and self.measure(candidate) > limit + 1e-6:
                raise LayoutError("'%s' does not fit in a line of %.1f px" % (a.text, limit))
            cur = candidate
            pieces_in_line += 1
            pending_space = None
        if cur:
            lines.append(cur)
            pieces.append(pieces_in_line)
        if counts is not None and pieces != list(counts):
            raise LayoutError("the text breaks into lines of %s pieces, not %s"
                              % (pieces, list(counts)))
        return lines, pieces

    def position(self, line_chars: list, x0: float, baseline: int) -> Line:
        """Turn the characters of one line into runs at absolute positions."""
        runs: List[Run] = []
        x = x0
        buf = ""
        buf_font = None
        buf_colour = None
        buf_underline = False
        buf_x = x
        text = ""
        prev = None

        def flush():
            if buf:
                runs.append(Run(int(round(buf_x)), baseline, buf, buf_font, buf_colour,
                                buf_underline))

        for item in line_chars:
            if item[0] == "gap":
                flush()
                buf, buf_font = "", None
                x += item[1]
                prev = None
                text += " "
                continue
            ch, st = item
            font = st.font_for(ch)
            g = mixed_gap(prev, ch, self.gap) if prev is not None else 0.0
            if g or font is not buf_font or st.colour != buf_colour \
                    or st.underline != buf_underline:
                flush()
                x += g
                buf, buf_font, buf_colour, buf_underline, buf_x = \
                    "", font, st.colour, st.underline, x
            buf += ch
            # Advance by the width of the whole run so far, so that kerning and
            # rounding inside a run match what FreeType draws.
            x = buf_x + font.getlength(buf)
            text += ch
            prev = ch
        flush()
        return Line(text, runs, x - x0)
