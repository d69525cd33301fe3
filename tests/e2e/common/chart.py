"""What the program's main window shows, the same in both programs: its caption, the chart's hot
spots (the 48 symbol cells and the 7 group labels), the pictures it draws, and its context menu.

A spot is (left, top, width, height) in panel pixels with inclusive edges: the cell of symbol 1
covers x 157..194 and y 116..149.
"""

import os

import numpy as np

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

CAPTION = "Fonika(Qira) 1.2 - 右键设置"
PANEL_SIZE = (530, 459)
RED = (255, 0, 0)
YELLOW = (255, 255, 0)


def _symbol_spots():
    """The cells, row by row: (top, how many cells, height); the cells are 38 pixels apart."""
    rows = [(116, 8, 33), (150, 3, 33), (195, 8, 33), (229, 3, 33), (263, 6, 33),
            (327, 5, 37), (369, 7, 37), (412, 8, 37)]
    return [None] + [(157 + 38 * n, top, 37, height) for top, count, height in rows for n in range(count)]


# SYMBOL_SPOTS[i]: the cell of symbol i (1..48).
SYMBOL_SPOTS = _symbol_spots()

# The group labels in the chart's order, each with its spot and the symbols it reads aloud.
CATEGORIES = [
    ("辅音", (3, 122, 39, 92), list(range(1, 29))),
    ("清辅音", (56, 140, 88, 24), list(range(1, 12))),
    ("浊辅音", (56, 214, 88, 24), list(range(12, 29))),
    ("元音", (3, 329, 39, 92), list(range(29, 49))),
    ("长元音", (56, 332, 88, 24), list(range(29, 34))),
    ("短元音", (56, 375, 88, 24), list(range(34, 41))),
    ("双元音", (56, 418, 88, 24), list(range(41, 49))),
]

# The menu's text entries in display order (separators left out): the first eleven are the
# settings, in the order of the settings file's keys.
MENU_ITEMS = ["移过时发音", " Ctrl键时忽略", "移过时弹出", " Ctrl键时忽略", "点击时发音", " Ctrl键时忽略",
              "点击时弹出", " Ctrl键时忽略", "保持前端", "Esc键退出", "随系统启动", "帮助", "关于", "取消菜单",
              "退出"]


def centre(spot):
    left, top, width, height = spot
    return left + width // 2, top + height // 2


def edges(spot):
    """The spot as (left, top, right, bottom)."""
    left, top, width, height = spot
    return left, top, left + width, top + height


def box_centre(box):
    """The centre of a (left, top, right, bottom) box: the same point as centre() of its spot."""
    left, top, right, bottom = box
    return (left + right) // 2, (top + bottom) // 2


def frame_box(spot):
    """Where the 5-pixel frame the program draws on a spot lies, as (left, top, right, bottom),
    inclusive: two pixels outside its edges to two inside."""
    left, top, right, bottom = edges(spot)
    return left - 2, top - 2, right + 2, bottom + 2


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
