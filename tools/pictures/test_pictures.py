"""Tests of the picture generators and of the chart check.

    /usr/bin/python3 -m tools.pictures.test_pictures

The chart check is only worth something if it rejects wrong charts, so most cases here draw a
chart that is wrong in one way (a tile a pixel off, a label too short, two symbols swapped, a
GIF89a file ...) and require the check to name the fault.  The pins are tested the same way: a
missing or different font file, another library version, and a hostile environment (FreeType's
switches, another locale, another hash seed) in which every generator must still write the
committed bytes.
"""

import io
import os
import subprocess
import sys
import tempfile
import types
import unittest

import numpy as np
from PIL import Image

from . import chart_check
from . import common
from . import hotspots as hs
from . import make_about
from . import make_chart
from . import make_icon
from . import pinned



def moved(spots, index, dtop=0, dleft=0, dwidth=0, dheight=0):
    out = list(spots)
    t, l, w, h = out[index - 1]
    out[index - 1] = (t + dtop, l + dleft, w + dwidth, h + dheight)
    return out


def swapped(items, a, b):
    out = list(items)
    out[a - 1], out[b - 1] = out[b - 1], out[a - 1]
    return out


def reencode(data, change):
    img = Image.open(io.BytesIO(data))
    img.load()
    buf = io.BytesIO()
    change(img).save(buf, "GIF", **({"transparency": 0} if change is _keep_transparent else {}))
    return buf.getvalue()


def _keep_transparent(img):
    return img


class Chart(unittest.TestCase):
    glyphs = None
    good = None

    @classmethod
    def setUpClass(cls):
        cls.glyphs = make_chart.reference_glyphs()
        cls.good = make_chart.encode(make_chart.render())

    def test_real_chart_passes(self):
        self.assertEqual(chart_check.check_chart(self.good, self.glyphs), [])

    def test_wrong_drawings_fail(self):
        S, C, Y = hs.SYMBOL_SPOTS, hs.CATEGORY_SPOTS, hs.SYMBOLS
        cases = [
            ("tile 5 one pixel right", dict(symbol_spots=moved(S, 5, dleft=1)), "symbol 5 "),
            ("tile 4 one pixel left", dict(symbol_spots=moved(S, 4, dleft=-1)), "symbol 4 "),
            ("tile 20 one pixel down", dict(symbol_spots=moved(S, 20, dtop=1)), "symbol 20 "),
            ("tile 48 one pixel up", dict(symbol_spots=moved(S, 48, dtop=-1)), "symbol 48 "),
            ("tile 13 a pixel narrow", dict(symbol_spots=moved(S, 13, dwidth=-1)), "symbol 13 "),
            ("tile 30 a pixel short", dict(symbol_spots=moved(S, 30, dheight=-1)), "symbol 30 "),
            ("p and t swapped", dict(symbols=swapped(Y, 1, 2)), "symbol 1 "),
            ("l and i swapped", dict(symbols=swapped(Y, 28, 34)), "symbol 28 "),
            ("au and əu swapped", dict(symbols=swapped(Y, 44, 45)), "symbol 44 "),
            ("oval 2 short", dict(category_spots=moved(C, 2, dwidth=-4)), "category 2 "),
            ("oval 6 one pixel high", dict(category_spots=moved(C, 6, dtop=-1)), "category 6 "),
            ("badge 4 three pixels low", dict(category_spots=moved(C, 4, dtop=3)), "category 4 "),
            ("badge 1 narrow", dict(category_spots=moved(C, 1, dleft=3, dwidth=-3)),
             "category 1 "),
        ]
        for name, kwargs, expected in cases:
            with self.subTest(name):
                problems = chart_check.check_chart(make_chart.encode(make_chart.render(**kwargs)),
                                                   self.glyphs)
                self.assertTrue(any(expected in p for p in problems),
                                "%s not caught: %r" % (name, problems))

    def test_wrong_files_fail(self):
        img = Image.open(io.BytesIO(self.good))
        cases = [
            ("GIF89a signature", b"GIF89a" + self.good[6:], "GIF87a"),
            ("transparent colour", reencode(self.good, _keep_transparent), "extension"),
            ("64-colour palette",
             reencode(self.good, lambda im: im.convert("RGB").quantize(64)), "256"),
            ("a pixel too narrow", reencode(self.good, lambda im: im.crop((0, 0, 529, 459))),
             "size"),
            ("truncated", self.good[:-200], "GIF"),
        ]
        self.assertEqual(img.size, hs.CHART_SIZE)
        for name, data, expected in cases:
            with self.subTest(name):
                problems = chart_check.check_chart(data, self.glyphs)
                self.assertTrue(any(expected in p for p in problems),
                                "%s not caught: %r" % (name, problems))

    def test_large_chart_passes_and_its_faults_fail(self):
        # The chart drawn at twice the size, checked against the rectangles scaled by 2. Its
        # faults are made on the drawn picture, a pixel of the large chart at a time.
        glyphs = make_chart.reference_glyphs(2)
        good = make_chart.render(scale=2)
        self.assertEqual(good.size, (2 * hs.CHART_SIZE[0], 2 * hs.CHART_SIZE[1]))
        self.assertEqual(chart_check.check_chart(make_chart.encode(good), glyphs, 2), [])

        def edited(spots, change):
            px = np.asarray(good).copy()
            boxes = [chart_check.device(chart_check.spot_box(s), 2) for s in spots]
            regions = [px[y0:y1 + 1, x0:x1 + 1].copy() for x0, y0, x1, y1 in boxes]
            for (x0, y0, x1, y1), region in zip(boxes, change(regions)):
                px[y0:y1 + 1, x0:x1 + 1] = region
            return make_chart.encode(Image.fromarray(px, "RGB"))

        S, C = hs.SYMBOL_SPOTS, hs.CATEGORY_SPOTS
        grown = [(t - 3, l - 3, w + 6, h + 6) for t, l, w, h in (C[5],)]
        cases = [
            ("tile 5 a pixel right", edited([S[4]], lambda r: [np.roll(r[0], 1, axis=1)]),
             "symbol 5 "),
            ("tile 40 a pixel up", edited([S[39]], lambda r: [np.roll(r[0], -1, axis=0)]),
             "symbol 40 "),
            ("p and t swapped", edited([S[0], S[1]], lambda r: [r[1], r[0]]), "symbol 1 "),
            ("oval 6 a pixel high", edited(grown, lambda r: [np.roll(r[0], -1, axis=0)]),
             "category 6 "),
            ("the chart enlarged", make_chart.encode(make_chart.render().resize(
                good.size, Image.NEAREST)), "a different symbol"),
            ("the natural-size chart", self.good, "size"),
        ]
        for name, data, expected in cases:
            with self.subTest(name):
                problems = chart_check.check_chart(data, glyphs, 2)
                self.assertTrue(any(expected in p for p in problems),
                                "%s not caught: %r" % (name, problems[:5]))

    def test_flat_colours_are_exact(self):
        px = np.asarray(Image.open(io.BytesIO(self.good)).convert("RGB"))
        # (x, y) samples: page, outline, cyan, sky lane, strip, tile, badge, oval.
        samples = [((10, 300), "page"), ((300, 110), "outline"), ((500, 200), "cyan"),
                   ((60, 120), "sky"), ((300, 170), "strip"), ((160, 120), "tile"),
                   ((22, 140), "badge"), ((62, 152), "oval")]
        for (x, y), key in samples:
            with self.subTest(key):
                self.assertEqual(tuple(px[y, x]), common.hex_rgb(chart_check.COLOURS[key]))


class Tables(unittest.TestCase):
    def test_overlaps(self):
        cases = [
            ((0, 0, 10, 10), (0, 10, 5, 5), True),     # shares the column x = 10
            ((0, 0, 10, 10), (0, 11, 5, 5), False),
            ((0, 0, 10, 10), (10, 0, 5, 5), True),     # shares the row y = 10
            ((0, 0, 10, 10), (11, 0, 5, 5), False),
            ((5, 5, 2, 2), (0, 0, 20, 20), True),      # inside
            ((122, 3, 39, 92), (214, 56, 88, 24), False),  # badge 1 and oval 3 meet at y 214
        ]
        for a, b, expected in cases:
            with self.subTest(a=a, b=b):
                self.assertEqual(hs.overlaps(a, b), expected)
                self.assertEqual(hs.overlaps(b, a), expected)

    def test_tables_pass(self):
        self.assertEqual(chart_check.check_tables(), [])

    def test_table_faults_are_caught(self):
        cases = [
            ("oval 3 touching badge 1", "CATEGORY_SPOTS", moved(hs.CATEGORY_SPOTS, 3, dleft=-14),
             "overlap"),
            ("tile 11 a row too tall", "SYMBOL_SPOTS", moved(hs.SYMBOL_SPOTS, 11, dheight=1),
             "grid"),
            ("a tile missing", "SYMBOL_SPOTS", list(hs.SYMBOL_SPOTS[:47]), "48"),
            ("label off the picture", "CATEGORY_SPOTS", moved(hs.CATEGORY_SPOTS, 7, dtop=30),
             "inside the picture"),
        ]
        for name, attr, value, expected in cases:
            with self.subTest(name):
                saved = getattr(hs, attr)
                setattr(hs, attr, tuple(value))
                try:
                    problems = chart_check.check_tables()
                finally:
                    setattr(hs, attr, saved)
                self.assertTrue(any(expected in p for p in problems), repr(problems))

    def test_grid_corners(self):
        # Index: (top, left, right, bottom) read off the program's table.
        cases = {1: (116, 157, 194, 149), 8: (116, 423, 460, 149), 9: (150, 157, 194, 183),
                 28: (263, 347, 384, 296), 29: (327, 157, 194, 364), 48: (412, 423, 460, 449)}
        for i, (t, l, r, b) in cases.items():
            s = hs.SYMBOL_SPOTS[i - 1]
            self.assertEqual((s[0], s[1], hs.right(s), hs.bottom(s)), (t, l, r, b))


class About(unittest.TestCase):
    def encode(self, img, colours):
        return common.gif_bytes(common.quantise(img, colours))

    def test_real_pictures_pass(self):
        for k in (1, 2):
            with self.subTest(scale=k):
                logo = self.encode(make_about.draw_logo(k), (make_about.WHITE, make_about.TEAL,
                                                             make_about.TILE, make_about.GREY))
                author = self.encode(make_about.draw_author(k), (make_about.WHITE,
                                                                 make_about.TEAL))
                self.assertEqual(make_about.logo_problems(logo, k), [])
                self.assertEqual(make_about.author_problems(author, k), [])
                # The natural-size pictures are not what the large ones must be.
                if k == 1:
                    self.assertNotEqual(make_about.logo_problems(logo, 2), [])
                    self.assertNotEqual(make_about.author_problems(author, 2), [])

    def test_blank_or_framed_pictures_fail(self):
        blank_logo = Image.new("RGB", make_about.LOGO_SIZE, "white")
        framed = make_about.draw_logo()
        framed.paste((0, 0, 0), (0, 0, 350, 2))
        cases = [
            ("blank logo", make_about.logo_problems, blank_logo),
            ("logo with a dark top edge", make_about.logo_problems, framed),
            ("blank author picture", make_about.author_problems,
             Image.new("RGB", make_about.AUTHOR_SIZE, "white")),
            ("author picture at the logo's size", make_about.author_problems,
             make_about.draw_logo()),
        ]
        for name, check, img in cases:
            with self.subTest(name):
                self.assertNotEqual(check(self.encode(img, (make_about.WHITE,))), [])


class Icon(unittest.TestCase):
    def test_icon_round_trip_and_faults(self):
        images = [make_icon.draw(s) for s in make_icon.ICO_SIZES]
        ico = make_icon.ico_bytes(images)
        self.assertEqual(make_icon.ico_problems(ico, images), [])
        first = int.from_bytes(ico[6 + 12:6 + 16], "little")  # offset of the 16 px DIB
        flipped = bytearray(ico)
        flipped[first + 40 + 4 * (16 * 8 + 8)] ^= 0xFF   # one pixel's blue byte
        masked = bytearray(ico)
        masked[first + 40 + 4 * 256] ^= 0x80             # one AND-mask bit
        cases = [("pixel changed", bytes(flipped), "differ"),
                 ("mask bit changed", bytes(masked), "AND mask"),
                 ("sizes missing", make_icon.ico_bytes(images[:-1]), "header")]
        for name, data, expected in cases:
            with self.subTest(name):
                problems = make_icon.ico_problems(data, images)
                self.assertTrue(any(expected in p for p in problems), repr(problems))

    def test_images(self):
        for s in make_icon.PNG_SIZES:
            with self.subTest(size=s):
                img = make_icon.draw(s)
                self.assertEqual((img.size, img.mode), ((s, s), "RGBA"))
                self.assertEqual(make_icon.image_problems(s, img), [])
        hollow = make_icon.draw(32)
        hollow.paste((0, 132, 115, 255), (0, 0, 32, 32))
        self.assertNotEqual(make_icon.image_problems(32, hollow), [])


class Pins(unittest.TestCase):
    """A drawing input that is not the pinned one stops the generators with a message."""

    def entry(self, **change):
        return {"f": pinned.FONTS["dejavu"]._replace(**change)}

    def test_font_files(self):
        real = pinned.FONTS["dejavu"]
        cases = [
            ("missing file", self.entry(path="/nonexistent/fonts/DejaVuSans.ttf"),
             "install the Debian package fonts-dejavu-core"),
            ("another file at the path", self.entry(sha256="0" * 64), "not the one"),
            ("another face in the file", self.entry(family="Noto Sans CJK SC"), "face 0"),
            ("another style", self.entry(style="Bold"), "expected DejaVu Sans Bold"),
        ]
        for name, table, expected in cases:
            with self.subTest(name):
                pinned._verified.pop(table["f"].path, None)
                with self.assertRaises(pinned.PinError) as caught:
                    pinned.font("f", 13, table)
                self.assertIn(expected, str(caught.exception))
        self.assertEqual(pinned.font("dejavu", 13).getname(), (real.family, real.style))

    def test_libraries(self):
        debian = types.SimpleNamespace(__name__="PIL", __file__=pinned.PIL.__file__)
        pip = types.SimpleNamespace(__name__="PIL",
                                    __file__="/usr/local/lib/python3.11/dist-packages/PIL/x.py")
        same = (("Pillow", "9.4.0", "9.4.0", "python3-pil"),)
        other = (("FreeType", "2.13.2", "2.12.1", "libfreetype6"),)
        self.assertEqual(pinned.library_problems(same, ((debian, "python3-pil"),)), [])
        problems = pinned.library_problems(other, ((pip, "python3-pil"),))
        self.assertEqual(len(problems), 2, problems)
        self.assertIn("FreeType 2.13.2 is in use", problems[0])
        self.assertIn("/usr/local/lib", problems[1])
        self.assertEqual(pinned.library_problems(), [])


class Generators(unittest.TestCase):
    """Runs every picture generator as the build does, once plainly and once in a hostile
    environment, and compares what they write with each other and with the committed files."""

    HOSTILE = {
        # FreeType's run-time switches: another TrueType interpreter, stem darkening on.
        "FREETYPE_PROPERTIES": "truetype:interpreter-version=35 cff:no-stem-darkening=0 "
                               "autofitter:no-stem-darkening=0",
        # Shaping with HarfBuzz follows the locale; so would sorting or formatting.
        "LC_ALL": "zh_CN.UTF-8", "LANG": "ja_JP.UTF-8",
        "PYTHONHASHSEED": "2",
    }

    def run_all(self, out, env):
        for module, args in (
                ("tools.pictures.make_chart", ["--out", os.path.join(out, "chart.gif"),
                                               "--out-2x", os.path.join(out, "2x", "chart.gif")]),
                ("tools.pictures.make_about", ["--out-dir", out]),
                ("tools.pictures.make_icon", ["--out-dir", os.path.join(out, "icon")]),
                ("tools.cards.make_cards", ["--out", os.path.join(out, "cards"),
                                            "--out-2x", os.path.join(out, "2x", "cards")])):
            subprocess.run([sys.executable, "-m", module] + args, check=True, env=env,
                           cwd=common.REPO_ROOT, stdout=subprocess.DEVNULL)
        files = {}
        for root, _, names in os.walk(out):
            for n in names:
                p = os.path.join(root, n)
                with open(p, "rb") as f:
                    files[os.path.relpath(p, out)] = f.read()
        return files

    def test_deterministic_and_assets_current(self):
        plain = dict(os.environ, PYTHONHASHSEED="1")
        for key in self.HOSTILE:
            if key != "PYTHONHASHSEED":
                plain.pop(key, None)
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            first = self.run_all(a, plain)
            second = self.run_all(b, dict(os.environ, **self.HOSTILE))
        pictures = {"chart.gif", "logo.gif", "author.gif"} | \
            {"cards/%02d.gif" % i for i in range(1, 49)}
        expected = pictures | {"2x/" + name for name in pictures} | {"icon/fonika.ico"} | \
            {"icon/fonika-%d.png" % s for s in make_icon.PNG_SIZES}
        self.assertEqual(set(first), expected)
        for name in sorted(first):
            with self.subTest(asset=name):
                self.assertEqual(first[name], second[name],
                                 "%s differs in the hostile environment" % name)
                path = os.path.join(common.ASSETS, name)
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), first[name],
                                     "%s is out of date: rerun the generators" % path)


if __name__ == "__main__":
    unittest.main()
