"""What the user's-eye cases ask of the X server: the pointer's moves, clicks and keys a user gives
(through the XTest extension, as xdotool does), the windows on the screen and their pixels, the
clipboard's text, and the close request a window manager sends when
its title bar's close box is clicked (most cases' Xvfb has no window manager; a case that asks runs
openbox, whose frames hold the program's windows, and is then told of the windows inside). Talks to
libX11 through ctypes: a case asks for the windows thousands of times, which as a separate program
each time (xdotool search, xwininfo) cost a third of the suite's time, and every click and key as
an xdotool process of its own took more processor time than the program it drove. The calls that read no events
share one connection a display, kept until the case's session ends its server; the two that wait for
events (the clipboard's answer, the windows mapped) have their own."""

import ctypes
import ctypes.util
import struct
import time
import zlib

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XInternAtom.restype = ctypes.c_ulong
_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XCreateSimpleWindow.restype = ctypes.c_ulong
_x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + \
    [ctypes.c_ulong] * 2
_x11.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 4 + [ctypes.c_ulong]
_x11.XPending.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                    ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

_x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong)] + [ctypes.POINTER(ctypes.c_int)] * 4 + \
    [ctypes.POINTER(ctypes.c_uint)]
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XkbKeycodeToKeysym.restype = ctypes.c_ulong
_x11.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]

_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

_SELECTION_NOTIFY, _CLIENT_MESSAGE = 31, 33
_REVERT_TO_PARENT = 2

# A window can go between the moment a case finds it and the request sent to it (a dialog that
# closes itself): Xlib's default handler would end the case's process on that BadWindow. Errors
# are ignored instead; what a request achieved is judged by what the screen shows next.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER(lambda display, event: 0)
_x11.XSetErrorHandler.restype = ctypes.c_void_p
_x11.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
_x11.XSetErrorHandler(_ignore_errors)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _SelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("selection", _SelectionEvent), ("pad", ctypes.c_long * 24)]


class _Display:
    def __init__(self, name, shared=False):
        self.handle = _x11.XOpenDisplay(name.encode())
        if not self.handle:
            raise OSError(f"cannot open the display {name}")
        self.shared = shared
        self.atoms = {}

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if not self.shared:
            _x11.XCloseDisplay(self.handle)

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = _x11.XInternAtom(self.handle, name.encode(), 0)
        return self.atoms[name]


_connections = {}


def _shared(display):
    """The connection that the calls reading no events share on a display."""
    if display not in _connections:
        _connections[display] = _Display(display, shared=True)
    return _connections[display]


def close(display):
    """Closes the shared connection to a display; called before its server ends, as Xlib ends the
    whole process at the next call over a connection whose server has gone."""
    d = _connections.pop(display, None)
    if d:
        _x11.XCloseDisplay(d.handle)


def _events(d, kind, going):
    """The display's events of one type as they come, while going() holds."""
    event = _Event()
    while going():
        if not _x11.XPending(d.handle):
            time.sleep(0.02)
            continue
        _x11.XNextEvent(d.handle, ctypes.byref(event))
        if event.type == kind:
            yield event


def clipboard_text(display, seconds=10):
    """The clipboard's text (UTF-8), or None when no program owns it or its owner does not answer."""
    with _Display(display) as d:
        root = _x11.XDefaultRootWindow(d.handle)
        window = _x11.XCreateSimpleWindow(d.handle, root, 0, 0, 1, 1, 0, 0, 0)
        target, into = d.atom("UTF8_STRING"), d.atom("TESSARO_SWEEP_CLIP")
        _x11.XConvertSelection(d.handle, d.atom("CLIPBOARD"), target, into, window, 0)
        _x11.XFlush(d.handle)
        end = time.monotonic() + seconds
        try:
            for event in _events(d, _SELECTION_NOTIFY, lambda: time.monotonic() < end):
                if event.selection.property == 0:
                    return None
                text = _property(d, window, into, 1 << 20, delete=True)
                return text.decode("utf-8", "replace") if text is not None else ""
            return None
        finally:
            _x11.XDestroyWindow(d.handle, window)


def request_close(display, wid):
    """Sends the window the close request (WM_DELETE_WINDOW) that a title bar's close box sends."""
    with _shared(display) as d:
        message = _ClientMessage(type=_CLIENT_MESSAGE, send_event=1, window=wid,
                                 message_type=d.atom("WM_PROTOCOLS"), format=32)
        message.data[0] = d.atom("WM_DELETE_WINDOW")
        message.data[1] = 0  # CurrentTime
        _x11.XSendEvent(d.handle, wid, 0, 0, ctypes.byref(message))
        _x11.XFlush(d.handle)


def give_focus(display, wid):
    """Gives a window the keyboard by way of no window at all, so that the window is always told it
    has it. A program that asked for the focus itself with an older time than the last change (Qt
    passing it on to its modal dialog) is refused by the server, yet believes its dialog has it;
    once the dialog closes, a focus already on the main window would change nothing and tell
    nothing, and the program would take no keys."""
    with _shared(display) as d:
        _x11.XSetInputFocus(d.handle, 0, _REVERT_TO_PARENT, 0)
        _x11.XSetInputFocus(d.handle, wid, _REVERT_TO_PARENT, 0)
        _x11.XSync(d.handle, 0)


class _Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


_x11.XGetImage.restype = ctypes.POINTER(_Image)
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                           ctypes.c_ulong, ctypes.c_int]
_ZPIXMAP = 2


def grab(display, box):
    """The screen's pixels in a box (x, y, width, height) as RGB bytes, read straight from the
    server (a screenshot without a file: the sweep takes hundreds)."""
    x, y, w, h = box
    with _shared(display) as d:
        image = _x11.XGetImage(d.handle, _x11.XDefaultRootWindow(d.handle), x, y, w, h, 0xFFFFFFFF, _ZPIXMAP)
        if not image:
            raise OSError("the screen could not be read")
        try:
            i = image.contents
            if i.bits_per_pixel != 32:
                raise OSError(f"a screen of {i.bits_per_pixel} bits a pixel")
            raw = ctypes.string_at(i.data, i.bytes_per_line * h)
            if i.bytes_per_line != 4 * w:
                raw = b"".join(raw[r * i.bytes_per_line:r * i.bytes_per_line + 4 * w] for r in range(h))
        finally:
            _x11.XFree(image.contents.data)
            _x11.XFree(image)
    rgb = bytearray(3 * w * h)
    rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
    return bytes(rgb)


_MAP_NOTIFY, _SUBSTRUCTURE_NOTIFY_MASK = 19, 1 << 19
_x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]


class _MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


def _property(d, wid, atom, length, delete=False):
    """A window property's bytes (a 32-bit item as a C long, as Xlib hands it), or None when the
    window has none or is gone."""
    kind, fmt = ctypes.c_ulong(), ctypes.c_int()
    count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    _x11.XGetWindowProperty(d.handle, wid, atom, 0, length, 1 if delete else 0, 0, ctypes.byref(kind),
                            ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
    if not data.value:
        return None
    size = ctypes.sizeof(ctypes.c_long) if fmt.value == 32 else max(fmt.value, 8) // 8
    value = ctypes.string_at(data.value, count.value * size)
    _x11.XFree(data)
    return value


def _title(d, wid):
    """A window's title (_NET_WM_NAME, else WM_NAME), or None when it has none or is gone."""
    for name in ("_NET_WM_NAME", "WM_NAME"):
        text = _property(d, wid, d.atom(name), 1024)
        if text is not None:
            return text.decode("utf-8", "replace")
    return None


def _framed(d, wid):
    """Whether a window asks for a title bar: not when its Motif hints (flags, functions,
    decorations, ...) turn the decorations off (a splash, a frameless tool window)."""
    hints = _property(d, wid, d.atom("_MOTIF_WM_HINTS"), 5)
    size = ctypes.sizeof(ctypes.c_long)
    values = [int.from_bytes(hints[i:i + size], "little") for i in range(0, len(hints or b""), size)]
    return len(values) < 3 or not values[0] & 2 or values[2] != 0


def watch_maps(display, seen, running, frameless=False, ready=None):
    """Notes the title of every top-level window mapped (a window the program shows, however
    briefly) while running() holds: seen gets (id, title) of each one with a title bar (not a menu,
    list or tip, which the program places itself, nor, unless frameless, a frameless window such as
    a wait window). Runs in a thread of its own; sets the event ready, when given, once the server
    reports every map to it."""
    with _Display(display) as d:
        _x11.XSelectInput(d.handle, _x11.XDefaultRootWindow(d.handle), _SUBSTRUCTURE_NOTIFY_MASK)
        _x11.XSync(d.handle, 0)
        if ready:
            ready.set()
        for event in _events(d, _MAP_NOTIFY, running):
            mapped = ctypes.cast(ctypes.byref(event), ctypes.POINTER(_MapEvent)).contents
            if not mapped.override_redirect and (frameless or _framed(d, mapped.window)):
                seen.append((mapped.window, _title(d, mapped.window)))


class _Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                            ctypes.POINTER(ctypes.c_uint)]
_x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_Attributes)]
_x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(ctypes.c_ulong)]
_IS_VIEWABLE = 2


class WindowState:
    """What the server says of one window: id, title (or None), place on the screen, size, whether
    it is viewable, whether the program places it itself (override-redirect) and the process id it
    names (_NET_WM_PID, or None). frame is the box (x, y, width, height) of the window manager's
    frame around it, or None when it has none."""

    def __init__(self, wid, title, x, y, width, height, viewable, override, pid):
        self.id, self.title, self.x, self.y, self.width, self.height = wid, title, x, y, width, height
        self.viewable, self.override, self.pid = viewable, override, pid
        self.frame = None


def _children(d, wid):
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    found, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not _x11.XQueryTree(d.handle, wid, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(found),
                           ctypes.byref(count)):
        return []
    ids = [found[i] for i in range(count.value)]
    if found:
        _x11.XFree(found)
    return ids


def _state(d, wid, root):
    """The window's state, or None when it has gone meanwhile."""
    attributes = _Attributes()
    if not _x11.XGetWindowAttributes(d.handle, wid, ctypes.byref(attributes)):
        return None
    x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    _x11.XTranslateCoordinates(d.handle, wid, root, -attributes.border_width, -attributes.border_width,
                               ctypes.byref(x), ctypes.byref(y), ctypes.byref(child))
    pid = _property(d, wid, d.atom("_NET_WM_PID"), 1)
    return WindowState(wid, _title(d, wid), x.value, y.value, attributes.width, attributes.height,
                       attributes.map_state == _IS_VIEWABLE, bool(attributes.override_redirect),
                       int.from_bytes(pid[:4], "little") if pid else None)


def manager_running(display):
    """Whether a window manager has taken the display: the root window names a check window that
    names itself (_NET_SUPPORTING_WM_CHECK). Once it has, the display's window lists look inside
    the manager's frames."""
    with _shared(display) as d:
        atom = d.atom("_NET_SUPPORTING_WM_CHECK")
        named = _property(d, _x11.XDefaultRootWindow(d.handle), atom, 1)
        check = int.from_bytes(named[:ctypes.sizeof(ctypes.c_ulong)], "little") if named else 0
        itself = _property(d, check, atom, 1) if check else None
        d.managed = bool(itself) and int.from_bytes(itself[:ctypes.sizeof(ctypes.c_ulong)], "little") == check
        return d.managed


def _client(d, frame):
    """The client window a window manager's frame holds: the first window at or below the frame
    that has WM_STATE (the manager sets it on the windows it manages), or None."""
    level = [frame]
    for _ in range(4):
        for wid in level:
            if _property(d, wid, d.atom("WM_STATE"), 2) is not None:
                return wid
        level = [child for wid in level for child in _children(d, wid)]
    return None


def top_windows(display):
    """The screen's top-level windows in their stacking order, the uppermost last. Under a window
    manager, each frame stands for the client window inside it (with the frame's box noted)."""
    with _shared(display) as d:
        root = _x11.XDefaultRootWindow(d.handle)
        found = []
        for wid in _children(d, root):
            state = _state(d, wid, root)
            client = _client(d, wid) if state and getattr(d, "managed", False) and not state.override else None
            if client is not None and client != wid:
                inner = _state(d, client, root)
                if inner:
                    inner.frame = (state.x, state.y, state.width, state.height)
                    inner.viewable = inner.viewable and state.viewable
                state = inner
            if state:
                found.append(state)
        return found


def _parent(d, wid):
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    found, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not _x11.XQueryTree(d.handle, wid, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(found),
                           ctypes.byref(count)):
        return None
    if found:
        _x11.XFree(found)
    return parent.value


def window_state(display, wid):
    with _shared(display) as d:
        root = _x11.XDefaultRootWindow(d.handle)
        state = _state(d, wid, root)
        if state and getattr(d, "managed", False):
            # The top-level window holding it, when that is a frame around it.
            top = wid
            while top and (up := _parent(d, top)) not in (None, 0, root):
                top = up
            outer = _state(d, top, root) if top != wid else None
            if outer:
                state.frame = (outer.x, outer.y, outer.width, outer.height)
                state.viewable = state.viewable and outer.viewable
        return state


def descendants(display, wid):
    """Every window inside a window, depth first, each with its place on the screen."""
    with _shared(display) as d:
        root = _x11.XDefaultRootWindow(d.handle)
        found, stack = [], list(reversed(_children(d, wid)))
        while stack:
            state = _state(d, stack.pop(), root)
            if state:
                found.append(state)
                stack.extend(reversed(_children(d, state.id)))
        return found


def write_png(path, width, height, rgb):
    """Writes RGB bytes as a PNG file (quickly compressed: it is kept to be looked at on failure)."""
    row = 3 * width
    raw = b"".join(b"\0" + rgb[y * row:(y + 1) * row] for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


# --- input, as a user gives it ---

def pointer(display):
    """Where the pointer stands: (x, y) on the screen."""
    with _shared(display) as d:
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, wx, wy, mask = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_uint()
        _x11.XQueryPointer(d.handle, _x11.XDefaultRootWindow(d.handle), ctypes.byref(root), ctypes.byref(child),
                           ctypes.byref(x), ctypes.byref(y), ctypes.byref(wx), ctypes.byref(wy), ctypes.byref(mask))
        return x.value, y.value


def move_pointer(display, x, y):
    """Moves the pointer as a mouse would; the server has it there when this returns."""
    with _shared(display) as d:
        _xtst.XTestFakeMotionEvent(d.handle, -1, int(x), int(y), 0)
        _x11.XSync(d.handle, 0)


def button(display, number, down):
    """Presses (down) or releases a mouse button where the pointer stands."""
    with _shared(display) as d:
        _xtst.XTestFakeButtonEvent(d.handle, number, 1 if down else 0, 0)
        _x11.XSync(d.handle, 0)


# xdotool's names for the modifiers, as the cases write them ("ctrl+z", "alt+f").
_MODIFIERS = {"ctrl": "Control_L", "control": "Control_L", "alt": "Alt_L", "shift": "Shift_L",
              "super": "Super_L", "meta": "Meta_L"}


def key_codes(display, combination):
    """The key codes a combination such as "ctrl+shift+z" or "Return" presses, in order, or None when
    a key of it is not on the keyboard's map (xdotool then maps one for the moment)."""
    codes = []
    with _shared(display) as d:
        for name in combination.split("+"):
            symbol = _x11.XStringToKeysym(_MODIFIERS.get(name.lower(), name).encode())
            code = _x11.XKeysymToKeycode(d.handle, symbol) if symbol else 0
            if not code:
                return None
            # A symbol on the key's shifted level is typed with Shift, as xdotool does.
            if _x11.XkbKeycodeToKeysym(d.handle, code, 0, 0) != symbol \
                    and _x11.XkbKeycodeToKeysym(d.handle, code, 0, 1) == symbol:
                codes.append(_x11.XKeysymToKeycode(d.handle, _x11.XStringToKeysym(b"Shift_L")))
            codes.append(code)
    return codes


def press_keys(display, codes, hold):
    """Presses the key codes in order and releases them in the opposite order, each event hold
    seconds after the one before."""
    with _shared(display) as d:
        for code in codes:
            _xtst.XTestFakeKeyEvent(d.handle, code, 1, 0)
            _x11.XSync(d.handle, 0)
            time.sleep(hold)
        for code in reversed(codes):
            _xtst.XTestFakeKeyEvent(d.handle, code, 0, 0)
            _x11.XSync(d.handle, 0)
            time.sleep(hold)
