#!/usr/bin/python3
"""A desk's property sheet as a user meets it: a desk placed from the parts palette, picked,
編集 > プロパティ opening the one-part sheet, a new width and product name typed, OK; the plan draws
the wider desk, undo the old one and redo the wider one again, and the saved layout holds the new name.
Alt+Enter on a placed desk opens the same sheet, where a placement height typed by hand reaches the
saved layout; its 拡張情報 tab tells how to read the missing field definitions; its 収納内容 asks
before the sheet closes, and OK brings up the desk's storage-contents
window."""

import struct

import screens
from usersession import UserCase, main

SHEET = "パーツのプロパティ"
CONFIRM = "収納内容ウインドウの表示"
CONTENTS = "収納内容 - "
NAME = "USERDESK77"
# A placement height no desk of the catalogue has.
HEIGHT = 733.25


def desk_width(picture, box):
    drawn = screens.dark_box(picture, box)
    return drawn[2] if drawn else 0


def dark_columns(picture, box, level=100):
    x0, y0, w, h = box
    return [x for x in range(x0, x0 + w) if any(max(picture.pixel(x, y)) < level for y in range(y0, y0 + h))]


def tab_labels(picture, sheet):
    """The centres (on the screen) of the tab labels along the sheet's tab bar, left to right: runs
    of dark text columns apart by more than a glyph's gap."""
    band = (4, 8, picture.width - 8, 26)
    runs = []
    for x in dark_columns(picture, band):
        if runs and x - runs[-1][1] <= 10:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    return [(sheet.x + (a + b) // 2, sheet.y + band[1] + band[3] // 2) for a, b in runs if b - a >= 10]


def text_rows(picture, box, level=100):
    """The rows of text in the box: bands of rows holding dark pixels, apart by blank rows."""
    x0, y0, w, h = box
    rows, last = [], None
    for y in range(y0, y0 + h):
        if any(max(picture.pixel(x, y)) < level for x in range(x0, x0 + w)):
            if last is None or y - last > 2:
                rows.append(y)
            last = y
    return rows


class PartSheet(UserCase):
    def place_desk(self, s, main_window):
        """A desk placed in the middle of the wizard's room; its point and the picture after."""
        room = screens.room_of(s.shot("plan"), main_window)
        screens.choose_layer(s, main_window, screens.LAYER_PARTS)
        screens.choose_single_parts(s, main_window)
        at = (room[0] + room[2] // 2, room[1] + room[3] // 2)
        _, placed = screens.place_part(s, main_window, screens.FOLDER_DESK, at, False, "desk")
        return at, placed

    def test_a_desks_width_and_name_changed_in_its_sheet_and_undone(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            at, placed = self.place_desk(s, main_window)
            around = (at[0] - 200, at[1] - 120, 401, 241)
            width = desk_width(placed, around)
            self.assertGreater(width, 20, "no desk is drawn where it was placed")

            s.click(at)
            screens.settle(s)
            screens.menu(s, main_window, "alt+e", "o")
            sheet = s.wait_window("the part's property sheet", lambda w: w.name == SHEET, 20)
            screens.settle(s, 0.5)
            s.shot("sheet", sheet)
            s.key("alt+x", "ctrl+a")
            s.type("1500")
            s.key("alt+e", "ctrl+a")
            s.type(NAME)
            s.shot("sheet-typed", sheet)
            s.key("Return")
            s.wait_gone("the part's property sheet to close", sheet, 20)
            s.wait_picture(f"the desk is not drawn wider than {width} pixels", "wider",
                           lambda p: desk_width(p, around) > width * 1.3, 20)

            screens.menu(s, main_window, "alt+e", "u")  # 元に戻す
            s.wait_picture(f"undo did not give the desk its {width} pixels back", "undone",
                           lambda p: abs(desk_width(p, around) - width) <= 2, 20)
            screens.menu(s, main_window, "alt+e", "r")  # やり直し
            s.wait_picture(f"redo did not widen the desk from {width} pixels", "redone",
                           lambda p: desk_width(p, around) > width * 1.3, 20)
            saved = screens.save_layout(s, main_window, "renamed.q3d")
            self.assertTrue(screens.stored_text(saved, NAME), "the saved layout does not hold the new name")

    def test_alt_enter_opens_the_sheet_whose_placement_height_is_saved(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            at, _ = self.place_desk(s, main_window)
            s.click(at)
            screens.settle(s)
            s.focus(main_window)
            s.key("alt+Return")
            sheet = s.wait_window("the part's property sheet", lambda w: w.name == SHEET, 20)
            screens.settle(s, 0.5)
            s.key("alt+a")  # 配置高自動 off: the placement height is typed
            s.key("alt+h", "ctrl+a")
            s.type(str(HEIGHT))
            s.shot("sheet-height", sheet)
            s.key("Return")
            s.wait_gone("the part's property sheet to close", sheet, 20)
            screens.settle(s)
            s.focus(main_window)
            saved = screens.save_layout(s, main_window, "raised.q3d")
            self.assertTrue(screens.stored_bytes(saved, struct.pack("<d", HEIGHT)),
                            f"the saved layout holds no placement height of {HEIGHT}")

            # The 拡張情報 tab: the catalogue defines no extended-information fields, and a message
            # says how to read them; the sheet stays, and Esc closes it.
            s.focus(main_window)
            s.key("alt+Return")
            sheet = s.wait_window("the part's property sheet", lambda w: w.name == SHEET, 20)
            s.wait_painted("the part's property sheet", "sheet-painted", sheet)
            s.click(tab_labels(s.shot("sheet-tabs", sheet), sheet)[1])
            box = s.wait_window("the message of the 拡張情報 tab", lambda w: w.name == "テッサロ", 20)
            # Its text stands above the OK button: three lines of it.
            text = (10, 10, box.width - 20, box.height - 60)
            s.wait_picture("the 拡張情報 tab's message to show three lines of text", "extended-info-message",
                           lambda p: len(text_rows(p, text)) >= 3, 20, box)
            s.key("Return")
            s.wait_gone("the message to close", box, 20)
            self.assertIsNotNone(s.window_info(sheet.id), "the sheet closed with the message")
            s.focus(sheet)
            s.key("Escape")
            s.wait_gone("the part's property sheet to close", sheet, 20)

            # 収納内容 on the sheet asks first: キャンセル keeps the sheet, OK closes it.
            s.focus(main_window)
            s.key("alt+Return")
            sheet = s.wait_window("the part's property sheet", lambda w: w.name == SHEET, 20)
            screens.settle(s, 0.5)
            for answer in ("Escape", "Return"):
                s.key("alt+s")
                asked = s.wait_window("the storage-contents question", lambda w: w.name == CONFIRM, 20)
                screens.settle(s, 0.5)
                s.shot("storage-contents-question", asked)
                s.key(answer)
                s.wait_gone("the storage-contents question to close", asked, 20)
                screens.settle(s, 0.5)
                if answer == "Escape":
                    self.assertTrue(any(w.id == sheet.id for w in s.windows()), "キャンセル closed the sheet")
                    s.focus(sheet)
            s.wait_gone("the part's property sheet to close", sheet, 20)
            self.assertTrue(s.program_running(), "the program ended after the sheet closed")
            # The sheet closed for the desk's storage contents: their window comes up.
            contents = s.wait_window("the storage-contents window", lambda w: w.name.startswith(CONTENTS), 30)
            screens.settle(s, 0.5)
            s.shot("storage-contents", contents)
            # The sample catalogue defines no storage-contents fields: a message over the window says
            # so; Return answers it.
            s.key("Return")
            screens.settle(s)
            if any(w.id == contents.id for w in s.windows()):
                s.click(contents.at(-57, -24))  # 閉じる
            s.wait_gone("the storage-contents window to close", contents, 20)
            self.assertTrue(s.program_running(), "the program ended after the storage-contents window closed")

if __name__ == "__main__":
    main()
