#!/usr/bin/python3
"""A dialog's labels read whole on the screen. The wizard's rectangular floor picked on the 床・壁
layer and its dialog opened through 編集 > プロパティ: in the size row, "mm" after 奥行 shows the same
two letters as "mm" after 横幅, not cut to "mn" by too narrow a label. The dialog closes by キャンセル,
opens again by a double click on the floor, shows its labels the same and closes by OK; the program
lives on after each."""

import screens
from usersession import UserCase, main

DIALOG = "床のプロパティ"
# The floor dialog's template (dialog units) and, in it, the labels "mm" after 横幅 and after 奥行.
TEMPLATE = (207, 311)
MM_WIDTH = (90, 185, 12, 8)
MM_DEPTH = (181, 185, 12, 8)
# Room the crop takes around a label, in pixels: its text cannot show outside the label, so a
# label that cuts its text shows less ink than one that holds it.
AROUND = 3


def ink(picture, dialog, label):
    """The dark pixels of a label's text, as a set of places from the ink's top left corner."""
    x, y, w, h = screens.template_box(dialog, TEMPLATE, label)
    box = (x - dialog.x - AROUND, y - dialog.y - AROUND, w + 2 * AROUND, h + 2 * AROUND)
    dark = {(box[0] + i // 3, row) for row, data in picture.rows(box)
            for i in range(0, len(data), 3) if max(data[i:i + 3]) < 128}
    if not dark:
        return dark
    left, top = min(p[0] for p in dark), min(p[1] for p in dark)
    return {(px - left, py - top) for px, py in dark}


def centre(box):
    return (box[0] + box[2] // 2, box[1] + box[3] // 2)


class DialogLabels(UserCase):
    def check_labels(self, s, dialog, name):
        picture = s.wait_painted(f"the floor's property dialog ({name})", name, dialog)
        width, depth = ink(picture, dialog, MM_WIDTH), ink(picture, dialog, MM_DEPTH)
        self.assertGreater(len(width), 20, "the dialog shows no \"mm\" after 横幅")
        self.assertGreaterEqual(max(p[0] for p in width), 15, "\"mm\" after 横幅 is narrower than two letters m")
        self.assertEqual(depth, width, "\"mm\" after 奥行 does not show the same letters as \"mm\" after 横幅")

    def test_the_floor_dialogs_size_units_read_whole(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_FLOOR)
            room = screens.room_of(s.shot("plan"), main_window)
            # Inside the wizard's room, clear of its walls: the floor.
            floor = (room[0] + room[2] // 3, room[1] + room[3] // 3)
            s.click(floor)
            screens.settle(s)

            screens.menu(s, main_window, "alt+e", "o")
            dialog = s.wait_window("the floor's property dialog from the menu", lambda w: w.name == DIALOG, 20)
            self.check_labels(s, dialog, "from-the-menu")
            s.click(centre(screens.template_box(dialog, TEMPLATE, CANCEL)))
            s.wait_gone("the floor's property dialog to close by キャンセル", dialog, 20)
            self.assertTrue(s.program_running(), "the program ended when the dialog closed by キャンセル")

            screens.settle(s)
            s.move((floor[0] + 20, floor[1] + 20))
            s.move(floor)
            s.x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
            dialog = s.wait_window("the floor's property dialog from a double click", lambda w: w.name == DIALOG, 20)
            self.check_labels(s, dialog, "from-a-double-click")
            s.click(centre(screens.template_box(dialog, TEMPLATE, OK)))
            s.wait_gone("the floor's property dialog to close by OK", dialog, 20)
            self.assertTrue(s.program_running(), "the program ended when the dialog closed by OK")


# The dialog's OK and キャンセル buttons (dialog units).
OK, CANCEL = (94, 290, 50, 14), (150, 290, 50, 14)


if __name__ == "__main__":
    main()
