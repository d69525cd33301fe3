"""The X side of the end-to-end tests of both programs: a private Xvfb screen, the pointer and the
keyboard through xdotool, windows as xwininfo and xprop see them, screenshots, and a few Xlib
calls (ctypes) for what no command tells: the tray's owner, the cursor, input at an exact moment.
"""

import ctypes
import os
import re
import select
import subprocess
import time

import numpy as np

from .waiting import wait_until


def start_xvfb(size, log=subprocess.DEVNULL, timeout=30):
    """Starts Xvfb with one screen of `size` (24 bits) on a free display; returns (process,
    display name such as ":3")."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % tuple(size), "-nolisten", "tcp",
         "-noreset"], pass_fds=(write_end,), stdout=log, stderr=log)
    os.close(write_end)
    number = b""
    try:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], timeout)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                process.kill()
                process.wait()
                raise RuntimeError("Xvfb did not start (it reported %r)" % number)
            number += chunk
    finally:
        os.close(read_end)
    return process, ":" + number.decode().strip()


def run(args, env, check=True, timeout=20, stderr=subprocess.PIPE):
    """Runs a command; its standard output as text. `check`: a failure raises RuntimeError."""
    result = subprocess.run([str(a) for a in args], env=env, stdout=subprocess.PIPE, stderr=stderr,
                            timeout=timeout)
    if check and result.returncode != 0:
        message = result.stderr.decode(errors="replace") if isinstance(result.stderr, bytes) else ""
        raise RuntimeError("%s failed (%d): %s" % (" ".join(map(str, args)), result.returncode, message))
    return result.stdout.decode("utf-8", "replace")


def parse_pointer(out):
    """The (x, y) of `xdotool getmouselocation --shell`."""
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def window_info(env, wid):
    """A window's place on the screen as xwininfo reports it (right also when a window manager
    has reparented it): {"x", "y", "width", "height", "mapped"}; None when there is no such window."""
    out = run(["xwininfo", "-id", wid], env, check=False)
    if "Absolute upper-left X" not in out:
        return None

    def field(name):
        return int(re.search(name + r":\s+(-?\d+)", out).group(1))
    return {"x": field("Absolute upper-left X"), "y": field("Absolute upper-left Y"),
            "width": field("Width"), "height": field("Height"),
            "mapped": "IsViewable" in out}


def window_property(env, wid, name):
    return run(["xprop", "-id", wid, name], env, check=False)


# ---------------------------------------------------------------------------------------------
# Screenshots

class Image:
    """An RGB screenshot (numpy array of uint8, [y, x, channel]) with a few readers."""

    def __init__(self, pixels):
        self.pixels = pixels

    def pixel(self, x, y):
        return tuple(int(v) for v in self.pixels[y, x])

    def crop(self, left, top, width, height):
        return Image(self.pixels[top:top + height, left:left + width].copy())

    @property
    def size(self):
        return self.pixels.shape[1], self.pixels.shape[0]

    def save(self, path):
        from PIL import Image as PILImage
        PILImage.fromarray(self.pixels).save(path)


def grab(env, window, width, height):
    """The pixels of a window ("root": the screen) of that size. ImageMagick's import composes the
    windows as they are stacked; xwd of the root window leaves a window that maps over another
    black here."""
    data = subprocess.run(["import", "-silent", "-window", str(window), "-depth", "8", "rgb:-"], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    return Image(np.frombuffer(data, dtype=np.uint8).reshape(height, width, 3).copy())


def screenshot(env, size):
    """What the screen of `size` shows."""
    return grab(env, "root", *size)


def window_image(env, wid):
    """A window's own pixels, as the X server holds them (under a compositor that draws the pointer
    into the screen, the screen would show the pointer too)."""
    info = window_info(env, wid)
    return grab(env, wid, info["width"], info["height"])


def bounding_box(mask):
    """The bounding box (left, top, right, bottom, inclusive) of the true pixels of a mask [y, x];
    None when there are none."""
    points = np.argwhere(mask)
    if len(points) == 0:
        return None
    (top, left), (bottom, right) = points.min(axis=0), points.max(axis=0)
    return int(left), int(top), int(right), int(bottom)


def differing_pixels(a, b):
    """How many pixels of two pictures (Images or arrays) of one size differ at all."""
    a, b = getattr(a, "pixels", a), getattr(b, "pixels", b)
    return int((np.abs(a.astype(int) - b.astype(int)).sum(axis=2) > 0).sum())


def load_picture(path):
    from PIL import Image as PILImage
    with PILImage.open(path) as picture:
        return Image(np.array(picture.convert("RGB")))


# ---------------------------------------------------------------------------------------------
# Xlib

def _xlib():
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(_XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                    ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x11.XDeleteProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
    x11.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    return x11


def _xtest():
    xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    return xtst


def selection_owner(display, selection):
    """The window that owns an X selection (such as the system tray's), 0 when none does."""
    x11 = _xlib()
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        return 0
    try:
        return int(x11.XGetSelectionOwner(dpy, x11.XInternAtom(dpy, selection.encode(), 0)))
    finally:
        x11.XCloseDisplay(dpy)


def wait_for_window_manager(display, timeout=15.0):
    """Waits until the display's window manager manages windows: a window of our own, mapped,
    gets its WM_STATE. A window manager owns the screen (_NET_SUPPORTING_WM_CHECK) a moment before
    its event loop runs, and openbox reads what arrives meanwhile without handling it until the
    next event wakes the loop: a program mapped in that moment stayed unmapped for good on a
    desktop where nothing else happened. So the root window is touched while we wait, which wakes
    the loop once it runs, and the test starts only once a window is handled."""
    x11 = _xlib()
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError("cannot open display " + display)
    try:
        root = x11.XDefaultRootWindow(dpy)
        wm_state = x11.XInternAtom(dpy, b"WM_STATE", 0)
        wake = x11.XInternAtom(dpy, b"_FONIKA_TEST_WAKE", 0)
        window = x11.XCreateSimpleWindow(dpy, root, 0, 0, 8, 8, 0, 0, 0)
        x11.XMapWindow(dpy, window)
        value = ctypes.c_long(1)

        def managed():
            x11.XChangeProperty(dpy, root, wake, 6, 32, 0, ctypes.byref(value), 1)  # XA_CARDINAL, replace
            x11.XSync(dpy, 0)
            kind, fmt, items, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
            data = ctypes.c_void_p()
            x11.XGetWindowProperty(dpy, window, wm_state, 0, 2, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                                   ctypes.byref(items), ctypes.byref(after), ctypes.byref(data))
            if data.value:
                x11.XFree(data)
            return kind.value != 0
        wait_until(managed, timeout, "the window manager to manage a window")
        x11.XDestroyWindow(dpy, window)
        x11.XDeleteProperty(dpy, root, wake)
        x11.XSync(dpy, 0)
    finally:
        x11.XCloseDisplay(dpy)


class _XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def cursor_image(display):
    """The pointer's current cursor as (width, height, xhot, yhot, pixels): what the user sees."""
    x11 = _xlib()
    xfixes = ctypes.cdll.LoadLibrary("libXfixes.so.3")
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_XFixesCursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display.encode())
    try:
        image = xfixes.XFixesGetCursorImage(dpy).contents
        n = image.width * image.height
        result = (image.width, image.height, image.xhot, image.yhot,
                  tuple(image.pixels[k] & 0xFFFFFFFF for k in range(n)))
        x11.XFree(ctypes.addressof(image))
        return result
    finally:
        x11.XCloseDisplay(dpy)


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
        self.x11 = _xlib()
        self.xtst = _xtest()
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


XK_ESCAPE = 0xFF1B


class XTest:
    """Input through the X test extension from this process, for the moments that must be known
    exactly: xdotool returns well after the program has the event."""

    def __init__(self, display):
        self.x11 = _xlib()
        self.xtst = _xtest()
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)

    def move(self, x, y):
        """Moves the pointer; returns the monotonic time at which the server had it."""
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x11.XSync(self.dpy, 0)
        return time.monotonic()

    def key(self, keysym):
        """Presses and releases a key; returns once the requests are sent to the server."""
        keycode = self.x11.XKeysymToKeycode(self.dpy, keysym)
        self.xtst.XTestFakeKeyEvent(self.dpy, keycode, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, keycode, 0, 0)
        self.x11.XFlush(self.dpy)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)
