#!/usr/bin/python3
"""A desk placed, the parts tally opened from the tools menu and saved as CSV from its own menu."""

import csv
import os

import screens
from usersession import UserCase, main, wait_until


class Tables(UserCase):
    def test_parts_tally_saved_as_csv(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            room = screens.room_of(s.shot("plan"), main_window)
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            screens.choose_single_parts(s, main_window)
            spot = (room[0] + room[2] // 3, room[1] + room[3] // 3)
            screens.place_part(s, main_window, screens.FOLDER_DESK, spot, False, "desk")
            screens.settle(s)

            # ツール > その他の表 > パーツ集計表
            s.focus(main_window)
            s.key("alt+t")
            screens.settle(s, 0.5)
            s.key("q")
            screens.settle(s, 0.5)
            s.key("p")
            table = s.wait_window("the parts tally window", lambda w: w.name == "パーツ集計表", 30)
            screens.settle(s)
            s.shot("tally", table)

            # ファイル > 表をCSV形式で保存, the path typed into the file dialog's name field.
            path = os.path.join(s.profile, "home", "tally.csv")
            s.focus(table)
            s.key("alt+f")
            screens.settle(s, 0.5)
            s.key("a")
            dialog = s.wait_window("the CSV save dialog", lambda w: w.id != table.id and not screens.is_main(w)
                                   and w.width > 300 and w.name != "パーツ集計表", 30)
            screens.settle(s, 0.5)
            s.key("ctrl+a")
            s.type(path)
            s.key("Return")
            s.wait_gone("the CSV save dialog to close", dialog, 30)
            wait_until(f"the CSV file {path}", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30)

            with open(path, newline="", encoding="cp932") as f:
                rows = list(csv.reader(f))
            self.assertGreaterEqual(len(rows), 3, f"the tally holds no line: {rows}")
            heading = rows[0]
            self.assertEqual(heading[-3:], ["単価", "数量", "金額"], f"unexpected headings {heading}")
            self.assertEqual(rows[1][-2], "1", f"the desk is not counted once: {rows}")
            self.assertIn("合計", rows[-1], f"no total row: {rows}")


if __name__ == "__main__":
    main()
