#!/usr/bin/python3
"""移動 of a part file from the parts palette's context menu, as a user meets it: a right click on
a chair's thumbnail, 移動(&M)... (once by its access key, once by a click) and the classification
dialog. キャンセル leaves the file where it was; another tab kind chosen in its タブ種別 list and OK
move the file into that kind's catalogue, and the palette no longer shows it. The program lives on
after either button."""

import os

import screens
from usersession import UserCase, main

TITLE = "パーツ分類変更"
# The dialog's template size and its tab-kind list (dialog units).
DIALOG_SIZE = (187, 100)
TAB_KIND_LIST = (60, 7, 120, 12)
CHAIR = "Chair.m3d"
# 移動(&M)... as a share of the menu's height (13 items and 5 separators above and below it).
MOVE_ITEM = 0.674


def centre(box):
    return (box[0] + box[2] // 2, box[1] + box[3] // 2)


def find_file(root, name):
    """The paths of the files of that name below the root."""
    return [os.path.join(folder, name) for folder, _, files in os.walk(root) if name in files]


class PartMove(UserCase):
    def open_move_dialog(self, s, main_window, thumbnail, by_key):
        """移動 from the thumbnail's menu, by its access key M or by a click on the item."""
        s.click(thumbnail.centre(), button=3)
        menu = s.wait_window("the thumbnail's context menu", lambda w: w.override and w.height > 100, 10)
        screens.settle(s, 0.5)
        s.shot("thumbnail-menu", menu)
        if by_key:
            s.key("m")
        else:
            s.click(menu.at(60, int(menu.height * MOVE_ITEM)))
        screens.settle(s, 2)
        s.shot("move-chosen")
        self.assertTrue(s.program_running(), "the program ended after 移動 was chosen")
        return s.wait_window("the classification dialog", lambda w: w.name == TITLE, 20)

    def chairs(self, s, main_window, name):
        screens.choose_part_folder(s, main_window, screens.FOLDER_CHAIR)
        return screens.wait_thumbnails(s, main_window, screens.PARTS_GRID, name)[1]

    def test_a_chair_moves_to_another_tab_kinds_folder(self):
        with self.session() as s:
            data = screens.own_catalogue(s)
            parts, accessories = os.path.join(data, "parts"), os.path.join(data, "acssry")
            self.assertTrue(find_file(parts, CHAIR), "the catalogue has no swivel chair to move")
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            screens.choose_single_parts(s, main_window)
            cells = self.chairs(s, main_window, "chairs")

            dialog = self.open_move_dialog(s, main_window, cells[0], by_key=True)
            screens.settle(s, 0.5)
            s.shot("move-dialog", dialog)
            s.key("Escape")
            s.wait_gone("the classification dialog to close", dialog, 10)
            screens.settle(s)
            self.assertTrue(s.program_running(), "the program ended after キャンセル")
            self.assertTrue(find_file(parts, CHAIR), "キャンセル moved the chair")

            dialog = self.open_move_dialog(s, main_window, cells[0], by_key=False)
            screens.settle(s, 0.5)
            # タブ種別: the kind after 備品 in the layer table, 小物.
            s.click(centre(screens.template_box(dialog, DIALOG_SIZE, TAB_KIND_LIST)))
            screens.settle(s, 0.5)
            s.key("Down", "Return")
            screens.settle(s, 0.5)
            s.shot("move-dialog-kind", dialog)
            s.focus(dialog)
            s.key("Return")
            s.wait_gone("the classification dialog to close", dialog, 10)
            screens.settle(s)
            self.assertTrue(s.program_running(), "the program ended after OK")
            self.assertFalse(find_file(parts, CHAIR), "the chair is still in the parts catalogue")
            self.assertTrue(find_file(accessories, CHAIR), "the chair is not in the small items' catalogue")
            # A thumbnail's picture and its title stand apart as blocks: the chair's go, the others stay.
            s.wait_picture("the palette still shows the moved chair", "chairs-after",
                           lambda p: len(screens.thumbnails(p, main_window, screens.PARTS_GRID)) < len(cells), 20)

    def test_the_door_palettes_thumbnail_menu_takes_keys(self):
        """The door palette's thumbnails open the same menu: Escape closes it, and a second one
        opens after it."""
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_FITTINGS)
            cells = screens.wait_thumbnails(s, main_window, screens.DOOR_GRID, "door-palette")[1]
            for attempt in ("first", "second"):
                s.click(cells[0].centre(), button=3)
                menu = s.wait_window(f"the {attempt} door menu", lambda w: w.override and w.height > 100, 10)
                screens.settle(s, 0.5)
                s.shot(f"door-menu-{attempt}", menu)
                s.key("Escape")
                s.wait_gone(f"the {attempt} door menu to close by Escape", menu, 10)
                self.assertTrue(s.program_running(), "the program ended after the menu closed")


if __name__ == "__main__":
    main()
