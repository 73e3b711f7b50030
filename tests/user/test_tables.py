#!/usr/bin/python3
"""The wizard's room listed in the floor list from the tools menu, saved as CSV from the table's own menu."""

import csv
import os

import screens
from usersession import UserCase, main, wait_until


class Tables(UserCase):
    def test_floor_list_saved_as_csv(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)

            # ツール > その他の表 > フロア一覧表
            s.focus(main_window)
            s.key("alt+t")
            screens.settle(s, 0.5)
            s.key("q")
            screens.settle(s, 0.5)
            s.key("f")
            table = s.wait_window("the floor list window", lambda w: w.name == "フロア一覧表", 30)
            screens.settle(s)
            s.shot("floor-list", table)

            # ファイル > 表をCSV形式で保存, the path typed into the file dialog's name field.
            path = os.path.join(s.profile, "home", "floors.csv")
            s.focus(table)
            s.key("alt+f")
            screens.settle(s, 0.5)
            s.key("a")
            dialog = s.wait_window("the CSV save dialog", lambda w: w.id != table.id and not screens.is_main(w)
                                   and w.width > 300, 30)
            screens.settle(s, 0.5)
            s.key("ctrl+a")
            s.type(path)
            s.key("Return")
            s.wait_gone("the CSV save dialog to close", dialog, 30)
            wait_until(f"the CSV file {path}", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30)

            with open(path, newline="", encoding="cp932") as f:
                rows = list(csv.reader(f))
            self.assertGreaterEqual(len(rows), 2, f"the floor list holds no floor: {rows}")
            self.assertEqual(rows[0][:3], ["床名称１", "床名称２", "床面積"], f"unexpected headings {rows[0]}")
            area = rows[1][2]
            self.assertTrue(area.endswith("㎡") and float(area[:-1]) > 0, f"the room's floor has no area: {rows}")


if __name__ == "__main__":
    main()
