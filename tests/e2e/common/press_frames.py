"""What a person sees of the press animation, for the end-to-end tests of both programs.

The animation lasts about 60 ms: a yellow frame drawn on a symbol's cell at full size, five
smaller ones stepping toward the centre 10 ms apart, and a 2 x 2 square at the centre last. A
screenshot taken after it shows only the square; this module reads the cell straight from the X
server, as fast as the server answers (well over a thousand times a second), while the button is
held, and tells which frames were on the screen and in what order.

Geometry is in panel pixels; a spot is (left, top, width, height) with inclusive edges.
"""

import ctypes
import time

import numpy as np

from xdesktop import bounding_box

YELLOW = (255, 255, 0)
RED = (255, 0, 0)


def animation_rectangles(spot):
    """The rectangles the press animation outlines, in order: the spot itself, five shrinking
    steps and the 2 x 2 square at the centre, as (left, top, width, height)."""
    left, top, width, height = spot
    dw, dh = width // 5, height // 5
    steps = [(left + int(dw / 2 * k), top + int(dh / 2 * k), width - dw * k, height - dh * k) for k in range(6)]
    steps.append((left + int(width / 2 - 1), top + int(height / 2 - 1), 2, 2))
    return steps


def outline_box(rectangle, far_reach):
    """The pixels a 5-pixel outline of the rectangle covers: (left, top, right, bottom), inclusive.
    The pen is centred on the outline and reaches 2 pixels beyond the left and top edges, and
    `far_reach` beyond the right and bottom ones: 2 in Qt, 1 in GDI, whose rectangles leave their
    right and bottom edges out."""
    left, top, width, height = rectangle
    return (left - 2, top - 2, left + width + far_reach, top + height + far_reach)


def animation_boxes(spot, far_reach):
    """The outlines of the animation as they follow each other on the screen: consecutive frames
    that cover the same pixels (the last step of a 37 x 37 cell is already the centre square) are
    one."""
    boxes = []
    for rectangle in animation_rectangles(spot):
        box = outline_box(rectangle, far_reach)
        if not boxes or boxes[-1] != box:
            boxes.append(box)
    return boxes


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


_Z_PIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF
# A failed read (a window being unmapped) must not end the test process, as Xlib's own handler would.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)


class ScreenArea:
    """Reads one rectangle of an X drawable (the root window, or a window where the server keeps
    each window's pixels apart) as RGB pixels; the X test extension presses the pointer's buttons
    from the same connection, so that the first read follows the press at once."""

    def __init__(self, display, drawable, left, top, width, height):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        self.x11.XSetErrorHandler(_ERROR_HANDLER)
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        self.drawable = drawable or self.x11.XDefaultRootWindow(self.dpy)
        self.area = (left, top, width, height)

    def read(self):
        """The area's pixels as an array [y, x, (r, g, b)], or None while it cannot be read (the
        window is not mapped)."""
        left, top, width, height = self.area
        image = self.x11.XGetImage(self.dpy, self.drawable, left, top, width, height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            return None
        try:
            info = image.contents
            if info.bits_per_pixel != 32:
                raise RuntimeError("expected 32 bits per pixel, the server gave %d" % info.bits_per_pixel)
            raw = np.ctypeslib.as_array(info.data, shape=(info.bytes_per_line * height,))
            rows = raw.reshape(height, info.bytes_per_line)[:, :width * 4].reshape(height, width, 4)
            # Least significant byte first: blue, green, red, unused.
            return rows[:, :, 2::-1].copy()
        finally:
            self.x11.XFree(image.contents.data)
            self.x11.XFree(image)

    def button(self, button, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, button, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


def drawn_box(pixels, under, colour):
    """The bounding box (left, top, right, bottom) of the pixels of the colour that the picture
    `under` (the same area of the chart picture) does not have there, relative to the area; None
    when there are none."""
    wanted = np.array(colour, dtype=pixels.dtype)
    drawn = (pixels == wanted).all(axis=2) & ~(under == np.array(colour, dtype=under.dtype)).all(axis=2)
    return bounding_box(drawn)


def watch_press(display, drawable, origin, spot, chart, far_reach, timeout=5.0):
    """Presses the left button where the pointer is (the caller has put it there) and reads the
    spot's area until the animation is over: its centre square is on the screen, or the red frame
    that a read-aloud draws right after it; the button stays down. `origin`: the panel's top-left
    corner in the drawable; `chart`: the chart picture as an array. Returns (the yellow outlines
    seen, in panel pixels, each once, in the order they appeared; whether the red frame came after
    them; how many reads were made; how many reads a second)."""
    band = outline_box(spot, far_reach)
    left, top = band[0], band[1]
    width, height = band[2] - band[0] + 1, band[3] - band[1] + 1
    under = chart[top:top + height, left:left + width]
    last = animation_boxes(spot, far_reach)[-1]
    area = ScreenArea(display, drawable, origin[0] + left, origin[1] + top, width, height)
    seen, red_after, reads = [], False, 0
    try:
        started = time.monotonic()
        area.button(1, True)
        while time.monotonic() - started < timeout:
            pixels = area.read()
            reads += 1
            if pixels is None:
                continue
            box = drawn_box(pixels, under, YELLOW)
            if box is None:
                red_after = bool(seen) and drawn_box(pixels, under, RED) == (0, 0, width - 1, height - 1)
                if red_after:
                    break
                continue
            box = (box[0] + left, box[1] + top, box[2] + left, box[3] + top)
            if not seen or seen[-1] != box:
                seen.append(box)
            if box == last:
                break
        elapsed = time.monotonic() - started
    finally:
        area.close()
    return seen, red_after, reads, reads / max(elapsed, 1e-9)


def judge_press(seen, red_after, spot, far_reach, least_steps=3):
    """What is wrong with the frames seen during a press, or None when the animation was seen: the
    animation's frames come in its order (each smaller and nearer the centre than the one before),
    at least `least_steps` of them, and the animation ended: on the centre square, or on the red
    frame that a read-aloud draws at once after it (the square is then on the screen for no time).
    A read may catch a frame half put on the screen (seen under Wine on a loaded machine): an
    outline within the cell's full-size frame that is no frame is such a read and counts for
    nothing; a yellow outline beyond it is a fault."""
    expected = animation_boxes(spot, far_reach)
    full = expected[0]
    steps = []
    for box in seen:
        if box in expected:
            steps.append(expected.index(box))
        elif not (full[0] <= box[0] and full[1] <= box[1] and box[2] <= full[2] and box[3] <= full[3]):
            return "a yellow outline %s beyond the cell's frame %s" % (box, full)
    if not red_after and (not steps or steps[-1] != len(expected) - 1):
        return "the animation never reached the centre square %s; seen: %s" % (expected[-1], seen)
    if steps != sorted(set(steps)):
        return "the frames came out of order: steps %s (0 = full size, %d = centre square); seen: %s" % (
            steps, len(expected) - 1, seen)
    if len(steps) < least_steps + 1:
        return "only %d frame(s) of the animation were on the screen (steps %s of 0..%d); seen: %s" % (
            len(steps), steps, len(expected) - 1, seen)
    return None
