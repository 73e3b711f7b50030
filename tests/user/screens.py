"""Where a user finds things in tessaro's windows, and the few steps every case begins with.

Places come from the window tree (a window's name, kind and geometry) and from what the screen
shows (the plan's walls, the palette's thumbnails, the layer tabs' colours); where a control has
no window of its own, its place follows from the dialog template's layout scaled to the window.
"""

import os
import re
import time

from usersession import UserFailure, wait_until

WIZARD_PAGES = ("新規作成ウィザード 形状指定", "新規作成ウィザード サイズ指定", "新規作成ウィザード 環境指定",
                "新規作成ウィザード")
# Every wizard page's template is 178 x 148 dialog units; its "next" button stands at (62, 127), 50 x 14.
WIZARD_SIZE, WIZARD_NEXT = (178, 148), (87, 134)
# The start menu's wizard button, in the menu's pixels (both menus put it there).
START_MENU_WIZARD = (150, 128)
START_MENU_NEW = (150, 280)
# The 3D frame's title.
WINDOW_3D = "3Dウィンドウ"


def window_kind(session, window):
    """The window's kind as the window manager would read it: normal, dialog, utility..."""
    text = session.x("xprop", "-id", hex(window.id), "_NET_WM_WINDOW_TYPE", check=False)
    m = re.search(r"_NET_WM_WINDOW_TYPE_(\w+)", text)
    return m.group(1).lower() if m else "normal"


def is_main(window):
    return window.width >= 1200 and window.height >= 700 and not window.name.startswith(WINDOW_3D)


def wait_main(session, seconds=60):
    return session.wait_window("the main window", is_main, seconds)


def wait_start_menu(session, seconds=60):
    """The start menu: a frameless dialog without a title, in the middle of the screen."""
    return session.wait_window(
        "the start menu", lambda w: not w.name.startswith("新規作成") and not is_main(w)
        and 200 <= w.width <= 800 and 200 <= w.height <= 800 and window_kind(session, w) == "dialog", seconds)


def answer_wizard(session, seconds=30):
    """Goes through the wizard's pages with their proposed values: "next" on each, "done" on the last."""
    for title in WIZARD_PAGES:
        page = session.wait_window(f"the wizard page {title!r}", lambda w, t=title: w.name == t, seconds)
        time.sleep(0.5)
        session.shot("wizard-page", page)
        session.click(page.at(page.width * WIZARD_NEXT[0] // WIZARD_SIZE[0],
                              page.height * WIZARD_NEXT[1] // WIZARD_SIZE[1]))
        session.wait_gone(f"the wizard page {title!r} to close", page)


def start_to_plan(session, *arguments):
    """Starts the program, takes the wizard from the start menu and answers its pages: the main window."""
    session.start_program(*arguments)
    menu = wait_start_menu(session)
    time.sleep(0.5)
    session.click(menu.at(*START_MENU_WIZARD))
    answer_wizard(session)
    main = wait_main(session)
    settle(session)
    return main


def settle(session, seconds=1.0):
    """Gives the program time to paint after an action (a bounded pause, not a condition)."""
    time.sleep(seconds)


# --- the main window's parts, found on the screen ---

def plan_box(picture, main):
    """The plan view: the largest area of the plan's background colour right of the palettes."""
    # A point that lies in the plan whatever the bars and palettes are: right of the middle.
    cx, cy = main.x + main.width * 3 // 4, main.y + main.height // 2
    background = picture.pixel(cx, cy)
    left = cx
    while left > main.x and _column_mostly(picture, left - 1, cy, background):
        left -= 1
    right = cx
    while right < main.x + main.width - 1 and _column_mostly(picture, right + 1, cy, background):
        right += 1
    top = cy
    while top > main.y and _row_mostly(picture, top - 1, cx, background):
        top -= 1
    bottom = cy
    while bottom < main.y + main.height - 1 and _row_mostly(picture, bottom + 1, cx, background):
        bottom += 1
    return (left, top, right - left + 1, bottom - top + 1)


def _column_mostly(picture, x, cy, colour, span=40):
    same = sum(1 for y in range(cy - span, cy + span, 4) if picture.pixel(x, y) == colour)
    return same >= span // 8


def _row_mostly(picture, y, cx, colour, span=40):
    same = sum(1 for x in range(cx - span, cx + span, 4) if picture.pixel(x, y) == colour)
    return same >= span // 8
