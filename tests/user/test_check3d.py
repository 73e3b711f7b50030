#!/usr/bin/python3
"""The 3D view's diagnostic menu (Ctrl+Alt+Shift+W) opens the engine check dialog 3Dﾁｪｯｸ, which
shows the engine's values: the grid interval, the near and far clipping planes and the base size
are not 0. It closes by キャンセル and by Esc with the program running; a grid mode of 2 and a grid
interval changed there and confirmed by OK draw the grid floor in the view, and the dialog opened
again shows both as they were set."""

import screens
import xclient
from usersession import UserCase, main, wait_until


class Check3D(UserCase):
    def test_the_check_dialog_shows_the_engine_values_and_keeps_a_changed_one(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            frame, view, _ = screens.open_3d(s, main_window)

            dialog = open_check(s, frame, view)
            values = read_values(s, dialog)
            for name in ("Base Size", "Far", "Near", "グリッド間隔"):
                self.assertGreater(float(values[name]), 0, f"{name} shows {values[name]!r}")
            self.assertGreater(float(values["Far"]), float(values["Near"]), "the far plane is not beyond the near one")
            self.assertEqual(values["グリッド種別"], "0", "the grid is drawn before it was asked for")

            s.click(centre(screens.template_box(dialog, TEMPLATE, CANCEL)))
            s.wait_gone("the check dialog to close by キャンセル", dialog)
            self.assertTrue(s.program_running(), "the program ended after キャンセル")
            dialog = open_check(s, frame, view)
            s.key("Escape")
            s.wait_gone("the check dialog to close by Esc", dialog)
            self.assertTrue(s.program_running(), "the program ended after Esc")
            screens.settle(s)
            before = s.shot("3d-without-grid")

            dialog = open_check(s, frame, view)
            type_value(s, dialog, "グリッド種別", "2")
            type_value(s, dialog, "グリッド間隔", "500")
            s.click(centre(screens.template_box(dialog, TEMPLATE, OK)))
            s.wait_gone("the check dialog to close by OK", dialog)
            s.wait_picture("the grid floor to show in the 3D view", "3d-grid",
                           lambda p: before.changed(p, view.box())[0] > 0.01, 30)

            dialog = open_check(s, frame, view)
            values = read_values(s, dialog)
            self.assertEqual((values["グリッド種別"], float(values["グリッド間隔"])), ("2", 500.0),
                             "the check dialog did not keep the values confirmed by OK")
            s.key("Escape")
            s.wait_gone("the check dialog to close by Esc", dialog)
            self.assertIsNotNone(s.window_info(frame.id), "the 3D window is gone")


def open_check(s, frame, view):
    """The view's diagnostic menu, its third item 3Dﾁｪｯｸ; answers the dialog once it shows."""
    s.focus(frame)
    s.click(view.centre())
    screens.settle(s, 0.5)
    s.key("ctrl+alt+shift+w")
    screens.settle(s, 0.5)
    s.key("Down", "Down", "Down", "Return")
    dialog = s.wait_window("the check dialog", lambda w: w.name == CAPTION, 20)
    screens.settle(s, 0.5)
    s.shot("check-dialog", dialog)
    return dialog


def read_values(s, dialog):
    """Every field's text, as the user copies it from the field to the clipboard (the program takes
    the keys before it answers the clipboard's request, which comes after them)."""
    values = {}
    for name, box in FIELDS.items():
        s.click(centre(screens.template_box(dialog, TEMPLATE, box)))
        s.key("ctrl+a", "ctrl+c")
        values[name] = wait_until(f"the text of {name} on the clipboard",
                                  lambda: xclient.clipboard_text(s.display), 10)
    return values


def type_value(s, dialog, name, text):
    s.click(centre(screens.template_box(dialog, TEMPLATE, FIELDS[name])))
    s.key("ctrl+a")
    s.type(text)


def centre(box):
    return (box[0] + box[2] // 2, box[1] + box[3] // 2)


# Template 179: its size, the edit fields by their labels, OK and キャンセル (dialog units).
CAPTION, TEMPLATE = "3Dﾁｪｯｸ", (179, 111)
FIELDS = {"Base Mode": (50, 7, 35, 12), "Base Size": (50, 23, 35, 12), "Far": (50, 39, 35, 12),
          "Near": (50, 55, 35, 12), "グリッド間隔": (50, 71, 35, 12), "グリッド種別": (137, 7, 35, 12),
          "Unit": (137, 23, 35, 12), "ShadingM": (137, 39, 35, 12)}
OK, CANCEL = (68, 90, 50, 14), (122, 90, 50, 14)


if __name__ == "__main__":
    main()
