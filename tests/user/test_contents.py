#!/usr/bin/python3
"""Storage contents as a user handles them: a part placed and given a management ID in its property
sheet, a contents file read from the File menu with its result dialog, a keyword searched in the
contents search dialog marking the part on the plan (a search that finds nothing takes the mark
away again), and the contents written back out to a CSV file. A new layout's part takes contents at
once, in the shipped fields. An export into a missing folder says why it cannot be made."""

import csv
import os

import screens
from usersession import UserCase, main, wait_until

MANAGEMENT_ID = "D-001"
# The colour of the mark a contents search puts on the parts it finds.
MARK = (201, 154, 98)


# The row editor's template is 255 x 172 dialog units; its list stands at (7, 7), 241 x 136, and the
# first field's value cell begins 100 pixels in, its row under the list's heading.
ROW_EDITOR_SIZE, ROW_EDITOR_LIST = (255, 172), (7, 7, 241, 136)
FIRST_VALUE = (140, 24)
# The storage contents dialog's template is 325 x 160 dialog units; 追加 stands at (7, 139), 50 x 14.
CONTENTS_SIZE, CONTENTS_ADD = (325, 160), (7, 139, 50, 14)


def place_part_in_the_room(s, main_window):
    """The first part the parts palette shows (whatever its folder) placed in the room's middle:
    where it stands and the box around it."""
    room = screens.room_of(s.shot("plan"), main_window)
    screens.choose_layer(s, main_window, screens.LAYER_PARTS)
    screens.choose_single_parts(s, main_window)
    at = (room[0] + room[2] // 2, room[1] + room[3] // 2)
    part = screens.around(at, 150)
    _, cells = screens.wait_thumbnails(s, main_window, screens.PARTS_GRID, "parts")
    s.click(cells[0].centre())
    s.move((at[0] - 40, at[1] - 40))
    s.move(at)
    before = s.shot("part-following")
    s.click(at)
    s.key("Escape")
    s.move((main_window.x + main_window.width - 5, main_window.y + main_window.height // 2))
    screens.wait_placed(s, before, part, "part")
    return at, part


def export_contents_to(s, main_window, target):
    """ファイル > 収納内容ファイルに出力する with the path typed into its file dialog."""
    s.focus(main_window)
    screens.menu(s, main_window, "alt+f", "e")
    screens.type_into_file_dialog(s, "the export file dialog", target)


def export_contents(s, main_window, name):
    """ファイル > 収納内容ファイルに出力する into the home folder: the file's rows."""
    target = os.path.join(s.profile, "home", name)
    export_contents_to(s, main_window, target)
    wait_until(f"the exported file {target}", lambda: os.path.exists(target) and os.path.getsize(target) > 0, 30)
    with open(target, newline="", encoding="cp932") as f:
        return list(csv.reader(f))


class Contents(UserCase):
    def test_a_new_layouts_part_takes_contents_at_once(self):
        """収納内容 (Alt+P) on a part of a new layout, no contents file read: 追加 opens the row
        editor with the shipped fields, and the row typed there is the part's."""
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            at, _ = place_part_in_the_room(s, main_window)
            s.click(at)
            screens.settle(s, 0.5)
            s.key("alt+p")
            contents = s.wait_window("the storage contents dialog", lambda w: w.name.startswith("収納内容 -"), 30)
            screens.settle(s, 0.5)
            s.shot("contents", contents)
            x, y, w, h = screens.template_box(contents, CONTENTS_SIZE, CONTENTS_ADD)
            s.click((x + w // 2, y + h // 2))
            editor = s.wait_window("the row editor (not a word that no field is defined)",
                                   lambda w: w.name == "収納物のプロパティ", 20)
            screens.settle(s, 0.5)
            x, y, _, _ = screens.template_box(editor, ROW_EDITOR_SIZE, ROW_EDITOR_LIST)
            s.click((x + FIRST_VALUE[0], y + FIRST_VALUE[1]))
            screens.settle(s, 0.5)
            s.type("青いファイル")
            s.key("Return")
            s.shot("row-typed", editor)
            s.key("Return")
            s.wait_gone("the row editor to close on OK", editor, 20)
            s.focus(contents)
            s.key("alt+c")
            s.wait_gone("the storage contents dialog to close", contents, 20)
            self.assertTrue(s.program_running(), "the program ended with the contents dialog")
            rows = export_contents(s, main_window, "entered.csv")
            self.assertEqual(rows[0], ["管理ID", "品名", "数量", "資料"])
            self.assertEqual([row[1:] for row in rows[1:]], [["青いファイル", "", ""]], f"the rows written: {rows}")

    def test_contents_imported_searched_and_exported(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            at, part = place_part_in_the_room(s, main_window)

            # The part picked and its management ID typed on the sheet's first page.
            s.click(at)
            screens.settle(s, 0.5)
            s.key("alt+Return")
            # By its title: the part property window, which the thumbnail's pick brought up, may
            # still show a moment.
            sheet = s.wait_window("the part's property sheet", lambda w: w.name == "パーツのプロパティ", 30)
            screens.settle(s, 0.5)
            s.shot("sheet", sheet)
            s.key("alt+i", "ctrl+a")
            s.type(MANAGEMENT_ID)
            screens.settle(s, 0.5)
            s.shot("sheet-typed")
            s.click((sheet.x + sheet.width - 137, sheet.y + sheet.height - 22))  # OK
            s.wait_gone("the property sheet to close", sheet, 30)
            screens.settle(s, 0.5)

            # ファイル > 収納内容ファイルを読み込む: the part's row is taken, the unknown ID refused.
            source = os.path.join(s.profile, "home", "contents.csv")
            with open(source, "w", encoding="cp932", newline="") as f:
                f.write(f"管理ID,品名,数量:N\r\n{MANAGEMENT_ID},青いファイル,3\r\nX-9,箱,1\r\n")
            screens.menu(s, main_window, "alt+f", "k")
            screens.type_into_file_dialog(s, "the contents file dialog", source)
            result = s.wait_window("the import result dialog", lambda w: w.name == "読み込み結果", 30)
            screens.settle(s, 0.5)
            s.shot("import-result", result)
            s.key("Return")
            s.wait_gone("the import result dialog to close", result, 20)

            def search(keyword, name, what, marked):
                """Searches for the keyword and waits for the part to show the search mark or not."""
                s.focus(main_window)
                s.key("ctrl+shift+f")
                dialog = s.wait_window("the contents search dialog", lambda w: w.name == "収納内容の検索", 20)
                screens.settle(s, 0.5)
                s.key("alt+k")
                s.type(keyword)
                s.key("Return")
                s.wait_gone("the contents search dialog to close", dialog, 20)
                s.wait_picture(what, name, lambda p: (p.share_unlike(MARK, part) < 1.0) == marked, 20)

            search("ファイル", "found", "the plan to mark the part the search found", True)
            search("本棚", "missed", "the part's search mark to go when a search finds nothing", False)

            self.assertEqual(export_contents(s, main_window, "exported.csv"),
                             [["管理ID", "品名", "数量"], [MANAGEMENT_ID, "青いファイル", "3"]])

    def test_contents_written_into_a_missing_folder_say_why(self):
        """収納内容ファイルに出力する into a folder that does not exist: the message names the file and
        says why on the line below; Return closes it, the program goes on and makes no folder."""
        with self.session() as s:
            # The daily log writes down every message box the program shows.
            screens.write_settings(s, "Environment", {"Logging": "dword:00000001"})
            main_window = screens.start_to_plan(s)
            missing = os.path.join(s.profile, "home", "なし", "contents.csv")
            export_contents_to(s, main_window, missing)
            message = s.wait_window("the message that the file cannot be made",
                                    lambda w: w.width < 900 and w.height < 400 and not screens.is_main(w)
                                    and not screens.passing(w), 30)
            s.shot("missing-folder-message", message)
            texts = wait_until("the message written down in the daily log",
                               lambda: [t for t in screens.logged_messages(s) if "contents.csv" in t], 20)
            # The log writes the message's lines on one, with a space between.
            self.assertTrue(any(t.endswith(f"ファイル '{missing}' を作成することができません。 "
                                           "フォルダまたはファイルが見つかりません") for t in texts), texts)
            s.key("Return")
            s.wait_gone("the message to close", message, 20)
            self.assertTrue(s.program_running(), "the program ended after the message")
            self.assertFalse(os.path.exists(os.path.dirname(missing)), "the export made the missing folder")


if __name__ == "__main__":
    main()
