"""Buttons found on the screen by their faces: the pictures the program draws them with, read from
its own picture files (the tool bars' faces in the program folder, the palettes' bitmaps as the
build renders them for its resources) and looked for pixel for pixel. A button so found stands
where the program put it, whatever the window's size."""

import glob
import os
import re
import struct

import usersession

TOOL_BAR_FACES = os.path.join(os.path.dirname(usersession.PROGRAM), "BITMAP", "TOOLBAR")
TOOL_BAR_3D_FACES = os.path.join(os.path.dirname(usersession.PROGRAM), "BITMAP", "3DTOOLBAR")
# The bars' decor and the faces that are no button's (the combos' arrows, the slider's track and thumb).
NO_BUTTON = ("separator_data", "backimage", "dropdown_button", "3dtoolbar_separator", "3Dwalkbase",
             "3Dwalk_sliderbase", "3dwalk_slider")
RESOURCE_BITMAPS = os.path.join(os.path.dirname(os.path.dirname(usersession.PROGRAM)), "Lang", "Jp", "pictures")


class Face:
    """A picture: its name, size and RGB rows; the row with the most colours is the one looked for
    first (a plain row would match everywhere)."""

    def __init__(self, name, width, height, rows):
        self.name, self.width, self.height, self.rows = name, width, height, rows
        self.probe = max(range(height), key=lambda r: len({rows[r][i:i + 3] for i in range(0, len(rows[r]), 3)}))


def read_bmp(path, name):
    """A 24-bit BMP as a Face, or None for another kind."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        return None
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    bits, = struct.unpack_from("<H", data, 28)
    if bits != 24 or width <= 0 or height == 0:
        return None
    stride = (3 * width + 3) & ~3
    rows = []
    for r in range(abs(height)):
        start = offset + stride * (r if height < 0 else abs(height) - 1 - r)
        bgr = data[start:start + 3 * width]
        rgb = bytearray(len(bgr))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(bytes(rgb))
    return Face(name, width, abs(height), rows)


def tool_bar_faces(folder=TOOL_BAR_FACES):
    """The tool bars' button faces by button: every state's picture (normal, pushed, greyed, hot)
    of each name in a tool bar picture folder."""
    faces = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.bmp"))):
        m = re.match(r"(.+?)(\d)\.bmp$", os.path.basename(path))
        if m and m.group(1) not in NO_BUTTON:
            face = read_bmp(path, m.group(1))
            if face:
                faces.setdefault(m.group(1), []).append(face)
    return faces


def button_bitmaps(widths=(16, 240), heights=(12, 40)):
    """The resource bitmaps of a button's size, each a one-face list by its number."""
    faces = {}
    for path in sorted(glob.glob(os.path.join(RESOURCE_BITMAPS, "bitmap*.bmp"))):
        number = re.sub(r"\D", "", os.path.basename(path))
        face = read_bmp(path, number)
        if face and widths[0] <= face.width <= widths[1] and heights[0] <= face.height <= heights[1]:
            faces[number] = [face]
    return faces


def find(picture, box, face):
    """The boxes where the face shows inside box, pixel for pixel."""
    x0, y0, w, h = box
    x0, y0 = max(0, x0), max(0, y0)
    w, h = min(w, picture.width - x0), min(h, picture.height - y0)
    if face.width > w or face.height > h:
        return []
    found = []
    probe = face.rows[face.probe]
    for y in range(y0 + face.probe, y0 + h - face.height + face.probe + 1):
        start = 3 * (y * picture.width + x0)
        line = picture.data[start:start + 3 * w]
        at = line.find(probe)
        while at >= 0:
            if at % 3 == 0:
                x, top = x0 + at // 3, y - face.probe
                if all(picture.data[3 * ((top + r) * picture.width + x):][:3 * face.width] == face.rows[r]
                       for r in range(face.height)):
                    found.append((x, top, face.width, face.height))
            at = line.find(probe, at + 1)
    return found


def buttons(picture, box, faces):
    """The buttons shown inside box: {name: box} for each name one of whose faces shows, the
    topmost and leftmost place when it shows more than once."""
    shown = {}
    for name, states in faces.items():
        places = [place for face in states for place in find(picture, box, face)]
        if places:
            shown[name] = min(places, key=lambda p: (p[1], p[0]))
    return shown


def by_place(shown, faces):
    """The shown buttons in reading order, one for each place: (name, faces), the first name of
    those that show at one place (one picture kept under several numbers) with all their faces."""
    places = {}
    for name, box in sorted(shown.items(), key=lambda item: (item[1][1], item[1][0], item[0])):
        places.setdefault(box, []).append(name)
    return [(names[0], [face for name in names for face in faces[name]]) for names in places.values()]


def with_set(name, states, known):
    """A palette button's faces with the rest of its set: the resource keeps a bitmap button's
    pictures (normal, pushed, greyed, focused) as four numbers in a row of one size."""
    size = (states[0].width, states[0].height)
    more = [face for n in range(int(name) + 1, int(name) + 4) for face in known.get(str(n), [])
            if (face.width, face.height) == size]
    return states + more
