#!/usr/bin/python3
"""Storage contents as a user handles them: a part placed and given a management ID in its property
sheet, a contents file read from the File menu with its result dialog, a keyword searched in the
contents search dialog marking the part on the plan (a search that finds nothing takes the mark
away again), and the contents written back out to a CSV file."""

import csv
import os

import screens
from usersession import UserCase, main, wait_until

MANAGEMENT_ID = "D-001"
# The colour of the mark a contents search puts on the parts it finds.
MARK = (201, 154, 98)


class Contents(UserCase):
    def test_contents_imported_searched_and_exported(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            room = screens.room_of(s.shot("plan"), main_window)
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            screens.choose_single_parts(s, main_window)
            at = (room[0] + room[2] // 2, room[1] + room[3] // 2)
            part = screens.around(at, 150)
            # The first part the palette shows (whatever its folder) brought to the room's middle.
            _, cells = screens.wait_thumbnails(s, main_window, screens.PARTS_GRID, "parts")
            s.click(cells[0].centre())
            s.move((at[0] - 40, at[1] - 40))
            s.move(at)
            before = s.shot("part-following")
            s.click(at)
            s.key("Escape")
            s.move((main_window.x + main_window.width - 5, main_window.y + main_window.height // 2))
            screens.wait_placed(s, before, part, "part")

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

            # ファイル > 収納内容ファイルに出力する
            target = os.path.join(s.profile, "home", "exported.csv")
            screens.menu(s, main_window, "alt+f", "e")
            screens.type_into_file_dialog(s, "the export file dialog", target)
            wait_until(f"the exported file {target}", lambda: os.path.exists(target) and os.path.getsize(target) > 0, 30)
            with open(target, newline="", encoding="cp932") as f:
                rows = list(csv.reader(f))
            self.assertEqual(rows, [["管理ID", "品名", "数量"], [MANAGEMENT_ID, "青いファイル", "3"]])


if __name__ == "__main__":
    main()
