"""Where a user finds things in tessaro's windows, and the few steps every case begins with.

Places come from the window tree (a window's name, kind and geometry) and from what the screen
shows (the plan's walls, the palette's thumbnails, the layer tabs' colours); where a control has
no window of its own, its place follows from the dialog template's layout scaled to the window.
"""

import glob
import os
import re
import shutil
import subprocess
import time

import usersession
from usersession import UserFailure, Window, wait_until

WIZARD_PAGES = ("新規作成ウィザード 形状指定", "新規作成ウィザード サイズ指定", "新規作成ウィザード 環境指定",
                "新規作成ウィザード")
# Every wizard page's template is 178 x 148 dialog units; its "next" button stands at (62, 127), 50 x 14.
WIZARD_SIZE, WIZARD_NEXT = (178, 148), (87, 134)
# The start menu's wizard button, in the menu's pixels (both menus put it there).
START_MENU_WIZARD = (150, 128)
START_MENU_SAMPLE = (150, 176)
START_MENU_OPEN = (150, 224)
START_MENU_NEW = (150, 280)
# Pixels per dialog unit across and down, as the last wizard page showed them.
UNITS = [1.5, 1.9]
# The 3D frame's title.
WINDOW_3D = "3Dウィンドウ"


def window_kind(session, window):
    """The window's kind as the window manager would read it: normal, dialog, utility..."""
    text = session.x("xprop", "-id", hex(window.id), "_NET_WM_WINDOW_TYPE", check=False)
    m = re.search(r"_NET_WM_WINDOW_TYPE_(\w+)", text)
    return m.group(1).lower() if m else "normal"


def is_main(window):
    return window.width >= 1200 and window.height >= 700 and not window.name.startswith(WINDOW_3D)


# The part property window a thumbnail picked in a palette brings up beside it; it hides again as
# the pointer leaves for the plan, or with Esc.
PROPERTY_WINDOW = "詳細ウィンドウ"


def passing(window):
    """Whether a window is one the program shows for a moment of its own accord while a dialog is
    awaited: a menu, a drop-down list or a tool tip (which the program places itself), or the part
    property window of a thumbnail just picked."""
    return window.override or window.name == PROPERTY_WINDOW


def wait_dialog(session, what, others=(), seconds=30):
    """Waits for a dialog of the program at least a file dialog's width: not the main window, none
    of the windows that show for a moment, and none of others (windows that stood before)."""
    known = {w.id for w in others}
    return session.wait_window(what, lambda w: not is_main(w) and not passing(w) and w.id not in known
                               and w.width > 300, seconds)


def is_splash(session, window):
    """The start's splash picture: an untitled tool window in the middle of the screen."""
    centre = (window.x + window.width // 2, window.y + window.height // 2)
    return (window.name in ("", "tessaro") and abs(centre[0] - usersession.SCREEN[0] // 2) <= 1
            and abs(centre[1] - usersession.SCREEN[1] // 2) <= 1 and window_kind(session, window) == "utility")


def wait_splash_gone(session, seconds=30):
    """A user's first key or click only takes the splash away, so a user waits for it to go: it
    stays until the start has ended, however long a busy machine takes for that."""
    wait_until("the splash picture to go", lambda: not any(is_splash(session, w) for w in session.windows()),
               seconds)


def wait_main(session, seconds=60):
    window = session.wait_window("the main window", is_main, seconds)
    wait_splash_gone(session)
    return window


def wait_start_menu(session, seconds=60):
    """The start menu: a frameless dialog without a title, in the middle of the screen."""
    menu = session.wait_window(
        "the start menu", lambda w: not w.name.startswith("新規作成") and not is_main(w)
        and 200 <= w.width <= 800 and 200 <= w.height <= 800 and window_kind(session, w) == "dialog", seconds)
    wait_splash_gone(session)
    return menu


def answer_wizard(session, seconds=30):
    """Goes through the wizard's pages with their proposed values: "next" on each, "done" on the last."""
    for title in WIZARD_PAGES:
        page = session.wait_window(f"the wizard page {title!r}", lambda w, t=title: w.name == t, seconds)
        settle(session, 0.5)
        session.shot("wizard-page", page)
        next_page(session, page)


def write_settings(s, section, values):
    """Adds a section of the application key to the user's registry store before the program
    starts: values by name, each written as the store writes it ("text" or dword:00000001)."""
    config = os.path.join(s.profile, "config", "tessaro")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "registry.ini"), "a", encoding="utf-8") as f:
        f.write(f'[Software\\Korvath\\Tessaro\\{section}]\n')
        f.writelines(f'"{name}"={value}\n' for name, value in values.items())


def logged_messages(s):
    """The message boxes the daily log wrote down (logging on by the Environment key's Logging),
    as "caption: text"."""
    found = []
    for path in glob.glob(os.path.join(s.profile, "share", "KORVATH", "Tessaro", "cb*.log")):
        with open(path, "rb") as f:
            for line in f.read().decode("utf-8", "replace").splitlines():
                at = line.find("message box: ")
                if at >= 0:
                    found.append(line[at + len("message box: "):])
    return found


def own_catalogue(s):
    """A copy of the program's catalogue as the user's common data folder, so that the saved part
    lands in the case's profile; answers its folder."""
    data = os.path.join(s.profile, "data")
    shutil.copytree(os.path.join(os.path.dirname(usersession.PROGRAM), "data"), data)
    write_settings(s, "Directories", {"CommonDataDir": f'"{data}"'})
    return data


def start_to_plan(session, *arguments):
    """Starts the program, takes the wizard from the start menu and answers its pages: the main window."""
    session.start_program(*arguments)
    menu = wait_start_menu(session)
    time.sleep(0.5)
    session.click(menu.at(*START_MENU_WIZARD))
    answer_wizard(session)
    main = wait_main(session)
    settle(session)
    # The wizard's pages closing may leave the keyboard nowhere (there is no window manager to
    # hand it on): the plan gets it as from a user's click on the main window.
    session.focus(main)
    return main


def settle(session, seconds=1.0):
    """Gives the program time to paint after an action (a bounded pause, not a condition)."""
    time.sleep(seconds)


# --- the main window's parts, found on the screen ---

def plan_box(picture, main):
    """The plan view: the area of the plan's background colour right of the palettes, which walls,
    grid lines and parts cross but do not cut."""
    # A point that lies in the plan whatever the bars and palettes are: right of the middle.
    cx, cy = main.x + main.width * 3 // 4, main.y + main.height // 2
    background = picture.pixel(cx, cy)
    rows = range(cy - 63, cy + 64, 9)
    columns = range(cx - 63, cx + 64, 9)
    across = lambda x: any(picture.pixel(x, y) == background for y in rows)
    down = lambda y: any(picture.pixel(x, y) == background for x in columns)
    left = _extent(cx, -1, main.x, across)
    right = _extent(cx, 1, main.x + main.width - 1, across)
    top = _extent(cy, -1, main.y, down)
    bottom = _extent(cy, 1, main.y + main.height - 1, down)
    return (left, top, right - left + 1, bottom - top + 1)


def _extent(start, step, limit, inside, gap=30):
    """The last place from start towards limit where inside holds, crossing gaps narrower than gap."""
    last = position = start
    while position != limit and abs(position - last) <= gap:
        position += step
        if inside(position):
            last = position
    return last


def dark_box(picture, box, level=170):
    """The bounding box of what is drawn darker than the plan's background and grid (walls,
    outlines of parts) in a box; None when there is nothing."""
    x0, y0, w, h = box
    left, top, right, bottom = None, None, None, None
    for row, data in picture.rows((x0 + 2, y0 + 2, w - 4, h - 4)):
        for i in range(0, len(data), 3):
            if data[i] < level and data[i + 1] < level and data[i + 2] < level:
                x = x0 + 2 + i // 3
                left = x if left is None else min(left, x)
                right = x if right is None else max(right, x)
                top = row if top is None else top
                bottom = row
    if left is None:
        return None
    return (left, top, right - left + 1, bottom - top + 1)


def solid_dark_box(picture, box, level=170, size=6):
    """The bounding box of what is drawn dark in solid bands at least size pixels wide (walls) in
    a box, leaving out thin lines and text such as the paper's drawing frame; None when there is
    nothing."""
    x0, y0, w, h = box
    x0, y0, w, h = x0 + 2, y0 + 2, w - 4, h - 4
    down = [0] * w  # rows in a row, ending here, whose pixel ends a dark horizontal run of size
    left, top, right, bottom = None, None, None, None
    for row, data in picture.rows((x0, y0, w, h)):
        across = 0
        for i in range(w):
            j = 3 * i
            across = across + 1 if data[j] < level and data[j + 1] < level and data[j + 2] < level else 0
            down[i] = down[i] + 1 if across >= size else 0
            if down[i] >= size:
                x = x0 + i
                left = x if left is None else min(left, x)
                right = x if right is None else max(right, x)
                top = row if top is None else top
                bottom = row
    if left is None:
        return None
    return (left, top, right - left + 1, bottom - top + 1)


def template_box(window, template_size, box, inset=0):
    """A control's box in screen pixels from its place in the window's template (dialog units)."""
    fx, fy = window.width / template_size[0], window.height / template_size[1]
    return (window.x + int(box[0] * fx) + inset, window.y + int(box[1] * fy) + inset,
            int(box[2] * fx) - 2 * inset, int(box[3] * fy) - 2 * inset)


def next_page(session, page):
    """Presses a wizard page's "next" (or "done") button and waits for the page to close."""
    # The page's size in pixels gives the dialog units of the program's dialogs and palettes.
    UNITS[:] = [page.width / WIZARD_SIZE[0], page.height / WIZARD_SIZE[1]]
    session.click(page.at(page.width * WIZARD_NEXT[0] // WIZARD_SIZE[0], page.height * WIZARD_NEXT[1] // WIZARD_SIZE[1]))
    session.wait_gone(f"the wizard page {page.name!r} to close", page)


def wait_menus(session, count, seconds=60, windows=None):
    """Waits until count menus are open (a menu of the bar and its submenus, windows that place
    themselves) or the program has ended; windows: what lists the program's windows, if not the
    session. A crowded machine has been seen to take over 20 s to open one."""
    windows = windows or session.windows
    return wait_until(f"{count} menus to be open", lambda: len([w for w in windows() if w.override]) >= count
                      or not session.program_running(), seconds)


def open_menu(session, opening, what, windows=None):
    """Opens a menu by opening(), a key or a click. Dozens of cases at once have been seen to leave
    the program idle with no menu open after it (the cause is not known yet): a user would do it
    again, and the case does once, noting what the screen and the program's threads showed. A
    program still at work may yet open the menu, so it is done again only once the program idles:
    a second key on an open menu would choose in it."""
    windows = windows or session.windows
    opened = lambda: any(w.override for w in windows()) or not session.program_running()
    opening()
    if wait_until("a menu to open or the program to idle", lambda: opened() or session.program_idle(), 60) \
            and not opened():
        session.notice(f"{what} opened no menu while the program idled; it is done again")
        opening()
    wait_menus(session, 1, windows=windows)


def menu(session, main, opening, *items):
    """Opens a menu of the main window by its key and chooses an item by its key; each further key
    chooses in the submenu the one before opened, once it shows."""
    def press():
        session.focus(main)
        session.key(opening)
    open_menu(session, press, f"the key {opening}")
    for depth, item in enumerate(items, 1):
        wait_menus(session, depth)
        settle(session, 0.3)
        session.key(item)
    settle(session, 0.5)


def place_text(session, main, text, at):
    """ツール > 入力 > 文字...: the text dialog takes the words, then a click at a places the text
    (which stays selected)."""
    menu(session, main, "alt+t", "i", "t")
    dialog = session.wait_window("the text dialog", lambda w: w.name == "文字", 30)
    settle(session, 0.5)
    session.type(text)
    session.key("Return")
    session.wait_gone("the text dialog to close", dialog)
    # The closed dialog may leave the keyboard nowhere; the plan takes the keys that follow.
    session.focus(main)
    session.move((at[0] - 30, at[1] - 30))
    session.click(at)
    settle(session)


# --- the layer tabs: coloured tabs in the strip above the plan, in the order of the layer list ---

# Each layer's tab colours (unselected, selected), in the order of the tabs.
LAYER_COLOURS = [
    ("808080", "C0C0C0"), ("8080C0", "C0C0FF"), ("C08040", "FFC080"), ("40A040", "80FF80"),
    ("804000", "C08040"), ("0060C0", "40A0FF"), ("0080A0", "40C0E0"), ("808000", "C0C040"),
    ("800080", "C040C0"), ("008080", "40C0C0"), ("C00000", "FF6060"), ("606060", "A0A0A0"),
    ("4040A0", "8080FF"), ("000000", "808080"),
]
LAYER_FLOOR, LAYER_FITTINGS, LAYER_PARTS = 2, 4, 5


def _rgb(text):
    return bytes.fromhex(text)


class Tab(Window):
    def __init__(self, index, selected, x, y, width, height):
        super().__init__(0, f"tab {index}", x, y, width, height)
        self.index, self.selected = index, selected


def layer_tabs(picture, main):
    """The layer tabs seen in the strip: each with its layer index and whether it is shown selected."""
    best = []
    for y in range(main.y, min(main.y + 260, main.y + main.height)):
        runs = _colour_runs(picture, y, main.x, main.x + main.width)
        if len(runs) > len(best):
            best = runs
    return best


def tabs_in_row(picture, main, y):
    """The layer tabs along a row of the strip scrolled by its arrows: the first tab seen may be any
    layer's."""
    return max((_colour_runs(picture, y, main.x, main.x + main.width, first)
                for first in range(len(LAYER_COLOURS))), key=len)


def _colour_runs(picture, y, x0, x1, first=0):
    """The tabs met along one row: runs of a layer colour, taken in the tabs' order from the
    layer first."""
    runs, index, x = [], first, x0
    while x < x1 and index < len(LAYER_COLOURS):
        colour = bytes(picture.pixel(x, y))
        unselected, selected = (_rgb(c) for c in LAYER_COLOURS[index])
        if colour in (unselected, selected):
            start = x
            while x < x1 and bytes(picture.pixel(x, y)) == colour:
                x += 1
            if x - start >= 8:
                height = 1
                while y + height < picture.height and bytes(picture.pixel(start + 2, y + height)) == colour:
                    height += 1
                runs.append(Tab(index, colour == selected and colour != unselected, start, y, x - start, height))
                index += 1
            continue
        x += 1
    return runs


def selected_tab(picture, main):
    tabs = [t for t in layer_tabs(picture, main) if t.selected]
    if len(tabs) != 1:
        raise UserFailure(f"{len(tabs)} layer tabs are shown selected")
    return tabs[0]


def choose_layer(session, main, index):
    picture = session.shot("layer-tabs")
    tabs = {t.index: t for t in layer_tabs(picture, main)}
    if index not in tabs:
        raise UserFailure(f"the layer tab {index} is not seen (seen: {sorted(tabs)})")
    session.click(tabs[index].centre())
    settle(session)


# --- the 3D window ---

def view_3d(session, frame):
    """The 3D frame's drawing window: its largest native child."""
    children = [c for c in session.children(frame) if c.width < frame.width or c.height < frame.height - 40]
    if not children:
        raise UserFailure("the 3D window has no drawing window")
    return max(children, key=lambda c: c.width * c.height)


def open_3d(session, main):
    """表示 > 3Dウィンドウ; answers the 3D frame, its drawing window and its first drawn picture."""
    menu(session, main, "alt+v", "h")
    frame = session.wait_window("the 3D window", lambda w: w.name.startswith(WINDOW_3D), 60)
    view = view_3d(session, frame)
    shown = session.wait_picture("the 3D window to draw the layout", "3d-window",
                                 lambda p: drawn_3d(p, view.box()), 30)
    return frame, view, shown


def drawn_3d(picture, box):
    """Whether the box shows a drawn scene: many colours, and no colour covering nearly all of it."""
    if picture.colours(box, limit=200) < 50:
        return False
    x, y, w, h = box
    return picture.share_unlike(picture.pixel(x + 2, y + 2), box) > 0.05


# --- files ---

def type_into_file_dialog(session, what, path, others=()):
    """Types a path into the name field of the file dialog the last command opened and confirms it.
    others: the windows that stood before the command (besides the main window), none of them the
    dialog."""
    dialog = wait_dialog(session, what, others)
    settle(session, 0.5)
    session.shot(what.replace(" ", "-"), dialog)
    session.key("ctrl+a")
    session.type(path)
    session.key("Return")
    session.wait_gone(f"{what} to close", dialog, 30)


def save_as(session, main, path):
    """ファイル > 名前を付けて保存: the path typed into the file dialog's name field."""
    menu(session, main, "alt+f", "a")
    type_into_file_dialog(session, "the save dialog", path)


def save_layout(session, main, name):
    """Saves the layout under a name in the profile's home folder; answers its path once written."""
    path = os.path.join(session.profile, "home", name)
    save_as(session, main, path)
    wait_until(f"the layout {name} to be saved", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 20)
    return path


def _read_layout(path, script):
    """Runs a python3-olefile script over a saved layout's compound file (f); answers its output."""
    with open(path, "rb") as f:
        image = f.read()[8:]
    script = "import io, sys, olefile\nf = olefile.OleFileIO(io.BytesIO(sys.stdin.buffer.read()))\n" + script
    return subprocess.run(["/usr/bin/python3", "-c", script], input=image, capture_output=True, timeout=60,
                          check=True).stdout.decode()


def stored_objects(path, word):
    """The objects of a class word in a saved layout's drawing list."""
    return int(_read_layout(path, "names = ['/'.join(e) for e in f.listdir(streams=False, storages=True)]\n"
                                  f"print(sum(1 for n in names if n.endswith('/{word}') and '/DataList/Data.' in n))\n"))


def stored_layers(path, word):
    """The layers of the objects of a class word in a saved layout's drawing list, sorted."""
    out = _read_layout(path, "import struct\n"
                             "for e in f.listdir():\n"
                             "    at = [i for i in range(1, len(e)) if e[i - 1] == 'DataList' and e[i].startswith('Data.')]\n"
                             f"    if at and at[0] + 1 < len(e) and e[at[0] + 1] == {word!r} and e[-2:] == ['Primitive', 'Primitive']:\n"
                             "        print(struct.unpack_from('<i', f.openstream(e).read())[0])\n")
    return sorted(int(n) for n in out.split())


def stored_part_heights(path):
    """The bottom heights of the parts in a saved layout's drawing list (each part's stream: the
    master's index, then x, y, angle and the bottom height), sorted."""
    out = _read_layout(path, "import struct\n"
                             "for e in f.listdir():\n"
                             "    if len(e) >= 3 and e[-3].startswith('Data.') and e[-2:] == ['Part', 'Part']:\n"
                             "        print(struct.unpack_from('<4d', f.openstream(e).read(), 4)[3])\n")
    return sorted(float(n) for n in out.split())


def stored_doors(path):
    """The doors and windows of a saved layout's drawing list, each as its angle in degrees (0 to
    360) and its reversed flag, sorted."""
    out = _read_layout(path, "import struct\n"
                             "for e in f.listdir():\n"
                             "    at = [i for i in range(1, len(e)) if e[i - 1] == 'DataList' and e[i].startswith('Data.')]\n"
                             "    if at and e[at[0] + 1:at[0] + 2] == ['Door'] and e[-2] == 'Door' and e[-1].startswith('Door'):\n"
                             "        values = struct.unpack_from('<ii6di', f.openstream(e).read())\n"
                             "        print(values[5] % 360.0, values[8])\n")
    return sorted((round(float(angle), 3) % 360.0, int(reverse)) for angle, reverse in
                  (line.split() for line in out.splitlines()))


def stored_bytes(path, data):
    """Whether a stream of a saved layout holds the bytes."""
    return _read_layout(path, f"want = {bytes(data)!r}\n"
                              "print(any(want in f.openstream(e).read() for e in f.listdir()))\n").strip() == "True"


def stored_text(path, text):
    """Whether a stream of a saved layout holds the text (as the current format stores it, UTF-16)."""
    return stored_bytes(path, text.encode("utf-16-le"))


# --- the palette on the left and its thumbnails ---

def palette_box(picture, main):
    """The palette: left of the plan, below the layer tabs."""
    plan = plan_box(picture, main)
    tabs = layer_tabs(picture, main)
    top = max(t.y + t.height for t in tabs) if tabs else plan[1]
    return (main.x, top, plan[0] - main.x, main.y + main.height - top - 30)


# The thumbnail grids' tops in the door palette and in the parts palette (pixels from the
# palette's corner; the grid stands 11 pixels in and reaches 5 pixels above the palette's bottom).
DOOR_GRID, PARTS_GRID = 155, 193
# The folder lists' tops.
DOOR_FOLDERS, PARTS_FOLDERS = 50, 88


def grid_box(picture, main, grid_top):
    """The grid as the screen shows it: from its corner 11 pixels into the palette, across and down
    its background (the colour just inside that corner, which no thumbnail reaches) to its scroll
    bar and its lower edge."""
    x, y = palette_origin(picture, main)
    x0, y0 = x + 11, y + grid_top
    background = picture.pixel(x0 + 3, y0 + 3)
    right, bottom = x0 + 3, y0 + 3
    while right + 1 < picture.width and picture.pixel(right + 1, y0 + 3) == background:
        right += 1
    while bottom + 1 < picture.height and picture.pixel(right, bottom + 1) == background:
        bottom += 1
    return (x0, y0, right + 3 - x0, bottom + 3 - y0)


def thumbnails(picture, main, grid_top):
    """The thumbnails the palette's grid shows, in reading order: blocks drawn on the grid's
    background (the colour of its lower right corner, which no thumbnail reaches)."""
    x0, y0, w, h = grid_box(picture, main, grid_top)
    if w < 20 or h < 20:
        return []
    background = bytes(picture.pixel(x0 + w - 3, y0 + h - 3))
    inked = [any(row[i:i + 3] != background for i in range(0, len(row), 3))
             for _, row in picture.rows((x0 + 2, y0 + 2, w - 4, h - 4))]
    cells = []
    for top, height in _runs(inked, gap=3):
        band = (x0 + 2, y0 + 2 + top, w - 4, height)
        columns = [False] * band[2]
        for _, row in picture.rows(band):
            for i in range(0, len(row), 3):
                if row[i:i + 3] != background:
                    columns[i // 3] = True
        for left, width in _runs(columns, gap=3):
            cell = Window(0, "thumbnail", band[0] + left, band[1], width, height)
            # A picture has many colours; the palette's stripes behind an empty grid have one.
            if width >= 16 and height >= 16 and picture.colours(cell.box(), limit=16) >= 16:
                cells.append(cell)
    return cells


def _runs(flags, gap):
    """The runs of true flags, runs closer than gap joined: (start, length) pairs."""
    runs, start, last = [], None, None
    for i, flag in enumerate(flags):
        if not flag:
            continue
        if start is None:
            start = i
        elif i - last > gap:
            runs.append((start, last - start + 1))
            start = i
        last = i
    if start is not None:
        runs.append((start, last - start + 1))
    return runs


def wait_thumbnails(session, main, grid_top, name, seconds=20):
    """Waits until the palette's grid shows thumbnails; answers the screenshot and the thumbnails."""
    shot = session.wait_picture("the palette to show thumbnails", name,
                                lambda p: len(thumbnails(p, main, grid_top)) > 0, seconds)
    return shot, thumbnails(shot, main, grid_top)


# Palette buttons, as their centres in the palette's template (dialog units).
WALL_RUN_BUTTON = (70, 207)
# The parts palette's buttons stand at pixel places of their own: "単体" at (127, 51), 112 x 32.
SINGLE_PARTS_PIXEL = (183, 64)


def palette_origin(picture, main):
    """The palette's upper left corner on the screen: below its dock's title, where the palette's
    striped background begins."""
    x, y, _, h = palette_box(picture, main)
    for row in range(y, y + min(h, 80)):
        if bytes(picture.pixel(x + 3, row)) == PALETTE_STRIPE:
            return (x, row)
    raise UserFailure("the palette's background is not seen below the layer tabs")


# The lighter stripe of a palette's background.
PALETTE_STRIPE = bytes((248, 250, 252))


def press_palette_button(session, main, button):
    picture = session.shot("palette")
    x, y = palette_origin(picture, main)
    session.click((x + int(button[0] * UNITS[0]), y + int(button[1] * UNITS[1])))
    settle(session, 0.5)


def choose_single_parts(session, main):
    picture = session.shot("parts-palette")
    x, y = palette_origin(picture, main)
    session.click((x + SINGLE_PARTS_PIXEL[0], y + SINGLE_PARTS_PIXEL[1]))
    settle(session)


# --- placing doors, windows and parts ---

# The entries of the door palette's folder lists (tab, class, kind, as far as given) that lead to a
# double door (ドア / 開き戸 / 両開き, 1600 wide), a single door pair (ドア / 開き戸 / 片開き, 800
# wide) and a sliding window (窓 / 引違い窓 / 腰窓, 1690 wide), each the first thumbnail there.
DOUBLE_DOOR, SINGLE_DOOR, SLIDING_WINDOW = (0, 1, 0), (0, 1, 1), (1, 0)
# The parts palette's first folder list (the catalogue's folders by name, code unit by code unit:
# ソファ, チェア, テーブル, デスク, 収納): the desks' and the chairs' entries.
FOLDER_DESK, FOLDER_CHAIR = 3, 1


def room_of(picture, main):
    """The wizard's room: the box of the walls in the plan."""
    room = dark_box(picture, plan_box(picture, main))
    if room is None:
        raise UserFailure("the plan shows no room")
    return room


def wall_across(picture, room, side):
    """A point in the middle of the room's wall on one side: the middle of the first run of wall
    pixels met going in from that side."""
    x, y, w, h = room
    if side in ("left", "right"):
        row = y + h // 2
        xs = range(x, x + w // 4) if side == "left" else range(x + w - 1, x + w * 3 // 4, -1)
        run = _first_run(xs, lambda c: max(picture.pixel(c, row)) < 170)
        return ((run[0] + run[-1]) // 2, row)
    column = x + w // 2
    ys = range(y, y + h // 4) if side == "top" else range(y + h - 1, y + h * 3 // 4, -1)
    run = _first_run(ys, lambda r: max(picture.pixel(column, r)) < 170)
    return (column, (run[0] + run[-1]) // 2)


def _first_run(places, drawn):
    run = []
    for place in places:
        if drawn(place):
            run.append(place)
        elif run:
            break
    if not run:
        raise UserFailure("no wall where the room's side should be")
    return run


def choose_folders(session, main, entries, lists_top):
    """Chooses an entry in each of a palette's folder lists from the first on."""
    for level, entry in enumerate(entries):
        choose_part_folder(session, main, entry, lists_top, level)


def place_fitting(session, main, folders, wall, inwards, name):
    """Chooses the door palette's folders, picks the first thumbnail there, clicks it into the wall
    and clicks the side it opens to. Answers the screenshots before and after."""
    choose_folders(session, main, folders, DOOR_FOLDERS)
    _, cells = wait_thumbnails(session, main, DOOR_GRID, f"{name}-palette")
    # Esc, which ends the input, goes to the plan.
    session.focus(main)
    session.click(cells[0].centre())
    before = session.shot(f"{name}-picked")
    session.click(wall)
    session.click((wall[0] + inwards[0], wall[1] + inwards[1]))
    session.key("Escape")
    return before, session.wait_picture(f"the {name} is not drawn in the wall at {wall}", f"{name}-placed",
                                        lambda p: before.changed(p, around(wall, 60))[0] > 0.01, 20)


def choose_part_folder(session, main, entry, lists_top=PARTS_FOLDERS, level=0):
    """Chooses an entry of a folder list of a palette (the parts palette's first one unless told; the
    lists stand 25 pixels apart), as a user does in its drop-down list."""
    picture = session.shot("folder-list")
    x, y = palette_origin(picture, main)
    session.click((x + 11 + 100, y + lists_top + 25 * level + 10))
    popup = session.wait_window("the folder list's drop-down", lambda w: w.override and w.height > 10, 10)
    settle(session, 0.3)
    session.shot("folder-drop-down", popup)
    session.key("Home", *["Down"] * entry, "Return")
    settle(session)


def desk_thumbnails(session, main):
    """The parts palette's single parts on 備品, its desk folder chosen: the thumbnails' cells."""
    choose_layer(session, main, LAYER_PARTS)
    choose_single_parts(session, main)
    choose_part_folder(session, main, FOLDER_DESK)
    return wait_thumbnails(session, main, PARTS_GRID, "desk-folder")[1]


def place_part(session, main, folder, at, turn, name):
    """Picks the first part of a folder, brings it to a point (Tab turns it) and places it there.
    Answers the screenshots before and after."""
    choose_part_folder(session, main, folder)
    return place_first_thumbnail(session, main, PARTS_GRID, at, turn, name)


def place_first_thumbnail(session, main, grid_top, at, turn, name):
    """Picks the first thumbnail of the palette's grid, brings it to a point (Tab turns it) and places
    it there. Answers the screenshots before and after."""
    _, cells = wait_thumbnails(session, main, grid_top, f"{name}-folder")
    # Tab and Esc go to the plan.
    session.focus(main)
    session.click(cells[0].centre())
    session.move((at[0] - 40, at[1] - 40))
    session.move(at)
    if turn:
        session.key("Tab")
    before = session.shot(f"{name}-following")
    session.click(at)
    session.key("Escape")
    session.move((main.x + main.width - 5, main.y + main.height // 2))
    return before, wait_placed(session, before, around(at, 150), name)


def around(point, size):
    """The square box of size pixels either side of a point."""
    return (point[0] - size, point[1] - size, 2 * size + 1, 2 * size + 1)


# The colour of a picked part and of the primary selection's grips.
PICK = (255, 0, 0)


def pick_places(picture, box):
    """The places in the box drawn in the pick's red."""
    return [(x, y) for y in range(box[1], box[1] + box[3]) for x in range(box[0], box[0] + box[2])
            if picture.pixel(x, y) == PICK]


# The colour of what is placed in the plan; a part following the pointer is drawn grey.
BLACK = (0, 0, 0)


def wait_placed(session, following, box, name):
    """Waits for the box to show more black than the picture of the part following the pointer
    did: the part drawn as placed. Answers the picture."""
    return session.wait_picture(f"no {name} is drawn where it was placed", f"{name}-placed",
                                lambda p: p.share_unlike(BLACK, box) < following.share_unlike(BLACK, box), 20)


def place_desk_in_room(session, main):
    """A desk placed in the middle of the wizard's room, on the parts layer; its point."""
    room = room_of(session.shot("plan"), main)
    choose_layer(session, main, LAYER_PARTS)
    choose_single_parts(session, main)
    at = (room[0] + room[2] // 2, room[1] + room[3] // 2)
    place_part(session, main, FOLDER_DESK, at, False, "desk")
    return at


def first_session_layout(session, main):
    """The README's first session on the wizard's room: a door and a window in its walls, two desks
    (one turned) and a chair."""
    shot = session.shot("first-session")
    room = room_of(shot, main)
    choose_layer(session, main, LAYER_FITTINGS)
    place_fitting(session, main, DOUBLE_DOOR, wall_across(shot, room, "left"), (60, 20), "door")
    place_fitting(session, main, SLIDING_WINDOW, wall_across(shot, room, "top"), (20, 60), "window")
    choose_layer(session, main, LAYER_PARTS)
    choose_single_parts(session, main)
    spot = lambda fx, fy: (room[0] + int(room[2] * fx), room[1] + int(room[3] * fy))
    place_part(session, main, FOLDER_DESK, spot(0.3, 0.4), False, "desk")
    place_part(session, main, FOLDER_DESK, spot(0.6, 0.4), True, "turned-desk")
    place_part(session, main, FOLDER_CHAIR, spot(0.3, 0.6), False, "chair")
