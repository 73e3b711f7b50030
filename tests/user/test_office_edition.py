#!/usr/bin/python3
"""The office edition as a user meets it: the program started from a program folder whose
Customizer/ holds Fennel.so takes the edition's name and settings (its start menu shows the
edition's name, not the program's), places a door, a window and a
desk from the shipped catalogue through its own layer table, and ツール > 備品番号表 shows the
edition's fixture-number table after its layer question, whose numbers go onto the plan at once by
the table's button, its menu item and はい at closing."""

import glob
import os
import shutil

import screens
from usersession import UserCase, UserFailure, main, wait_until

FENNEL = os.environ.get("TESSARO_FENNEL", "")
EDITION_NAME = "コーベル PRO3"
TABLE_TITLE = "備品番号表"
# The start menu's header band: the name written there in white, 24 pixels high. "テッサロ" spans
# about four of its full-width characters, the edition's name more than five.
MENU_HEADER_HEIGHT = 50
PROGRAM_NAME_SPAN = 4 * 24
NAME_WIDTH = 300
# The edition's layer tabs share one pair of colours; 建具 and 備品 are its sixth and seventh tabs.
OFFICE_TAB_COLOURS = [("C8D2DC", "A0BEFF")] * 11
OFFICE_FITTINGS, OFFICE_PARTS = 5, 6


def white_span(picture, height):
    """The columns of the header band's left part where white (a name) shows: from the first to the
    last."""
    columns = [i // 3 for _, row in picture.rows((0, 0, NAME_WIDTH, height))
               for i in range(0, len(row), 3) if min(row[i], row[i + 1], row[i + 2]) > 230]
    return max(columns) - min(columns) + 1 if columns else 0


def office_program_folder(session):
    """The build's program folder seen through links, with the plug-in in its Customizer/; the
    executable is copied so that the program takes this folder for its own."""
    if not FENNEL or not os.path.exists(FENNEL):
        raise UserFailure(f"no office plug-in at {FENNEL!r}")
    built = os.path.dirname(os.path.realpath(session.executable))
    folder = os.path.join(session.profile, "office")
    os.makedirs(folder)
    for name in os.listdir(built):
        if name not in ("tessaro", "Customizer"):
            os.symlink(os.path.join(built, name), os.path.join(folder, name))
    shutil.copy2(os.path.join(built, "tessaro"), os.path.join(folder, "tessaro"))
    os.mkdir(os.path.join(folder, "Customizer"), 0o755)
    shutil.copy2(FENNEL, os.path.join(folder, "Customizer", "Fennel.so"))
    return os.path.join(folder, "tessaro")


def number_check_cell(picture, table):
    """The centre of the first data row's check box, drawn at the left end of the table's 番号表示
    column: the box of greyish pixels right of the row numbers (the column's highlighted heading is
    blue)."""
    box = (table.x + 31, table.y + 50, 30, 150)
    found = [(box[0] + i // 3, y) for y, row in picture.rows(box) for i in range(0, len(row), 3)
             if max(row[i:i + 3]) - min(row[i:i + 3]) < 32 and 0x60 <= sum(row[i:i + 3]) // 3 <= 0xA0]
    if not found:
        raise UserFailure("the number table shows no check box")
    xs, ys = [x for x, _ in found], [y for _, y in found]
    return ((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)


def apply_button(picture, table):
    """The centre of the table window's last tool bar button, which the edition adds: the rightmost
    thing drawn in the bar's band, greyed or not."""
    band = (table.x, table.y + 20, min(table.width, 600), 26)
    drawn = [band[0] + i // 3 for _, row in picture.rows(band) for i in range(0, len(row), 3)
             if max(abs(row[i + k] - row[k]) for k in range(3)) > 30]
    if not drawn:
        raise UserFailure("the number table's tool bar shows no button")
    return (max(drawn) - 8, band[1] + band[3] // 2)


def blue_pixels(picture, box):
    """The pixels in the blue of the fixture numbers' labels and of the apply button's face."""
    return sum(1 for _, row in picture.rows(box) for i in range(0, len(row), 3)
               if row[i + 2] > 180 and row[i] < 100 and row[i + 1] < 140)


def button_enabled(picture, button):
    """Whether the apply button shows its blue face rather than the greyed one."""
    return blue_pixels(picture, (button[0] - 8, button[1] - 8, 16, 16)) > 20


class OfficeEdition(UserCase):
    def test_the_edition_names_itself_places_from_its_catalogue_and_numbers_its_fixtures(self):
        self.addCleanup(setattr, screens, "LAYER_COLOURS", screens.LAYER_COLOURS)
        screens.LAYER_COLOURS = OFFICE_TAB_COLOURS
        with self.session() as s:
            s.executable = office_program_folder(s)
            s.start_program()
            menu = screens.wait_start_menu(s)
            shown = s.wait_picture("the start menu's header", "office-start-menu",
                                   lambda p: white_span(p, MENU_HEADER_HEIGHT) > 0, 20, menu)
            self.assertGreater(white_span(shown, MENU_HEADER_HEIGHT), PROGRAM_NAME_SPAN + 24,
                               "the start menu does not show the edition's name")
            s.click(menu.at(*screens.START_MENU_WIZARD))
            screens.answer_wizard(s)
            main_window = screens.wait_main(s)
            screens.settle(s)
            main_window = s.wait_window("the main window with the edition's name",
                                        lambda w: screens.is_main(w) and EDITION_NAME in w.name, 30)
            wait_until("the edition's settings in the user's registry file",
                       lambda: any("Corbel PRO 3" in open(p, encoding="utf-8", errors="replace").read()
                                   for p in glob.glob(os.path.join(s.profile, "config", "*", "registry.ini"))), 30)

            # The edition's own folder names (Fit, Parts) find the shipped catalogue: a door and a
            # window go into the room's walls and a desk into the room, low, where the number table
            # will not cover it.
            shot = s.shot("office-plan")
            room = screens.room_of(shot, main_window)
            screens.choose_layer(s, main_window, OFFICE_FITTINGS)
            screens.place_fitting(s, main_window, screens.DOUBLE_DOOR,
                                  screens.wall_across(shot, room, "left"), (60, 20), "door")
            screens.place_fitting(s, main_window, screens.SLIDING_WINDOW,
                                  screens.wall_across(shot, room, "top"), (20, 60), "window")
            screens.choose_layer(s, main_window, OFFICE_PARTS)
            screens.choose_single_parts(s, main_window)
            screens.place_part(s, main_window, screens.FOLDER_DESK,
                               (room[0] + room[2] // 2, room[1] + room[3] * 7 // 8), False, "desk")
            saved = screens.save_layout(s, main_window, "office.q3d")
            self.assertEqual(screens.stored_objects(saved, "Door"), 2, "no door and window from the catalogue")
            self.assertEqual(screens.stored_objects(saved, "Part"), 1, "no desk from the catalogue")

            # 表示 > 備品番号: the plan shows the parts' fixture numbers.
            screens.menu(s, main_window, "alt+v", "9")

            table = open_number_table(s, main_window, tick_parts_layer=True)
            self.apply_numbers_from_the_table(s, main_window, table, room)

    def apply_numbers_from_the_table(self, s, main_window, table, room):
        """The table's 番号を平面図に反映, as its tool bar button, as its 編集 menu's item and as はい
        to the question at closing, shows the numbers on the plan at once; button and item are
        greyed alike while the table holds nothing new to apply. いいえ leaves the plan as it was."""
        shown = s.shot("number-table-shown")
        cell, button = number_check_cell(shown, table), apply_button(shown, table)
        # The plan below the table window, where the desk stands.
        plan = (room[0], table.y + table.height + 4, room[2], room[1] + room[3] - table.y - table.height - 4)
        self.assertEqual(blue_pixels(shown, plan), 0, "the plan shows a number before any was applied")
        self.assert_apply_state(s, table, button, False, "unchanged")

        # The desk's row marked as numbered: both offer to apply; the button applies.
        s.click(cell)
        self.assert_apply_state(s, table, button, True, "marked")
        s.click(button)
        s.wait_picture("the number on the plan after the button", "applied-by-button",
                       lambda p: blue_pixels(p, plan) > 0, 20)
        self.assert_apply_state(s, table, button, False, "applied")

        # Unmarked again and applied by 編集 > 番号を平面図に反映: the number leaves the plan.
        s.click(cell)
        self.assert_apply_state(s, table, button, True, "unmarked")
        screens.menu(s, table, "alt+e", "a")
        s.wait_picture("the number gone from the plan after the menu item", "applied-by-menu",
                       lambda p: blue_pixels(p, plan) == 0, 20)

        # Marked again, then ファイル > 閉じる and はい: the number shows as the window closes.
        s.click(cell)
        self.answer_at_closing(s, table, "alt+y")
        s.wait_picture("the number on the plan after はい", "applied-at-closing",
                       lambda p: blue_pixels(p, plan) > 0, 20)

        # Opened again, unmarked and closed with いいえ: the plan keeps its number.
        table = open_number_table(s, main_window)
        s.click(cell)
        numbered = s.shot("before-no")
        self.answer_at_closing(s, table, "alt+n")
        s.assert_unchanged("the plan changed after いいえ", "kept-at-closing", numbered, plan)
        s.focus(main_window)
        screens.settle(s)
        self.assertTrue(s.program_running(), "the program ended after the table closed")

    def assert_apply_state(self, s, table, button, enabled, what):
        """The apply button and the 編集 menu's apply item are both enabled, or both greyed."""
        state = "enabled" if enabled else "greyed"
        s.wait_picture(f"the apply button {state} ({what})", f"button-{what}",
                       lambda p: button_enabled(p, button) == enabled, 20)
        screens.open_menu(s, lambda: (s.focus(table), s.key("alt+e")), "the table's 編集 menu")
        screens.settle(s, 0.5)
        popup = next(w for w in reversed(s.windows()) if w.override)
        picture = s.shot(f"edit-menu-{what}", popup)
        s.key("Escape")
        screens.settle(s, 0.5)
        self.assertEqual(menu_item_enabled(picture, 1), enabled,
                         f"the menu's 番号を平面図に反映 is not {state} as the button is ({what})")

    def answer_at_closing(self, s, table, answer):
        """ファイル > 閉じる on a changed table asks whether to apply its numbers; the answer given."""
        screens.menu(s, table, "alt+f", "x")
        asked = s.wait_window("the question at closing", lambda w: w.name == EDITION_NAME and not screens.is_main(w), 30)
        s.wait_painted("the question at closing", "apply-question", asked)
        s.focus(asked)
        s.key(answer)
        s.wait_gone("the number table to close", table, 30)


def open_number_table(s, main_window, tick_parts_layer=False):
    """ツール > 備品番号表 and OK on the layer question, with 備品 ticked first when asked."""
    s.focus(main_window)
    s.key("alt+t")
    screens.settle(s, 0.5)
    s.key("h")
    question = s.wait_window("the layer question", lambda w: w.id != main_window.id
                             and not screens.is_main(w) and not screens.passing(w) and w.width > 150
                             and w.name != TABLE_TITLE, 30)
    screens.settle(s, 0.5)
    s.shot("layer-question", question)
    if tick_parts_layer:
        # The fourth line; the first is the current one.
        s.key("Down", "Down", "Down", "space")
        s.shot("layer-ticked", question)
    s.key("Return")
    table = s.wait_window("the fixture-number table", lambda w: w.name == TABLE_TITLE, 30)
    s.wait_painted("the fixture-number table", "number-table", table)
    return table


def menu_item_enabled(picture, index):
    """Whether a menu's item (counted from 0 down its text rows) is drawn in black rather than
    greyed."""
    bands, start = [], None
    for y, row in picture.rows():
        drawn = any(row[i] < 200 and row[i + 1] < 200 for i in range(3, len(row) - 3, 3))
        if drawn and start is None:
            start = y
        elif not drawn and start is not None:
            if y - start >= 6:
                bands.append((start, y))
            start = None
    if index >= len(bands):
        raise UserFailure(f"the menu shows {len(bands)} items, not the item {index}")
    top, bottom = bands[index]
    darkest = min(max(row[i:i + 3]) for _, row in picture.rows((3, top, picture.width - 6, bottom - top))
                  for i in range(0, len(row), 3))
    return darkest < 80


if __name__ == "__main__":
    main()
