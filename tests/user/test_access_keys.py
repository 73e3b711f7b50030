#!/usr/bin/python3
"""The access keys of labels that the program names while the dialog opens. ファイル > 図面のプロパティ
labels its fields "物件名(&A):", "図面名(&B):" and so on: the labels read "物件名(A):" with the letter
marked, no "&" among them; Alt+B moves the focus to the field after 図面名 and the text typed goes
there, as reopening the dialog after OK shows. The dialog also closes by キャンセル and by Esc, and
the program lives on after each way."""

import subprocess

import screens
from usersession import CONVERT, UserCase, main

DIALOG = "図面のプロパティ"
TEMPLATE = (397, 201)
# Places in the template (dialog units): the label ファイル名: (set in the template, with no access
# key), the labels of the first two fields and the fields, and キャンセル.
FILE_NAME_LABEL = (7, 8, 56, 8)
LABELS = {"物件名(&A):": (7, 26, 58, 8), "図面名(&B):": (7, 41, 58, 8)}
FIRST_FIELD, SECOND_FIELD = (68, 24, 125, 12), (68, 39, 125, 12)
CANCEL = (340, 182, 50, 14)
TYPED = "PLAN-B7"
# Room the crop takes around a label or a field, in pixels.
AROUND = 2
FONT = "IPAPGothic"


def dark(picture, dialog, box):
    """The dark pixels in a control's box of the dialog's picture, as (x, y) places."""
    x, y, w, h = screens.template_box(dialog, TEMPLATE, box)
    crop = (x - dialog.x - AROUND, y - dialog.y - AROUND, w + 2 * AROUND, h + 2 * AROUND)
    return {(crop[0] + i // 3, row) for row, data in picture.rows(crop)
            for i in range(0, len(data), 3) if max(data[i:i + 3]) < 128}


def ink_width(places):
    return max(p[0] for p in places) - min(p[0] for p in places) + 1 if places else 0


def drawn_width(text):
    """The width of the text's ink in the dialogs' font, drawn large by ImageMagick."""
    out = subprocess.run([CONVERT, "-font", FONT, "-pointsize", "96", f"label:{text}", "-trim", "-format", "%w",
                          "info:"], capture_output=True, text=True, timeout=60, check=True).stdout
    return int(out)


def centre(box):
    return (box[0] + box[2] // 2, box[1] + box[3] // 2)


class AccessKeys(UserCase):
    def open_dialog(self, s, main_window, how):
        screens.menu(s, main_window, "alt+f", "y")
        dialog = s.wait_window(f"the drawing properties ({how})", lambda w: w.name == DIALOG, 20)
        return dialog, s.wait_painted(f"the drawing properties ({how})", how, dialog)

    def check_labels(self, picture, dialog):
        """Each label is as wide against ファイル名: as its text with the access key shown, not as
        its text with a literal "&": the "&" adds about a sixth."""
        scale = ink_width(dark(picture, dialog, FILE_NAME_LABEL))
        self.assertGreater(scale, 20, "the dialog shows no label ファイル名:")
        reference = drawn_width("ファイル名:")
        for text, box in LABELS.items():
            shown = ink_width(dark(picture, dialog, box)) / scale
            marked = drawn_width(text.replace("&", "")) / reference
            literal = drawn_width(text) / reference
            self.assertLess(abs(shown - marked), abs(shown - literal),
                            f"the label {text} is drawn {shown:.3f} as wide as ファイル名:, nearer "
                            f"{literal:.3f} with a literal \"&\" than {marked:.3f} with its access key")

    def test_alt_b_types_into_the_drawing_name_and_the_dialog_closes_every_way(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            dialog, picture = self.open_dialog(s, main_window, "opened")
            self.check_labels(picture, dialog)

            s.key("alt+b")
            s.type(TYPED)
            s.shot("typed", dialog)
            s.key("Return")
            s.wait_gone("the drawing properties to close by OK", dialog, 20)
            self.assertTrue(s.program_running(), "the program ended when the dialog closed by OK")

            dialog, picture = self.open_dialog(s, main_window, "reopened")
            second, first = dark(picture, dialog, SECOND_FIELD), dark(picture, dialog, FIRST_FIELD)
            self.assertGreater(len(second), 60, f"the field after 図面名 does not show {TYPED}")
            # A caret may stand in a field; text would be far more ink.
            self.assertLess(len(first), 20, f"the field after 物件名 shows text: {len(first)} dark pixels")
            s.click(centre(screens.template_box(dialog, TEMPLATE, CANCEL)))
            s.wait_gone("the drawing properties to close by キャンセル", dialog, 20)
            self.assertTrue(s.program_running(), "the program ended when the dialog closed by キャンセル")

            dialog, _ = self.open_dialog(s, main_window, "opened again")
            s.key("Escape")
            s.wait_gone("the drawing properties to close by Esc", dialog, 20)
            self.assertTrue(s.program_running(), "the program ended when the dialog closed by Esc")


if __name__ == "__main__":
    main()
