#!/usr/bin/python3
"""The part attribute CSV through the running program: the catalogue's attributes exported from the
Tools menu, one desk's name edited in the file, the file imported, and the part file changed in that
value alone (read back by a second export)."""

import csv
import hashlib
import io
import os

import screens
from usersession import UserCase, main, wait_until

EDITED_FILE = "Desk1200x700.m3d"
NEW_NAME = "窓際の平机"


def answer_completion(session, main_window, what):
    box = session.wait_window(what, lambda w: w.name == "完了", 60)
    session.shot(what.replace(" ", "-"), box)
    session.focus(box)
    session.key("Return")
    session.wait_gone(f"{what} to close", box)


def part_files(root):
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if name.lower().endswith(".m3d"):
                with open(os.path.join(folder, name), "rb") as f:
                    found[os.path.relpath(os.path.join(folder, name), root)] = hashlib.sha256(f.read()).hexdigest()
    return found


def read_rows(path):
    with open(path, "rb") as f:
        return list(csv.reader(io.StringIO(f.read().decode("cp932"), newline="")))


class PartAttributes(UserCase):
    def export(self, s, main_window, path):
        # ツール > パレットパーツ編集 > パーツ属性一括CSV出力
        screens.menu(s, main_window, "alt+t", "m", "o")
        screens.type_into_file_dialog(s, "the CSV export dialog", path)
        answer_completion(s, main_window, "the export's completion message")
        wait_until(f"the CSV file {path}", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 10)

    def test_an_edited_name_goes_back_into_its_part_file(self):
        with self.session() as s:
            # The catalogue is a copy of the program's own, named as the user's common data folder.
            data = screens.own_catalogue(s)
            main_window = screens.start_to_plan(s)
            home = os.path.join(s.profile, "home")
            exported = os.path.join(home, "attributes.csv")
            self.export(s, main_window, exported)
            rows = read_rows(exported)
            header = rows[0]
            self.assertEqual(header[:5], ["LAYER", "CLASS1", "CLASS2", "CLASS3", "FILENAME"])
            # The doors and windows and the cabinet wizard's pieces are no parts of the palettes.
            catalogue = [name for name in part_files(data)
                         if not name.startswith(("fit" + os.sep, "Wizard" + os.sep))]
            self.assertEqual(len(rows) - 1, len(catalogue), "not one row per part file but the doors and windows'")
            edited = [i for i, row in enumerate(rows) if len(row) > 4 and row[4] == EDITED_FILE]
            self.assertEqual(len(edited), 1, f"no single row for {EDITED_FILE}")
            rows[edited[0]][6] = NEW_NAME
            with open(exported, "w", encoding="cp932", newline="") as f:
                csv.writer(f, lineterminator="\r\n", quoting=csv.QUOTE_MINIMAL).writerows(rows)
            before = part_files(data)

            # ツール > パレットパーツ編集 > パーツ属性一括CSV入力
            screens.menu(s, main_window, "alt+t", "m", "i")
            screens.type_into_file_dialog(s, "the CSV import dialog", exported)
            answer_completion(s, main_window, "the import's completion message")
            after = part_files(data)
            changed = [name for name in after if after[name] != before[name]]
            self.assertEqual([os.path.basename(name) for name in changed], [EDITED_FILE],
                             "the import changed other part files than the edited one")

            again = os.path.join(home, "again.csv")
            self.export(s, main_window, again)
            new_rows = read_rows(again)
            self.assertEqual(new_rows, rows, "the part files do not read back as the edited file")


if __name__ == "__main__":
    main()
