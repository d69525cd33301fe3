# -*- coding: utf-8 -*-
"""Tests of the card generator: line breaking, reading transcriptions, and that
its checks catch the faults they are there for (text out of its box, overlapping
lines, bad punctuation at a line start, a lone character on a last line, missing
glyphs, wrong GIF flavour or size, drawing in the unseen margin, a wrong symbol,
transcription or minimal pair in the text table).

Run from the repository root:
    /usr/bin/python3 -m tools.cards.test_make_cards
or with every generator's tests:
    /usr/bin/python3 -m unittest discover -s tools -t .
"""

import copy
import io
import unittest

import numpy as np
from PIL import Image

from . import make_cards as mc
from . import notation
from .textlayout import (NBSP, NO_LINE_END, NO_LINE_START, Flow, LayoutError, Run,
                        Style, styled)


def body_style():
    return Style(mc.font("cjk", mc.BODY_CJK_PX), mc.font("dejavu", mc.BODY_LATIN_PX), mc.INK)


class LineBreaking(unittest.TestCase):

    def lines_of(self, text, width):
        flow = Flow(width)
        return [flow.position(items, 0, 0) for items in flow.break_lines(styled(text, body_style()))]

    def test_every_card_text_obeys_the_rules_at_many_widths(self):
        # Narrow widths force breaks at every kind of place in the real texts.
        # Fault caught: punctuation at a line start, split words, lines wider
        # than the box, text lost or duplicated by the breaker.
        for width in range(120, 290, 17):
            for i, e in mc.CARDS.items():
                for field in ("how", "pitfall"):
                    text = e[field]
                    lines = self.lines_of(text, width)
                    for ln in lines:
                        where = "card %d %s width %d: %r" % (i, field, width, ln.text)
                        self.assertNotIn(ln.text[0], NO_LINE_START, where)
                        self.assertNotIn(ln.text[-1], NO_LINE_END, where)
                        self.assertLessEqual(ln.width, width + 1e-6, where)
                        right = max(r.ink_box()[2] for r in ln.runs)
                        self.assertLessEqual(right, width, where)
                    self.assertEqual("".join(ln.text for ln in lines).replace(" ", ""),
                                     text.replace(" ", ""), "card %d %s" % (i, field))

    def test_words_and_bracketed_symbols_are_not_split(self):
        cases = [  # (text, width, pieces that must each sit whole in one line)
            ("不要读成汉语“西”的声母 x：see 不读“西”", 60, ["see", "“西”"]),
            ("词尾不要加元音，map 不读 [mæpə]；不要混淆", 80, ["[mæpə]；", "map"]),
            ("与短元音分清：sheep/ship，leave/live。", 95, ["sheep/ship，", "leave/live。"]),
        ]
        for text, width, pieces in cases:
            lines = [ln.text for ln in self.lines_of(text, width)]
            for piece in pieces:
                self.assertTrue(any(piece in ln for ln in lines), (text, piece, lines))

    def test_closing_marks_pull_a_character_down_with_them(self):
        # Width of exactly four characters: the comma after the fourth may not
        # start line two, so the fourth character moves down with it.
        f = mc.font("cjk", mc.BODY_CJK_PX)
        width = f.getlength("双唇紧闭")
        lines = [ln.text for ln in self.lines_of("双唇紧闭，憋住气", width)]
        self.assertEqual(lines[0], "双唇紧")
        self.assertTrue(lines[1].startswith("闭，"))

    def test_a_no_break_space_holds_its_neighbours_up_to_the_next_space(self):
        # Fault caught: a spelling's tag (少数) or a transcription left alone at
        # the start of the next line.
        st = body_style()
        text = "ea" + NBSP + "great," + NBSP + "break" + NBSP + "少数  ou" + NBSP + "could"
        width = Flow(1000).measure(styled("ea" + NBSP + "great," + NBSP + "break", st)) + 5
        lines = [ln.text for ln in self.lines_of(text, width + 40)]
        self.assertEqual(lines[0], "ea" + NBSP + "great," + NBSP + "break" + NBSP + "少数", lines)
        with self.assertRaises(LayoutError):
            self.lines_of(text, width)

    def test_a_word_wider_than_the_box_is_an_error(self):
        with self.assertRaises(LayoutError):
            self.lines_of("这个词 pneumonoultramicroscopic 太长", 120)

    def test_chinese_next_to_english_gets_a_gap(self):
        flow = Flow(500, cjk_latin_gap=2.0)
        joined = flow.measure(styled("在s后", body_style()))
        plain = flow.measure(styled("在", body_style())) + flow.measure(styled("s", body_style())) \
            + flow.measure(styled("后", body_style()))
        self.assertAlmostEqual(joined, plain + 4.0, delta=1.01)


class Checks(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.card = mc.draw_card(5, mc.CARDS[5])

    def test_real_card_passes(self):
        self.assertEqual(mc.check_layout(self.card), [])
        self.assertEqual(mc.check_contents(5, self.card), [])
        self.assertEqual(mc.check_gif(mc.encode_gif(self.card.img), self.card.img), [])

    def with_lines(self, lines):
        c = copy.copy(self.card)
        c.lines = lines
        return c

    def test_text_pushed_out_of_its_box_is_caught(self):
        for dx, dy in ((40, 0), (0, -30), (0, 150), (-20, 0)):
            lines = []
            for name, box, line in self.card.lines:
                if name == "how":
                    line = copy.copy(line)
                    line.runs = [Run(r.x + dx, r.y + dy, r.text, r.font, r.colour) for r in line.runs]
                lines.append((name, box, line))
            problems = mc.check_layout(self.with_lines(lines))
            self.assertTrue(any("outside box" in p for p in problems), (dx, dy, problems))

    def test_overlapping_lines_are_caught(self):
        name, box, line = [x for x in self.card.lines if x[0] == "pitfall"][0]
        moved = copy.copy(line)
        moved.runs = [Run(r.x, r.y - 8, r.text, r.font, r.colour) for r in line.runs]
        problems = mc.check_layout(self.with_lines(self.card.lines + [(name, box, moved)]))
        self.assertTrue(any("overlap" in p for p in problems), problems)

    def test_forbidden_line_start_and_end_are_caught(self):
        box = mc.PANEL_TEXT
        for text, word in (("，开始", "starts"), ("结束（", "ends")):
            line = Flow(200).position(styled(text, body_style()), box[0], box[1] + 20)
            problems = mc.check_layout(self.with_lines([("how", box, line)]))
            self.assertTrue(any(word in p for p in problems), (text, problems))

    def test_a_lone_character_on_a_last_line_is_caught(self):
        box = mc.PANEL_TEXT
        flow = Flow(200)
        lines = [("how", box, flow.position(styled(t, body_style()), box[0], box[1] + 20 + 18 * k))
                 for k, t in enumerate(("气流从声门轻轻呼出，声带不振", "动。"))]
        problems = mc.check_layout(self.with_lines(lines))
        self.assertTrue(any("last line holds only" in p for p in problems), problems)
        lines[1] = ("how", box, flow.position(styled("振动。", body_style()), box[0], box[1] + 38))
        self.assertEqual(mc.check_layout(self.with_lines(lines)), [])

    def test_missing_glyph_and_small_chinese_are_caught(self):
        box = mc.PANEL_TEXT
        runs = [Run(box[0] + 2, box[1] + 20, "汉", mc.font("dejavu", 13), mc.INK),
                Run(box[0] + 40, box[1] + 20, "字", mc.font("cjk", 10), mc.INK)]
        line = Flow(200).position(styled("汉字", body_style()), box[0], box[1] + 20)
        line.runs = runs
        problems = mc.check_layout(self.with_lines([("how", box, line)]))
        self.assertTrue(any("no glyph" in p for p in problems), problems)
        self.assertTrue(any("10 px" in p for p in problems), problems)

    def test_wrong_header_is_caught(self):
        # The card of θ checked as if it were card 6 (s).
        problems = mc.check_contents(6, self.card)
        self.assertTrue(any("header" in p for p in problems), problems)
        self.assertTrue(any("strip does not show" in p for p in problems), problems)

    def test_gif_faults_are_caught(self):
        img = self.card.img
        good = mc.encode_gif(img)
        # GIF89a with a transparent colour.
        buf = io.BytesIO()
        mc.exact_palette_image(img).save(buf, format="GIF", transparency=0)
        problems = mc.check_gif(buf.getvalue(), img)
        self.assertTrue(any("GIF87a" in p for p in problems), problems)
        self.assertTrue(any("transparent" in p for p in problems), problems)
        self.assertTrue(any("extension" in p for p in problems), problems)
        # Wrong size.
        small = img.crop((0, 0, 299, 304))
        problems = mc.check_gif(mc.encode_gif(small), small)
        self.assertTrue(any("size" in p for p in problems), problems)
        # Two frames.
        buf = io.BytesIO()
        second = img.copy()
        second.putpixel((100, 200), mc.RED)
        mc.exact_palette_image(img).save(buf, format="GIF", save_all=True,
                                         append_images=[mc.exact_palette_image(second)])
        problems = mc.check_gif(buf.getvalue(), img)
        self.assertTrue(any("frames" in q or "single image" in q for q in problems), problems)
        # A file that does not decode to the checked picture.
        other = img.copy()
        other.putpixel((100, 200), (1, 2, 3))
        problems = mc.check_gif(good, other)
        self.assertTrue(any("differs" in q for q in problems), problems)
        # Garbage after the trailer.
        problems = mc.check_gif(good + b"\x00", img)
        self.assertTrue(any("after the trailer" in q for q in problems), problems)

    def test_ink_in_the_unseen_margin_is_caught(self):
        for x in (295, 297, 299):
            img = self.card.img.copy()
            img.putpixel((x, 200), mc.INK)
            problems = mc.check_gif(mc.encode_gif(img), img)
            self.assertTrue(any("margin" in p for p in problems), (x, problems))

    def test_more_than_256_colours_is_refused(self):
        a = np.zeros((mc.HEIGHT, mc.WIDTH, 3), np.uint8)
        a[:, :, 0] = np.arange(mc.WIDTH)[None, :] % 256
        a[:, :, 1] = np.arange(mc.HEIGHT)[:, None] % 8
        with self.assertRaises(ValueError):
            mc.encode_gif(Image.fromarray(a, "RGB"))

    def test_palette_keeps_every_colour_exact(self):
        img = self.card.img
        back = Image.open(io.BytesIO(mc.encode_gif(img))).convert("RGB")
        self.assertTrue(np.array_equal(np.asarray(back), np.asarray(img)))
        used = {c for _, c in back.getcolors(256)}
        for flat in (mc.CREAM, mc.TEAL, mc.GREY_GREEN, mc.DARK_GREEN, mc.WHITE):
            self.assertIn(flat, used)


class Notation(unittest.TestCase):

    def test_reading_transcriptions(self):
        cases = [  # (transcription, symbols)
            ("ˈhæpi", ["ˈ", "h", "æ", "p", "i"]),
            ("əˈbaut", ["ə", "ˈ", "b", "au", "t"]),
            ("ˈtʃildrən", ["ˈ", "tʃ", "i", "l", "dr", "ə", "n"]),
            ("kæts", ["k", "æ", "ts"]),
            ("aiˈdiə", ["ai", "ˈ", "d", "iə"]),
            ("ˈdjuəriŋ", ["ˈ", "d", "j", "uə", "r", "i", "ŋ"]),
            ("ɡəu", ["ɡ", "əu"]),
        ]
        for trans, symbols in cases:
            with self.subTest(trans):
                self.assertEqual(notation.symbols_of(trans), symbols)
        # Current dictionary letters, American r-coloured vowels, a plain g.
        for trans in ("ʃɪp", "ˈhæpɪ", "bɜːd", "ɡəʊ", "bɚd", "ɹed", "go"):
            with self.subTest(trans):
                with self.assertRaises(notation.NotationError):
                    notation.symbols_of(trans)

    def test_stress_marking(self):
        cases = [  # (transcription, fault expected)
            ("ˈhæpi", False), ("əˈbaut", False), ("ˈneiʃn", False), ("ˈteibl", False),
            ("kæt", False), ("milk", False), ("klaim", False),
            ("hæpi", True),          # two syllables, no mark
            ("ˈneiʃn".replace("ˈ", ""), True),   # syllabic n counts
            ("ˈkæt", True),          # one syllable, no mark
            ("ˈhæˈpi", True),        # two marks
            ("hæpiˈ", True),         # a mark at the end
        ]
        for trans, fault in cases:
            with self.subTest(trans):
                self.assertEqual(notation.stress_problem(trans) is not None, fault)

    def test_the_sound_a_pair_turns_on(self):
        cases = [
            ("ʃip", "ʃiːp", ("i", "iː")),
            ("siŋ", "sin", ("ŋ", "n")),
            ("tʃein", "trein", ("tʃ", "tr")),
            ("hiə", "iə", ("h", None)),        # a sound left out
            ("fiː", "fiːl", (None, "l")),
            ("ˈkləuðiŋ", "ˈkləuziŋ", ("ð", "z")),
            ("bæd", "bed", ("æ", "e")),
            ("aiz", "prais", None),            # two differences
            ("kæt", "kæt", None),              # none
        ]
        for a, b, diff in cases:
            with self.subTest((a, b)):
                self.assertEqual(notation.difference(a, b), diff)


class TextTable(unittest.TestCase):

    def problems_after(self, change):
        saved = mc.CARDS
        try:
            mc.CARDS = copy.deepcopy(saved)
            change(mc.CARDS)
            return mc.check_entries()
        finally:
            mc.CARDS = saved

    def test_real_table_passes(self):
        self.assertEqual(mc.check_entries(), [])

    def test_faults_in_the_table_are_caught(self):
        def swap(c):
            c[5], c[6] = c[6], c[5]

        def unlisted(c):
            c[41]["examples"] = [("n{a}m{e}", "neim"), ("th{ey}", "ðei")]
            c[41]["spellings"] = [s for s in c[41]["spellings"] if s[0] != "ey"]

        def half_silent_e(c):
            c[41]["examples"][0] = ("n{a}me", "neim")
            c[41]["spellings"] = [s for s in c[41]["spellings"] if s[0] != "a"]

        def ascii_comma(c):
            c[1]["how"] = c[1]["how"].replace("，", ",", 1)

        def unmarked(c):
            c[2]["examples"] = [("ten", "ten"), ("le{tt}er", "ˈletə")]

        def missing(c):
            del c[48]

        def old_format(c):
            c[3]["examples"] = "{c}at {k}ey"

        def dictionary_letters(c):
            c[34]["examples"][0] = ("s{i}t", "sɪt")

        def unstressed(c):
            c[1]["examples"][1] = ("ha{pp}y", "hæpi")

        def without_the_sound(c):
            c[29]["examples"][0] = ("s{ee}", "si")

        def two_differences(c):
            c[17]["pairs"][0] = ("eye{s}", "aiz", "pri{c}e", "prais")

        def other_sound(c):
            c[29]["pairs"][0] = ("sh{ee}p", "ʃiːp", "{ch}eap", "tʃiːp")

        def same_word(c):
            c[29]["pairs"][0] = ("sh{ee}p", "ʃiːp", "sh{ee}p", "ʃiːp")

        def symbol_in_text(c):
            c[34]["pitfall"] = "不要读成 [ɪ]。"

        def three_pairs(c):
            c[1]["pairs"] = c[1]["pairs"] + c[2]["pairs"][:1]

        def bad_tag(c):
            c[40]["spellings"][-1] = ("ou", "could", "rare")

        cases = [(swap, "symbol"), (unlisted, "not among the spellings"),
                 (half_silent_e, "not among the spellings"),
                 (ascii_comma, "ASCII"), (unmarked, "braces"), (missing, "1..48"),
                 (old_format, "examples must be a list"),
                 (dictionary_letters, "not one of the chart's symbols"),
                 (unstressed, "stress marks"), (without_the_sound, "does not contain [iː]"),
                 (two_differences, "exactly one sound"), (other_sound, "turns on [ʃ] and [tʃ]"),
                 (same_word, "exactly one sound"), (symbol_in_text, "not one of the chart's"),
                 (three_pairs, "one or two minimal pairs"), (bad_tag, "RARE")]
        for change, word in cases:
            with self.subTest(change.__name__):
                problems = self.problems_after(change)
                self.assertTrue(any(word in p for p in problems), problems)


class Cards(unittest.TestCase):
    """What the drawn cards show, across the set."""

    @classmethod
    def setUpClass(cls):
        cls.cards = {i: mc.draw_card(i, mc.CARDS[i]) for i in (1, 28, 32, 34, 42, 44)}

    def texts(self, i, name):
        return [line.text for n, _, line in self.cards[i].lines if n == name]

    def test_the_notation_note_is_in_the_header_of_exactly_those_symbols(self):
        self.assertEqual(self.texts(34, "note2"), ["写作 [ɪ]"])
        self.assertEqual(self.texts(44, "note2"), ["写作 [əʊ]"])
        self.assertEqual(self.texts(42, "note2"), ["写作 [aɪ]"])
        self.assertEqual(self.texts(1, "note"), [])
        # The check that guards it: card 1 drawn with a note is refused.
        card = mc.draw_card(34, dict(mc.CARDS[34]))
        problems = mc.check_contents(1, card)
        self.assertTrue(any("header" in p for p in problems), problems)
        self.assertTrue(any("note" in p for p in problems), problems)

    def test_the_note_is_large_enough_to_tell_its_symbols(self):
        # Fault caught: the note at 12 px, where ɜ of [ɜː] looks like the digit 3.
        self.assertEqual(mc.check_layout(self.cards[34]), [])
        saved = mc.NOTE_SYMBOL_PX
        mc.NOTE_SYMBOL_PX = 12
        try:
            small = mc.draw_card(30, mc.CARDS[30])
        finally:
            mc.NOTE_SYMBOL_PX = saved
        problems = mc.check_layout(small)
        self.assertTrue(any("note2: phonetic symbols" in p and "12 px" in p for p in problems),
                        problems)

    def test_the_letters_of_the_sound_are_underlined(self):
        # Fault caught: a thin marked letter (the l of milk, the i of sit) shown only by its
        # colour, a one-pixel red stroke that is hardly seen.
        px = np.asarray(self.cards[28].img)
        found = []
        for name, _, line in self.cards[28].lines:
            for r in line.runs:
                if name == "examples" and r.colour == mc.RED and r.text == "l":
                    found.append(r)
                    right = r.x + int(round(r.font.getlength(r.text))) - 1
                    row = px[r.y + mc.UNDERLINE_DROP, r.x:right + 1]
                    self.assertTrue((row == mc.RED).all(), (r, row))
                if r.colour != mc.RED:
                    self.assertFalse(r.underline, r)
        self.assertEqual(len(found), 2, "the l of leg and of milk")

    def test_a_long_strip_takes_a_third_line_and_moves_the_panel_down(self):
        self.assertEqual(len(self.texts(1, "strip")), 1)
        self.assertEqual(len(self.texts(32, "strip")), 3)
        tab = {i: self.cards[i].boxes["tab1"][1] for i in (1, 32)}
        self.assertEqual(tab[32] - tab[1], mc.STRIP_LINE)
        self.assertEqual(mc.check_layout(self.cards[32]), [])

    def test_pairs_sit_at_the_foot_of_the_panel(self):
        for i, card in self.cards.items():
            with self.subTest(card=i):
                _, box, line = [x for x in card.lines if x[0] == "pairs"][-1]
                bottom = max(r.ink_box()[3] for r in line.runs)
                self.assertLessEqual(mc.PANEL_TEXT[3] - bottom, 6)
                self.assertTrue(line.text.startswith("对比："), line.text)

    def test_too_much_text_is_refused(self):
        entry = copy.deepcopy(mc.CARDS[1])
        entry["how"] = entry["how"] * 3
        with self.assertRaises(LayoutError):
            mc.draw_card(1, entry)


class TwiceTheSize(unittest.TestCase):
    """The cards drawn anew at twice the size for 200 % screens."""

    @classmethod
    def setUpClass(cls):
        cls.pairs = {}
        for i in (20, 32, 37, 47):      # a card per layout: long strip, full panel, note
            natural = mc.draw_card(i, mc.CARDS[i])
            cls.pairs[i] = natural, mc.draw_card(i, mc.CARDS[i], 2, natural)

    def test_same_lines_twice_the_size_drawn_anew(self):
        for i, (natural, large) in self.pairs.items():
            with self.subTest(card=i):
                self.assertEqual(large.img.size, (2 * mc.WIDTH, 2 * mc.HEIGHT))
                self.assertEqual([(n, ln.text) for n, _, ln in large.lines],
                                 [(n, ln.text) for n, _, ln in natural.lines])
                self.assertEqual({r.font.size for _, _, ln in large.lines for r in ln.runs},
                                 {2 * r.font.size for _, _, ln in natural.lines for r in ln.runs})
                self.assertEqual(mc.check_layout(large), [])
                self.assertEqual(mc.check_contents(i, large), [])
                self.assertEqual(mc.check_gif(mc.encode_gif(large.img), large.img, 2), [])
                # Not the small card enlarged: its text is drawn with the large fonts.
                enlarged = natural.img.resize(large.img.size, Image.NEAREST)
                differ = (np.asarray(enlarged) != np.asarray(large.img)).any(axis=-1).mean()
                self.assertGreater(differ, 0.02, "card %d looks enlarged" % i)

    def test_faults_at_twice_the_size_are_caught(self):
        natural, large = self.pairs[37]
        # A line whose last inked column is three pixels past its box (more than the large
        # fonts' slack of two); ink_box's right edge is exclusive.
        lines = []
        for name, box, line in large.lines:
            if name == "pitfall":
                line = copy.copy(line)
                line.runs = [Run(r.x + (box[2] + 4 - max(q.ink_box()[2] for q in line.runs)),
                                 r.y, r.text, r.font, r.colour) for r in line.runs]
            lines.append((name, box, line))
        moved = copy.copy(large)
        moved.lines = lines
        self.assertTrue(any("outside box" in p for p in mc.check_layout(moved)))
        # The natural-size card checked as the large one, and the large one as the small one.
        small_gif = mc.encode_gif(natural.img)
        self.assertTrue(any("size" in p for p in mc.check_gif(small_gif, natural.img, 2)))
        self.assertTrue(any("size" in p for p in mc.check_gif(mc.encode_gif(large.img),
                                                               large.img, 1)))
        # Text that the natural-size card broke otherwise cannot be forced into its lines.
        other = copy.deepcopy(mc.CARDS[37])
        other["how"] += "发音短促。"
        with self.assertRaises(LayoutError):
            mc.draw_card(37, other, 2, natural)


class WholeSet(unittest.TestCase):

    def test_all_cards_build_clean_distinct_and_repeatable(self):
        gifs, pictures, problems = mc.build_all()
        self.assertEqual(problems, [])
        for k in mc.SCALES:
            self.assertEqual(sorted(gifs[k]), list(range(1, 49)))
            self.assertEqual(len(set(gifs[k].values())), 48, "two cards are identical")
        again, _, _ = mc.build_all()
        self.assertEqual(gifs, again, "a second build differs")


if __name__ == "__main__":
    unittest.main()
