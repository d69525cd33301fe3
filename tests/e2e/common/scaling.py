"""The program on a scaled screen, the same for both programs: where its design (the chart, its
frames, the windows, the distances from the pointer, all in pixels of a 96-dpi screen) lands on a
screen of another scale, and the double-size pictures averaged down for the screen, as both
programs show them pixel for pixel (a natural picture stretched, as a program that knows nothing of
the scale is shown, differs in nearly every pixel). frames.py judges the frames at a scale."""

import os

import numpy as np

from .chart import ASSETS


def scaled(dpi, x):
    """A position or length of the design on a screen of `dpi` (96 at 100 %, 144 at 150 %): the
    nearest pixel, a half rounded down."""
    return -(-(2 * x * dpi - 96) // 192)


_doubled = {}


def _area_sums(pixels, target):
    """Rows of `pixels` (an int64 array [row, ...]) averaged down to `target` rows, the sums kept
    whole: target row t covers [t * source, (t + 1) * source) in units of 1 / target of a source
    row, and each source row it touches counts with how much of it lies in there."""
    source = pixels.shape[0]
    sums = np.zeros((target,) + pixels.shape[1:], dtype=np.int64)
    low = np.arange(target, dtype=np.int64) * source
    first = low // target
    for k in range(source // target + 2):
        rows = first + k
        inside = rows < source
        weight = np.clip(np.minimum(low + source, (rows + 1) * target) - np.maximum(low, rows * target), 0, None)
        weight[~inside] = 0
        sums += weight.reshape((-1,) + (1,) * (pixels.ndim - 1)) * pixels[np.minimum(rows, source - 1)]
    return sums


def doubled_picture(relative, size):
    """The double-size picture (assets/2x/) averaged down to `size` as both programs show it: each
    pixel the mean of the pixels it covers, each in proportion to how much of it is covered,
    rounded to the nearest value (written here from that definition). An int16 RGB array
    [y, x, channel]."""
    key = (relative, tuple(size))
    if key not in _doubled:
        from PIL import Image
        with Image.open(os.path.join(ASSETS, "2x", relative)) as picture:
            pixels = np.array(picture.convert("RGB")).astype(np.int64)
        height, width = pixels.shape[:2]
        sums = _area_sums(_area_sums(pixels, size[1]).transpose(1, 0, 2), size[0]).transpose(1, 0, 2)
        whole = width * height
        _doubled[key] = ((sums + whole // 2) // whole).astype(np.int16)
    return _doubled[key].copy()


def differences_from_doubled(pixels, relative, size, seen=None):
    """(how many pixels differ, the mean difference) between the shown pixels and the double
    picture averaged down to `size`, over its top-left `seen` = (width, height) (all of it by
    default); every pixel differs when fewer are shown."""
    width, height = seen or size
    shown = np.asarray(pixels)[:height, :width].astype(np.int16)
    if shown.shape[:2] != (height, width):
        return width * height, float("inf")
    difference = np.abs(shown - doubled_picture(relative, size)[:height, :width])
    return int((difference.max(axis=2) > 0).sum()), float(difference.mean())
