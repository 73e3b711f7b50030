#!/usr/bin/python3
"""Texts a user reads, on a machine without a Japanese locale (LANG=C): ファイル > 開く shows a
folder's contents with Japanese columns. The folder holds a folder named フォルダー, a folder named
"2.0 KB" and a layout of 2048 bytes: in Japanese, the type column writes フォルダー as the first
folder's name is written, and the size column writes the layout's size as the second folder's name
is written ("Folder" and "2.00 KiB" would be Qt's English). The dialog closes by Esc and the
program lives on."""

import os

import screens
from usersession import UserCase, main

# Dark pixels closer than this along a row of text belong to one word.
WORD_GAP = 5


def words(picture, box):
    """The dark shapes of the box's text lines, each as a set of pixels from its top left corner."""
    x0, y0, w, h = box
    dark = {}
    for row, data in picture.rows(box):
        xs = [x0 + i // 3 for i in range(0, len(data), 3) if max(data[i:i + 3]) < 128]
        if xs:
            dark[row] = xs
    shapes = []
    rows = sorted(dark)
    start = 0
    while start < len(rows):
        end = start
        while end + 1 < len(rows) and rows[end + 1] == rows[end] + 1:
            end += 1
        band = {(x, y) for y in rows[start:end + 1] for x in dark[y]}
        columns = sorted({x for x, _ in band})
        first = 0
        for i in range(1, len(columns) + 1):
            if i == len(columns) or columns[i] - columns[i - 1] > WORD_GAP:
                left, right = columns[first], columns[i - 1]
                pixels = {(x, y) for x, y in band if left <= x <= right}
                top = min(y for _, y in pixels)
                shapes.append(frozenset((x - left, y - top) for x, y in pixels))
                first = i
        start = end + 1
    return shapes


class Texts(UserCase):
    def test_file_dialog_columns_are_japanese_without_a_japanese_locale(self):
        with self.session() as s:
            s.extra_env["LANG"] = "C"
            s.extra_env["LC_ALL"] = "C"
            folder = os.path.join(s.profile, "home", "cols")
            os.makedirs(os.path.join(folder, "フォルダー"))
            os.makedirs(os.path.join(folder, "2.0 KB"))
            layout = os.path.join(folder, "x.q3d")
            with open(layout, "wb") as f:
                f.write(b"\0" * 2048)
            # Dates that differ, so that no two date cells read alike.
            for name, year in (("フォルダー", 2020), ("2.0 KB", 2021), ("x.q3d", 2022)):
                stamp = (year - 1970) * 365 * 86400
                os.utime(os.path.join(folder, name), (stamp, stamp))
            main_window = screens.start_to_plan(s)

            screens.menu(s, main_window, "alt+f", "o")
            dialog = screens.wait_dialog(s, "the open dialog")
            screens.settle(s, 0.5)
            s.key("ctrl+a")
            s.type(folder)
            s.key("Return")
            screens.settle(s, 1.0)
            picture = s.shot("open-dialog-columns", dialog)
            counts = {}
            for shape in words(picture, (0, 0, picture.width, picture.height)):
                if len(shape) >= 12:
                    counts[shape] = counts.get(shape, 0) + 1
            repeated = sorted((n for n in counts.values() if n > 1), reverse=True)
            # フォルダー three times (a name, two types); "2.0 KB" twice (a name, a size); the
            # folder icon twice. Qt's English gives only "Folder" and the icon twice.
            self.assertGreaterEqual(repeated[:1], [3], f"no text read three times: {repeated}")
            self.assertGreaterEqual(len(repeated), 3, f"the size column does not read 2.0 KB: {repeated}")

            s.key("Escape")
            s.wait_gone("the open dialog to close by Esc", dialog, 30)
            self.assertTrue(s.program_running(), "the program ended after the open dialog")


if __name__ == "__main__":
    main()
