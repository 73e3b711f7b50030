#!/usr/bin/python3
"""Texts a user reads, on a machine without a Japanese locale (LANG=C): ファイル > 名前を付けて保存
shows a folder's contents with Japanese columns. The folder holds a folder named フォルダー, a folder named
"2.0 KB" and a layout of 2048 bytes: in Japanese, the type column writes フォルダー as the first
folder's name is written, and the size column writes the layout's size as the second folder's name
is written ("Folder" and "2.00 KiB" would be Qt's English). The dialog closes by Esc and the
program lives on. A door picked in the door palette is described in the status line by its own
hand only, a desk with its sizes said once; a door selected in the plan is named in the words it
was described by when picked."""

import os
import shutil

import screens
import usersession
from usersession import UserCase, UserFailure, main, wait_until

# Dark shapes closer than this along a line of text belong to one word.
WORD_GAP = 5
# Two words read alike when their shapes differ in at most this share of their pixels (the
# smoothing of the glyphs' edges may differ a little from place to place).
ALIKE = 0.05
# A word of the list's text: at least this wide and at most this high in pixels (icons are higher).
TEXT_WIDTH, TEXT_HEIGHT = 10, 12
# A layer tab's label, from two pixels above the tab's colour: width and height in pixels.
TAB_LABEL = (50, 18)
# A palette title under its picture: half its width and the height of its three lines in pixels.
TITLE_HALF_WIDTH, TITLE_HEIGHT = 32, 48
# A whole word of the status line is at least this wide in pixels.
WORD_WIDTH = 20
# The status line's first pane at the main window's foot, in pixels.
STATUS_WIDTH, STATUS_HEIGHT = 1100, 22


def words(picture, box):
    """The words of the box: dark shapes joined along their line, each as a set of pixels from its
    top left corner."""
    dark = set()
    for row, data in picture.rows(box):
        dark.update((box[0] + i // 3, row) for i in range(0, len(data), 3) if max(data[i:i + 3]) < 128)
    pieces = []
    while dark:
        stack, piece = [dark.pop()], set()
        while stack:
            x, y = stack.pop()
            piece.add((x, y))
            for near in ((x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                if near in dark:
                    dark.remove(near)
                    stack.append(near)
        pieces.append(piece)
    groups = []  # [left, top, right, bottom, pixels]
    for piece in sorted(pieces, key=lambda p: min(x for x, _ in p)):
        left, right = min(x for x, _ in piece), max(x for x, _ in piece)
        top, bottom = min(y for _, y in piece), max(y for _, y in piece)
        for g in groups:
            overlap = min(bottom, g[3]) - max(top, g[1]) + 1
            if 0 <= left - g[2] <= WORD_GAP and overlap >= min(bottom - top + 1, g[3] - g[1] + 1) // 2:
                g[0], g[1], g[2], g[3] = min(g[0], left), min(g[1], top), max(g[2], right), max(g[3], bottom)
                g[4] |= piece
                break
        else:
            groups.append([left, top, right, bottom, set(piece)])
    return [frozenset((x - g[0], y - g[1]) for x, y in g[4]) for g in groups]


def alike(a, b):
    return len(a ^ b) <= ALIKE * len(a | b)


def leading(a, b):
    """Whether word a reads as the beginning of the wider word b ("W1200" of "W1200×H700")."""
    width = 1 + max(x for x, _ in a)
    return width < 1 + max(x for x, _ in b) and alike(a, frozenset((x, y) for x, y in b if x < width))


def repeats(shapes):
    """The words that read alike elsewhere, with how often: (count, width), most often first."""
    kinds = []  # [shape, count]
    for shape in shapes:
        for kind in kinds:
            if alike(kind[0], shape):
                kind[1] += 1
                break
        else:
            kinds.append([shape, 1])
    return sorted(((count, 1 + max(x for x, _ in shape)) for shape, count in kinds if count > 1), reverse=True)


def status_words(session, main_window, name, width=STATUS_WIDTH):
    """The words of the status line's first pane (of as much of the line as the width takes)."""
    picture = session.shot(name)
    status = (main_window.x, main_window.y + main_window.height - STATUS_HEIGHT, width, STATUS_HEIGHT)
    return [w for w in words(picture, status)
            if 1 + max(x for x, _ in w) >= TEXT_WIDTH and 1 + max(y for _, y in w) <= TEXT_HEIGHT]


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

            screens.menu(s, main_window, "alt+f", "a")
            dialog = screens.wait_dialog(s, "the save dialog")
            screens.settle(s, 0.5)
            s.key("ctrl+a")
            s.type(folder)
            s.key("Return")
            # An empty name field shows no completion list over the files.
            s.key("ctrl+a")
            s.key("BackSpace")
            screens.settle(s, 1.0)
            picture = s.shot("save-dialog-columns", dialog)
            # The file list fills the dialog's upper part; the name field lies below.
            shapes = [w for w in words(picture, (0, 0, picture.width, picture.height * 3 // 5))
                      if 1 + max(x for x, _ in w) >= TEXT_WIDTH and 1 + max(y for _, y in w) <= TEXT_HEIGHT]
            repeated = repeats(shapes)
            # フォルダー three times (a name, two types) and "KB" twice (in a name, in a size). Qt's
            # English would give "Folder" twice and "2.00 KiB" once.
            self.assertTrue(repeated and repeated[0][0] >= 3, f"no word read three times: {repeated}")
            self.assertGreaterEqual(len(repeated), 2, f"the size column does not read 2.0 KB: {repeated}")

            s.key("Escape")
            s.wait_gone("the save dialog to close by Esc", dialog, 30)
            self.assertTrue(s.program_running(), "the program ended after the save dialog")

    def test_a_picked_door_names_only_its_own_hand(self):
        """The status line of the shipped single door, picked in the door palette, names the left
        hand it places: 片開き戸 once, not both hands' names and numbers."""
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_FITTINGS)
            screens.choose_folders(s, main_window, screens.SINGLE_DOOR, screens.DOOR_FOLDERS)
            _, cells = screens.wait_thumbnails(s, main_window, screens.DOOR_GRID, "single-door-palette")
            s.focus(main_window)
            s.click(cells[0].centre())
            screens.settle(s, 1.0)
            shapes = status_words(s, main_window, "door-picked")
            self.assertGreaterEqual(len(shapes), 4, "the status line does not describe the door")
            self.assertEqual(repeats(shapes), [], "a word of the door's description is repeated")
            s.key("Escape")
            self.assertTrue(s.program_running(), "the program ended after the door was picked")

    def test_a_picked_desk_says_its_sizes_once(self):
        """The status line of a shipped desk picked in the parts palette: its name, number, price,
        W…×H… and its Spec field (仕様), where no size is said again ("W1200×H700 W1200")."""
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            cells = screens.desk_thumbnails(s, main_window)
            s.focus(main_window)
            s.click(cells[0].centre())
            screens.settle(s, 1.0)
            shapes = status_words(s, main_window, "desk-picked")
            self.assertGreaterEqual(len(shapes), 5, "the status line does not describe the desk")
            self.assertEqual(repeats(shapes), [], "a word of the desk's description is repeated")
            again = [i for i, a in enumerate(shapes) for b in shapes if a is not b and leading(a, b)]
            self.assertEqual(again, [], "a word of the desk's description begins another")
            s.key("Escape")
            self.assertTrue(s.program_running(), "the program ended after the desk was picked")

    def test_a_door_selected_in_the_plan_is_named_as_when_picked(self):
        """A door placed from the door palette and then clicked in the plan: the status line names
        it in the words it was described by when picked in the palette."""
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            shot = s.shot("plan")
            wall = screens.wall_across(shot, screens.room_of(shot, main_window), "top")
            screens.choose_layer(s, main_window, screens.LAYER_FITTINGS)
            screens.choose_folders(s, main_window, screens.SINGLE_DOOR, screens.DOOR_FOLDERS)
            _, cells = screens.wait_thumbnails(s, main_window, screens.DOOR_GRID, "single-door-palette")
            s.focus(main_window)
            s.click(cells[0].centre())
            picked = wait_until("the status line to describe the picked door",
                                lambda: (lambda w: w if len(w) >= 4 else None)(
                                    status_words(s, main_window, "door-picked")), 20)
            s.click(wall)
            s.click((wall[0] + 20, wall[1] + 60))
            s.key("Escape")
            screens.settle(s, 1.0)
            s.click(wall)
            # The selection's name stands in the second pane, at the line's right: the picked door's
            # words follow one another there, each as wide. The smoothing of the glyphs' edges
            # differs with where a pane puts its text, so shapes are not compared, and the strokes
            # of a kana that fall apart into narrow pieces are left out.
            widths = lambda shapes: [w for w in (1 + max(x for x, _ in word) for word in shapes) if w >= WORD_WIDTH]
            wanted = widths(picked)
            def named():
                seen = widths(status_words(s, main_window, "door-selected", main_window.width))
                return any(all(abs(a - b) <= 1 for a, b in zip(wanted, seen[i:i + len(wanted)]))
                           for i in range(len(seen) - len(wanted) + 1))
            try:
                wait_until("the status line to name the selected door", named, 20)
            except UserFailure:
                self.fail(f"the selected door's status line does not read as its description ({wanted} wide)")
            self.assertTrue(s.program_running(), "the program ended after the door was selected")

    def test_a_desks_title_in_the_parts_palette_keeps_its_size_on_one_line(self):
        """The shipped desks' titles (平机 W1000×D700 and its like) in the parts palette: two lines
        under each picture, the name and the size, never a size broken over two lines."""
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            cells = screens.desk_thumbnails(s, main_window)
            screens.settle(s)
            picture = s.shot("desk-titles")
            lines = {}
            for i, cell in enumerate(cells):
                # The title stands centred under the picture, clear of the neighbouring titles.
                centre = cell.x + cell.width // 2
                box = (centre - TITLE_HALF_WIDTH, cell.y + cell.height + 1, 2 * TITLE_HALF_WIDTH, TITLE_HEIGHT)
                inked = [any(max(row[j:j + 3]) < 128 for j in range(0, len(row), 3)) for _, row in picture.rows(box)]
                lines[i] = len(screens._runs(inked, gap=1))
            self.assertTrue(cells, "the desk folder shows no parts")
            self.assertEqual([n for n in lines.values() if n != 2], [],
                             f"lines of text under the desks' pictures: {lines}")

    def test_the_layer_tabs_read_alike_with_and_without_a_layout_on_the_command_line(self):
        """The layer tabs' labels, the floor layer's tab chosen, drawn pixel for pixel alike whether
        the program started through the start menu's wizard or with a layout on its command line."""
        labels = []
        for how in ("wizard", "command line"):
            with self.session() as s:
                if how == "wizard":
                    main_window = screens.start_to_plan(s)
                else:
                    os.makedirs(os.path.join(s.profile, "home"), exist_ok=True)
                    layout = os.path.join(s.profile, "home", "sample.q3d")
                    shutil.copyfile(os.path.join(os.path.dirname(usersession.PROGRAM), "data", "sample",
                                                 "サンプル.q3d"), layout)
                    s.start_program(layout)
                    main_window = screens.wait_main(s)
                    screens.settle(s)
                    screens.choose_layer(s, main_window, screens.LAYER_FLOOR)
                screens.settle(s)
                picture = s.shot(f"tabs-{how.replace(' ', '-')}")
                tabs = screens.layer_tabs(picture, main_window)
                self.assertGreaterEqual(len(tabs), 8, f"the layer tabs are not seen after the {how} start")
                # Each tab's label: the band from just above the tab's colour down through its text.
                labels.append([[row for _, row in picture.rows((t.x, t.y - 2, TAB_LABEL[0], TAB_LABEL[1]))]
                               for t in tabs])
        differing = [i for i, (a, b) in enumerate(zip(*labels)) if a != b]
        self.assertEqual(differing, [], "these layer tabs' labels are drawn otherwise after a start with a layout")


if __name__ == "__main__":
    main()
