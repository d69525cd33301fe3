"""The frames the program draws on the chart, judged from what the screen shows, the same way for
both programs: the red frame on the spot under the pointer, the yellow frames of the press
animation, and the chart with nothing drawn on it.

Every frame is the outline of a rectangle drawn with a 5-pixel pen, centred on the outline: it
reaches 2 pixels beyond the rectangle's left and top edges, and `far_reach` pixels beyond the right
and bottom ones: 2 in Qt, 1 in GDI (whose rectangles leave their right and bottom edges out). GDI's
wide pen joins its lines round, which leaves the outermost pixel of each corner out; Qt's joins are
mitred. Both programs draw aliased in the pure colour, so that a frame is judged pixel for pixel.
A `Pen` says how a program draws: GDI_PEN, QT_PEN.

The press animation lasts about 60 ms: a yellow frame on the cell at full size, five smaller ones
stepping toward the centre 10 ms apart, and a 2 x 2 square at the centre last. A screenshot taken
after it shows only the square; watch_press() reads the cell straight from the X server, as fast as
the server answers (well over a thousand times a second), while the button is held, and tells which
frames were on the screen and in what order.

On a screen of another scale (96 dpi at 100 %, 144 at 150 %) both programs draw the frame with
the pen scaled, centred on the spot's scaled edges (scaled_outline_box), over pictures averaged
down from the double-size ones, whose reds are not the frame's pure red: there a frame is the
bounding box of the pixels that turned red (turned_box).

Geometry is in panel pixels: rectangles are `Spot`s, areas read off the screen `Box`es (chart.py).
"""

import collections
import time

import numpy as np

from .chart import RED, YELLOW, Box, Spot, chart_picture
from .scaling import scaled
from .xdesktop import ScreenArea, bounding_box

PEN_WIDTH = 5
NEAR_REACH = PEN_WIDTH // 2  # beyond the left and top edges


class Pen(collections.namedtuple("Pen", "far_reach round_corners")):
    """How a program's toolkit draws a frame: how far the pen reaches beyond the rectangle's right
    and bottom edges, and whether it leaves the outermost pixel of each corner out."""

    __slots__ = ()


GDI_PEN = Pen(far_reach=1, round_corners=True)
QT_PEN = Pen(far_reach=2, round_corners=False)

__all__ = ["GDI_PEN", "QT_PEN", "RED", "YELLOW", "Pen", "animation_boxes", "animation_rectangles", "chart_problem",
           "drawn_box", "frame_problem", "judge_press", "outline_box", "scaled_outline_box", "turned_box", "watch_press"]


def outline_box(rectangle, pen):
    """The pixels a frame on the rectangle (a Spot) covers at its outside."""
    return Box(rectangle.left - NEAR_REACH, rectangle.top - NEAR_REACH, rectangle.right + pen.far_reach,
               rectangle.bottom + pen.far_reach)


def scaled_outline_box(spot, dpi):
    """The pixels a frame on the spot covers on a screen of `dpi`, as a Box: the scaled pen
    centred on the spot's scaled edges. At 96 dpi that is Qt's outline_box(); GDI's reaches one
    pixel less far to the right and below."""
    pen = scaled(dpi, PEN_WIDTH)
    half = pen // 2
    return Box(scaled(dpi, spot.left) - half, scaled(dpi, spot.top) - half,
               scaled(dpi, spot.right) - half + pen - 1, scaled(dpi, spot.bottom) - half + pen - 1)


def turned_box(panel, before, colour=RED, tolerance=40):
    """The Box around the pixels of the panel that are within `tolerance` of the colour and were
    not in `before` (the same panel with no frame on it); None when none turned."""
    pixels, before = _pixels(panel), _pixels(before)
    near = np.abs(pixels - np.array(colour, dtype=np.int16)).max(axis=2) <= tolerance
    was = np.abs(before - np.array(colour, dtype=np.int16)).max(axis=2) <= tolerance
    found = bounding_box(near & ~was)
    return None if found is None else Box(*found)


def _band_masks(shape, rectangle, pen):
    """Masks [y, x] of the panel's shape: the pixels the frame on the rectangle covers, and the
    corner pixels that the pen may leave out."""
    outer = outline_box(rectangle, pen)
    band = np.zeros(shape, dtype=bool)
    band[max(outer.top, 0):max(outer.bottom + 1, 0), max(outer.left, 0):max(outer.right + 1, 0)] = True
    inner = Box(outer.left + PEN_WIDTH, outer.top + PEN_WIDTH, outer.right - PEN_WIDTH, outer.bottom - PEN_WIDTH)
    if inner.right >= inner.left and inner.bottom >= inner.top:
        band[inner.top:inner.bottom + 1, inner.left:inner.right + 1] = False
    corners = np.zeros(shape, dtype=bool)
    if pen.round_corners:
        for x in (outer.left, outer.right):
            for y in (outer.top, outer.bottom):
                if 0 <= y < shape[0] and 0 <= x < shape[1]:
                    corners[y, x] = True
    return band & ~corners, corners


def _pixels(image):
    """The RGB array of a screenshot (an xdesktop.Image or an array), as integers."""
    return np.asarray(getattr(image, "pixels", image)).astype(np.int16)


def _covered_mask(shape, covered):
    mask = np.zeros(shape, dtype=bool)
    for box in covered:
        mask[max(box.top, 0):max(box.bottom + 1, 0), max(box.left, 0):max(box.right + 1, 0)] = True
    return mask


def _is(pixels, colour):
    return (pixels == np.array(colour, dtype=np.int16)).all(axis=2)


def _name(colour):
    return {RED: "red", YELLOW: "yellow"}.get(tuple(colour), str(tuple(colour)))


def _panel_and_chart(panel, chart):
    pixels = _pixels(panel)
    chart = _pixels(chart_picture() if chart is None else chart)
    if pixels.shape != chart.shape:
        return pixels, chart, "the panel shows %d x %d pixels, the chart is %d x %d" % (
            pixels.shape[1], pixels.shape[0], chart.shape[1], chart.shape[0])
    return pixels, chart, None


def frame_problem(panel, rectangle, pen, colour=RED, covered=(), alone=False, chart=None):
    """What is wrong with the frame on the rectangle (a Spot) in a screenshot of the panel, or None
    when it is there: every pixel the frame covers has the colour, and no pixel outside it has that
    colour where the chart picture has another (no other frame of that colour is left on the
    chart). With `alone`, no pixel outside the frame differs from the chart picture at all. Pixels
    inside the `covered` Boxes (another window over the panel, the pointer drawn into the screen),
    and the corners that the pen may leave out, count for nothing."""
    pixels, chart, problem = _panel_and_chart(panel, chart)
    if problem:
        return problem
    shape = pixels.shape[:2]
    band, corners = _band_masks(shape, rectangle, pen)
    seen = ~_covered_mask(shape, covered) & ~corners
    on = _is(pixels, colour)
    missing = int((band & seen & ~on).sum())
    if missing:
        return "%d of the %d pixels of the %s frame on %s are another colour" % (
            missing, int((band & seen).sum()), _name(colour), tuple(rectangle))
    outside = seen & ~band
    stray = bounding_box(outside & on & ~_is(chart, colour))
    if stray is not None:
        return "%s pixels beyond the frame on %s, within %s" % (_name(colour), tuple(rectangle), tuple(stray))
    if alone:
        differing = outside & (pixels != chart).any(axis=2)
        if differing.any():
            return "%d pixels beyond the frame on %s differ from the chart, within %s" % (
                int(differing.sum()), tuple(rectangle), tuple(bounding_box(differing)))
    return None


def chart_problem(panel, covered=(), chart=None):
    """What the screenshot of the panel shows beside the plain chart picture (a frame left on it),
    or None when it is the picture, pixel for pixel, outside the `covered` Boxes."""
    pixels, chart, problem = _panel_and_chart(panel, chart)
    if problem:
        return problem
    differing = (pixels != chart).any(axis=2) & ~_covered_mask(pixels.shape[:2], covered)
    if differing.any():
        return "%d pixels differ from the chart picture, within %s" % (int(differing.sum()),
                                                                      tuple(bounding_box(differing)))
    return None


def drawn_box(panel, colour, chart=None):
    """The Box around every pixel of the colour where the chart picture has another colour; None
    when nothing of that colour is drawn."""
    pixels, chart, problem = _panel_and_chart(panel, chart)
    if problem:
        raise ValueError(problem)
    found = bounding_box(_is(pixels, colour) & ~_is(chart, colour))
    return None if found is None else Box(*found)


# ---------------------------------------------------------------------------------------------
# The press animation.

def animation_rectangles(spot):
    """The rectangles the press animation outlines, in order: the spot itself, five shrinking
    steps and the 2 x 2 square at the centre, as Spots."""
    dw, dh = spot.width // 5, spot.height // 5
    steps = [Spot(spot.top + int(dh / 2 * k), spot.left + int(dw / 2 * k), spot.width - dw * k,
                  spot.height - dh * k) for k in range(6)]
    steps.append(Spot(spot.top + int(spot.height / 2 - 1), spot.left + int(spot.width / 2 - 1), 2, 2))
    return steps


def animation_boxes(spot, pen):
    """The outlines of the animation as they follow each other on the screen: consecutive frames
    that cover the same pixels (the last step of a 37 x 37 cell is already the centre square) are
    one."""
    boxes = []
    for rectangle in animation_rectangles(spot):
        box = outline_box(rectangle, pen)
        if not boxes or boxes[-1] != box:
            boxes.append(box)
    return boxes


def _area_drawn_box(pixels, under, colour):
    """The bounding box of the pixels of the colour that the picture `under` (the same area of the
    chart picture) does not have there, relative to the area; None when there are none."""
    return bounding_box(_is(_pixels(pixels), colour) & ~_is(_pixels(under), colour))


def watch_press(display, drawable, origin, spot, pen, timeout=5.0, chart=None):
    """Presses the left button where the pointer is (the caller has put it there) and reads the
    spot's area until the animation is over: its centre square is on the screen, or the red frame
    that a read-aloud draws right after it; the button stays down. `origin`: the panel's top-left
    corner in the drawable. Returns (the yellow outlines seen, as Boxes in panel pixels, each once,
    in the order they appeared; whether the red frame came after them; how many reads were made;
    how many reads a second)."""
    chart = chart_picture() if chart is None else _pixels(chart)
    band = outline_box(spot, pen)
    under = chart[band.top:band.bottom + 1, band.left:band.right + 1]
    last = animation_boxes(spot, pen)[-1]
    area = ScreenArea(display, drawable, origin[0] + band.left, origin[1] + band.top, band.width, band.height)
    seen, red_after, reads = [], False, 0
    try:
        started = time.monotonic()
        area.button(1, True)
        while time.monotonic() - started < timeout:
            pixels = area.read()
            reads += 1
            if pixels is None:
                continue
            box = _area_drawn_box(pixels, under, YELLOW)
            if box is None:
                red_after = bool(seen) and _area_drawn_box(pixels, under, RED) == (0, 0, band.width - 1,
                                                                                    band.height - 1)
                if red_after:
                    break
                continue
            box = Box(*box).moved(band.left, band.top)
            if not seen or seen[-1] != box:
                seen.append(box)
            if box == last:
                break
        elapsed = time.monotonic() - started
    finally:
        area.close()
    return seen, red_after, reads, reads / max(elapsed, 1e-9)


def judge_press(seen, red_after, spot, pen, least_steps=3):
    """What is wrong with the frames seen during a press, or None when the animation was seen: the
    animation's frames come in its order (each smaller and nearer the centre than the one before),
    at least `least_steps` of them, and the animation ended: on the centre square, or on the red
    frame that a read-aloud draws at once after it (the square is then on the screen for no time).
    A read may catch a frame half put on the screen (seen under Wine on a loaded machine): an
    outline within the cell's full-size frame that is no frame is such a read and counts for
    nothing; a yellow outline beyond it is a fault."""
    expected = animation_boxes(spot, pen)
    full = expected[0]
    steps = []
    for box in seen:
        if box in expected:
            steps.append(expected.index(box))
        elif not (full.left <= box.left and full.top <= box.top and box.right <= full.right
                  and box.bottom <= full.bottom):
            return "a yellow outline %s beyond the cell's frame %s" % (tuple(box), tuple(full))
    seen_text = [tuple(box) for box in seen]
    if not red_after and (not steps or steps[-1] != len(expected) - 1):
        return "the animation never reached the centre square %s; seen: %s" % (tuple(expected[-1]), seen_text)
    if steps != sorted(set(steps)):
        return "the frames came out of order: steps %s (0 = full size, %d = centre square); seen: %s" % (
            steps, len(expected) - 1, seen_text)
    if len(steps) < least_steps + 1:
        return "only %d frame(s) of the animation were on the screen (steps %s of 0..%d); seen: %s" % (
            len(steps), steps, len(expected) - 1, seen_text)
    return None
