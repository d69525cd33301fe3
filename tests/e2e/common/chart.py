"""What the program's main window shows, the same in both programs: its caption, the chart's hot
spots (the 48 symbol cells and the 7 group labels), the pictures it draws, and its context menu.

A hot spot is a `Spot`, in the program's own order: top, left, width, height, in panel pixels,
with every edge belonging to it (the cell of symbol 1 covers x 157..194 and y 116..149). What is
read off a screen (a bounding box, a window's place) is a `Box`: left, top, right, bottom, each
edge inclusive.
"""

import collections
import os

import numpy as np

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

CAPTION = "Fonika(Qira) 1.2 - 右键设置"
PANEL_SIZE = (530, 459)
RED = (255, 0, 0)
YELLOW = (255, 255, 0)


class Box(collections.namedtuple("Box", "left top right bottom")):
    """Pixels x = left .. right and y = top .. bottom, edges included."""

    __slots__ = ()

    @classmethod
    def of_area(cls, x, y, width, height):
        """The box of an area `width` x `height` pixels large at (x, y), such as a window."""
        return cls(x, y, x + width - 1, y + height - 1)

    @property
    def width(self):
        """How many pixels wide the box is."""
        return self.right - self.left + 1

    @property
    def height(self):
        return self.bottom - self.top + 1

    def moved(self, dx, dy):
        return Box(self.left + dx, self.top + dy, self.right + dx, self.bottom + dy)


class Spot(collections.namedtuple("Spot", "top left width height")):
    """A hot spot as the program holds it: x = left .. left + width, y = top .. top + height, edges
    included, so that it covers (width + 1) x (height + 1) pixels."""

    __slots__ = ()

    @property
    def right(self):
        return self.left + self.width

    @property
    def bottom(self):
        return self.top + self.height

    @property
    def box(self):
        return Box(self.left, self.top, self.right, self.bottom)

    @property
    def centre(self):
        return self.left + self.width // 2, self.top + self.height // 2


def centre(spot):
    """The point at the middle of a spot, as the tests put the pointer there."""
    return spot.centre


def _symbol_spots():
    """The cells, row by row: (top, how many cells, height); the cells are 38 pixels apart."""
    rows = [(116, 8, 33), (150, 3, 33), (195, 8, 33), (229, 3, 33), (263, 6, 33),
            (327, 5, 37), (369, 7, 37), (412, 8, 37)]
    return [None] + [Spot(top, 157 + 38 * n, 37, height) for top, count, height in rows for n in range(count)]


# SYMBOL_SPOTS[i]: the cell of symbol i (1..48).
SYMBOL_SPOTS = _symbol_spots()

# The group labels in the chart's order, each with its spot and the symbols it reads aloud.
CATEGORIES = [
    ("辅音", Spot(122, 3, 39, 92), list(range(1, 29))),
    ("清辅音", Spot(140, 56, 88, 24), list(range(1, 12))),
    ("浊辅音", Spot(214, 56, 88, 24), list(range(12, 29))),
    ("元音", Spot(329, 3, 39, 92), list(range(29, 49))),
    ("长元音", Spot(332, 56, 88, 24), list(range(29, 34))),
    ("短元音", Spot(375, 56, 88, 24), list(range(34, 41))),
    ("双元音", Spot(418, 56, 88, 24), list(range(41, 49))),
]

# The menu's text entries in display order (separators left out): the first eleven are the
# settings, in the order of the settings file's keys.
MENU_ITEMS = ["移过时发音", " Ctrl键时忽略", "移过时弹出", " Ctrl键时忽略", "点击时发音", " Ctrl键时忽略",
              "点击时弹出", " Ctrl键时忽略", "保持前端", "Esc键退出", "随系统启动", "帮助", "关于", "取消菜单",
              "退出"]


_pictures = {}


def asset_picture(relative):
    """A picture of the assets folder as the program shows it: an RGB array [y, x, channel] of
    uint8 (read once; callers get their own copy)."""
    if relative not in _pictures:
        from PIL import Image
        with Image.open(os.path.join(ASSETS, relative)) as picture:
            _pictures[relative] = np.array(picture.convert("RGB"))
    return _pictures[relative].copy()


def chart_picture():
    return asset_picture("chart.gif")


def card_picture(index):
    return asset_picture("cards/%02d.gif" % index)
