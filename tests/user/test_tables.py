#!/usr/bin/python3
"""The wizard's room listed in the floor list from the tools menu, saved as CSV from the table's own menu,
with the standard header, with none and with a header file chosen in the save dialog's 詳細設定.
A desk given a price and straight-line depreciation on its property sheet's 償却/リース page shows its
book value in the parts attribute table (ツール > パーツ属性一覧表), saved as CSV. The shipped sample's
備品集計表, フロア一覧表 and 面積・コスト一覧表 count the desks its plan shows and agree."""

import csv
import os
import shutil

import screens
import usersession
from usersession import UserCase, main, wait_until


KEY = "Software\\Korvath\\Tessaro"
PRICE = 500000


def save_table_as_csv(s, table, path, details=None):
    """ファイル > 表をCSV形式で保存, the path typed into the file dialog's name field; the rows read back.
    With details, 詳細設定 is opened first and details(dialog) works it."""
    s.focus(table)
    s.key("alt+f")
    screens.settle(s, 0.5)
    s.key("a")
    dialog = screens.wait_dialog(s, "the CSV save dialog", [table])
    screens.settle(s, 0.5)
    if details:
        s.key("alt+d")  # 詳細設定
        detail = s.wait_window("the CSV details", lambda w: w.name == "CSV形式保存の詳細設定", 20)
        screens.settle(s, 0.5)
        details(detail)
        s.wait_gone("the CSV details to close", detail, 20)
        s.focus(dialog)
    s.key("ctrl+a")
    s.type(path)
    s.key("Return")
    s.wait_gone("the CSV save dialog to close", dialog, 30)
    wait_until(f"the CSV file {path}", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30)
    with open(path, newline="", encoding="cp932") as f:
        return list(csv.reader(f))


def open_table(s, main_window, keys, title, name):
    """Opens a table from the menu bar, its settings dialog answered with OK: the table's window."""
    screens.menu(s, main_window, *keys)
    dialog = s.wait_window(f"the {title} dialog", lambda w: w.name == title, 20)
    screens.settle(s, 0.5)
    s.shot(name + "-dialog", dialog)
    s.key("Return")
    table = s.wait_window(f"the {title} window", lambda w: w.name == title and w.id != dialog.id, 30)
    screens.settle(s)
    s.shot(name, table)
    return table


def show_depreciation_page(s, sheet):
    """Clicks the third of the sheet's four tabs, 償却/リース, and sees the page below change."""
    page = (10, 50, sheet.width - 20, sheet.height // 2)
    before = s.shot("sheet-page", sheet)
    s.click((sheet.x + sheet.width * 61 // 100, sheet.y + 22))
    s.wait_picture("the click on the 償却/リース tab left the page as it was", "depreciation-tab",
                   lambda p: p.changed(before, page)[0] >= 0.02, 20, sheet)



def open_floor_list(s, main_window):
    """ツール > その他の表 > フロア一覧表: its window."""
    s.focus(main_window)
    s.key("alt+t")
    screens.settle(s, 0.5)
    s.key("q")
    screens.settle(s, 0.5)
    s.key("f")
    table = s.wait_window("the floor list window", lambda w: w.name == "フロア一覧表", 30)
    screens.settle(s)
    return table

class Tables(UserCase):
    def test_a_desks_book_value_in_the_attribute_table(self):
        with self.session() as s:
            registry = os.path.join(s.profile, "config", "tessaro", "registry.ini")
            os.makedirs(os.path.dirname(registry), exist_ok=True)
            # The attribute table's columns: acquisition price and book value.
            with open(registry, "w", encoding="utf-8") as f:
                f.write(f'[{KEY}\\AttrTable]\n"OriginalCost"=dword:00000001\n"BookValue"=dword:00000001\n'
                        '"Output"=dword:00000000\n')
            main_window = screens.start_to_plan(s)
            at = screens.place_desk_in_room(s, main_window)
            s.click(at)
            screens.settle(s)
            screens.menu(s, main_window, "alt+e", "o")
            sheet = s.wait_window("the part's property sheet", lambda w: w.name == "パーツのプロパティ", 20)
            screens.settle(s, 0.5)
            show_depreciation_page(s, sheet)
            s.key("alt+o", "ctrl+a")  # 取得価額
            s.type(str(PRICE))
            s.key("alt+m", "Down")  # 減価償却: 定額法
            s.key("alt+u", "ctrl+a")  # 耐用年数
            s.type("5")
            s.shot("depreciation-page", sheet)
            s.key("Return")
            s.wait_gone("the part's property sheet to close", sheet, 20)
            screens.settle(s)

            screens.menu(s, main_window, "alt+t", "n")  # ツール > パーツ属性一覧表
            dialog = s.wait_window("the attribute table dialog", lambda w: w.name == "パーツ属性一覧表", 20)
            screens.settle(s, 0.5)
            s.key("Return")
            table = s.wait_window("the attribute table window", lambda w: w.name == "パーツ属性一覧表"
                                  and w.id != dialog.id, 30)
            screens.settle(s)
            s.shot("attribute-table", table)
            rows = save_table_as_csv(s, table, os.path.join(s.profile, "home", "attributes.csv"))
            # Bought today: no closing has passed, the book value is the whole price.
            self.assertIn(["500,000円", "500,000円"], [row[-2:] for row in rows[1:]],
                          f"no row shows the desk's price and book value: {rows}")

    def test_the_samples_tables_agree_with_its_plan(self):
        """The shipped sample: 備品集計表 with 合計金額 counts the six desks the plan shows and puts the
        total under 金額; 面積・コスト一覧表 by floor shows the floor list's area and the share its
        parts take of it."""
        with self.session() as s:
            registry = os.path.join(s.profile, "config", "tessaro", "registry.ini")
            os.makedirs(os.path.dirname(registry), exist_ok=True)
            with open(registry, "w", encoding="utf-8") as f:
                f.write(f'[{KEY}\\PartCountTable]\n"Price"=dword:00000001\n"Sum"=dword:00000001\n'
                        '"Total"=dword:00000001\n'
                        f'[{KEY}\\AreaCostTable]\n"FloorSum"=dword:00000001\n"ZoneSum0"=dword:00000000\n'
                        '"Area"=dword:00000001\n"FurnitureOccupied"=dword:00000001\n')
            sample = os.path.join(s.profile, "home", "sample.q3d")
            os.makedirs(os.path.dirname(sample), exist_ok=True)
            shutil.copyfile(os.path.join(os.path.dirname(usersession.PROGRAM), "data", "sample", "サンプル.q3d"), sample)
            s.start_program(sample)
            main_window = screens.wait_main(s)
            screens.settle(s)
            s.focus(main_window)

            table = open_table(s, main_window, ("alt+t", "p"), "備品集計表", "fixtures")
            rows = save_table_as_csv(s, table, os.path.join(s.profile, "home", "fixtures.csv"))
            heading = rows[0]
            self.assertNotIn("", heading, f"a column without a heading: {heading}")
            amount = heading.index("金額")
            desks = [row for row in rows[1:-1] if row[heading.index("品名")].startswith("平机")]
            self.assertEqual([row[heading.index("数量")] for row in desks], ["6"], f"the desks counted: {rows}")
            total = rows[-1]
            self.assertEqual(total[amount - 2], "合計", f"the total row: {total}")
            amounts = sum(int(row[amount].replace(",", "")) for row in rows[1:-1])
            self.assertEqual(total[amount], f"{amounts:,}", f"the total under 金額: {rows}")

            floors = open_floor_list(s, main_window)
            floor_rows = save_table_as_csv(s, floors, os.path.join(s.profile, "home", "floors.csv"))

            s.focus(main_window)
            table = open_table(s, main_window, ("alt+t", "f"), "面積・コスト一覧表", "area-cost")
            cost_rows = save_table_as_csv(s, table, os.path.join(s.profile, "home", "areacost.csv"))
            figure = lambda text: float(text.rstrip("㎡％"))
            floor_area, solid = figure(floor_rows[1][2]), figure(floor_rows[1][3])
            self.assertGreater(solid, 0, f"the floor list counts no parts: {floor_rows}")
            cost = dict(zip(cost_rows[0], cost_rows[1]))
            self.assertEqual(cost["床面積"], floor_rows[1][2], f"{cost_rows} against {floor_rows}")
            self.assertAlmostEqual(figure(cost["家具占有率"]), round(solid * 100 / floor_area, 1), delta=0.051,
                                   msg=f"{cost_rows} against {floor_rows}")

    def test_floor_list_saved_as_csv(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)

            table = open_floor_list(s, main_window)
            s.shot("floor-list", table)

            rows = save_table_as_csv(s, table, os.path.join(s.profile, "home", "floors.csv"))
            self.assertGreaterEqual(len(rows), 2, f"the floor list holds no floor: {rows}")
            self.assertEqual(rows[0][:3], ["床名称１", "床名称２", "床面積"], f"unexpected headings {rows[0]}")
            area = rows[1][2]
            self.assertTrue(area.endswith("㎡") and float(area[:-1]) > 0, f"the room's floor has no area: {rows}")

            # 詳細設定: no header, then a header file of the user's.
            def no_header(detail):
                s.key("alt+n", "Return")

            rows_alone = save_table_as_csv(s, table, os.path.join(s.profile, "home", "bare.csv"), no_header)
            self.assertEqual(rows_alone, rows[1:], "without a header the file should hold the rows alone")
            header = os.path.join(s.profile, "home", "head.csv")
            with open(header, "w", encoding="cp932", newline="") as f:
                f.write("フロア,面積\r\n")

            def header_file(detail):
                s.key("alt+f")  # ヘッダファイルを使う: the path field takes the keys
                s.type(header)
                s.key("Return")

            headed = save_table_as_csv(s, table, os.path.join(s.profile, "home", "headed.csv"), header_file)
            self.assertEqual(headed, [["フロア", "面積"]] + rows[1:], "the header file's text should begin the file")


if __name__ == "__main__":
    main()
