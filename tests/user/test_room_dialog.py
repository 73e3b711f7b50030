#!/usr/bin/python3
"""The room's property dialog as a user meets it. With a layer table whose floor palette offers
rooms, a room is drawn inside the wizard's room by two corners and stays picked; its dialog opened
through 編集 > プロパティ takes a new first name and OK, and the saved layout holds the name. The
dialog opened again by a double click takes another name and キャンセル: the layout saved again
still holds the first name and not the cancelled one."""

import os

import screens
from usersession import UserCase, main

DIALOG = "部屋のプロパティ"
# The room dialog's template (dialog units) and, in it, the first room name and the cancel button.
TEMPLATE = (410, 434)
NAME1 = (62, 94, 132, 12)
CANCEL = (353, 413, 50, 14)
NAME = "LOUNGE7"
CANCELLED = "DISCARDED"
# The floor palette laid out with its room tools (palette kind 0): the rectangle room button's
# centre in the palette's pixels.
ROOM_RECT_BUTTON = (124, 90)


def rooms_layer_table():
    """The build's layer table with the floor layer's palette of kind 0, which offers rooms."""
    built = os.path.dirname(os.path.realpath(os.environ.get("TESSARO_PROGRAM", "")))
    with open(os.path.join(built, "LayerDef.dat"), encoding="utf-8-sig") as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        columns = line.split("\t")
        if columns[0] == str(screens.LAYER_FLOOR):
            columns[4] = "0"
            lines[i] = "\t".join(columns)
    return "\n".join(lines)


def centre(box):
    return (box[0] + box[2] // 2, box[1] + box[3] // 2)


class RoomDialog(UserCase):
    def open_dialog(self, s, what):
        dialog = s.wait_window(what, lambda w: w.name == DIALOG, 20)
        screens.settle(s, 0.5)
        s.shot(what.replace(" ", "-"), dialog)
        return dialog

    def type_name(self, s, dialog, name):
        s.click(centre(screens.template_box(dialog, TEMPLATE, NAME1, 2)))
        s.key("ctrl+a")
        s.type(name)

    def test_a_rooms_name_changed_by_ok_and_kept_by_cancel(self):
        with self.session() as s:
            s.own_program_folder({"LayerDef.dat": rooms_layer_table()})
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_FLOOR)
            picture = s.shot("room-palette")
            x, y = screens.palette_origin(picture, main_window)
            s.click((x + ROOM_RECT_BUTTON[0], y + ROOM_RECT_BUTTON[1]))
            screens.settle(s, 0.5)
            wizard_room = screens.room_of(picture, main_window)
            x0, y0 = wizard_room[0] + wizard_room[2] // 4, wizard_room[1] + wizard_room[3] // 4
            x1, y1 = wizard_room[0] + wizard_room[2] * 3 // 4, wizard_room[1] + wizard_room[3] * 3 // 4
            s.click((x0, y0))
            s.click((x1, y1))
            screens.settle(s)
            s.shot("room-drawn")

            screens.menu(s, main_window, "alt+e", "o")
            dialog = self.open_dialog(s, "the room's property dialog")
            self.type_name(s, dialog, NAME)
            s.key("Return")
            s.wait_gone("the room's property dialog to close", dialog, 20)
            screens.settle(s)
            first = screens.save_layout(s, main_window, "renamed-room.q3d")
            self.assertTrue(screens.stored_text(first, NAME), f"the saved layout holds no room name {NAME}")

            s.move(((x0 + x1) // 2, (y0 + y1) // 2))
            s.x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
            dialog = self.open_dialog(s, "the room's dialog opened by a double click")
            self.type_name(s, dialog, CANCELLED)
            s.click(centre(screens.template_box(dialog, TEMPLATE, CANCEL, 2)))
            s.wait_gone("the room's property dialog to close after cancel", dialog, 20)
            screens.settle(s)
            second = screens.save_layout(s, main_window, "cancelled-room.q3d")
            self.assertTrue(screens.stored_text(second, NAME), "cancel lost the room's name")
            self.assertFalse(screens.stored_text(second, CANCELLED), "cancel still renamed the room")


if __name__ == "__main__":
    main()
