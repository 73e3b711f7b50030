#!/usr/bin/python3
"""The distribution commands of the Tools menu: the catalogue's registration recorded (the program
says how many parts went into which file, and the next record's dialog starts in the record's
folder), one part added and one removed, and the revision-difference package made from the record; lhasa reads the
package and its archives, which carry the added part and the removed one's name; CBUPD from the
program folder applies the package to the program's data folder, which its shipped machine-wide
settings name, and says what it applied."""

import os
import shutil
import subprocess
import tempfile

import screens
import usersession
from usersession import UserCase, main, wait_until

TITLE = "改廃差分の作成"
RECORD_TITLE = "現在のパーツ登録状況を記録"


def lha_members(path):
    """The member names lhasa lists in an archive it tests sound."""
    tested = subprocess.run(["lha", "t", path], capture_output=True, timeout=30)
    if tested.returncode != 0:
        raise AssertionError(f"lhasa refuses {path}: {tested.stdout!r} {tested.stderr!r}")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["lha", "xq", os.path.abspath(path)], cwd=folder, check=True, timeout=30)
        found = {}
        for root, _, names in os.walk(folder):
            for name in names:
                full = os.path.join(root, name)
                with open(full, "rb") as f:
                    found[os.path.relpath(full, folder)] = f.read()
        return found


def dark_share(picture, box):
    """The share of the box's pixels darker than mid-grey (text)."""
    dark = total = 0
    for _, row in picture.rows(box):
        for i in range(0, len(row), 3):
            total += 1
            dark += row[i] + row[i + 1] + row[i + 2] < 3 * 128
    return dark / total if total else 0.0


class Distribution(UserCase):
    def test_a_package_carries_what_changed_since_the_record(self):
        with self.session() as s:
            data = screens.own_catalogue(s)
            main_window = screens.start_to_plan(s)
            home = os.path.join(s.profile, "home")

            # ツール > ディストリビューションウィザード > 現在のパーツ登録状況を記録, into a folder of
            # its own; the program says it is done.
            records = os.path.join(home, "records")
            os.makedirs(records)
            record = os.path.join(records, "record.csv")
            screens.menu(s, main_window, "alt+t", "b", "m")
            screens.type_into_file_dialog(s, "the record's save dialog", record)
            self.close_record_message(s, main_window)
            self.assertTrue(os.path.exists(record) and os.path.getsize(record) > 0, "no record was written")
            with open(record, "rb") as f:
                text = f.read()
            self.assertTrue(text.startswith(b"\xff\xfe"), "the record is not UTF-16 with its mark")
            self.assertIn("Desk1200x700.m3d", text.decode("utf-16"))

            # The next record's dialog starts in that folder: its proposed name, taken as it is,
            # lands there and not in the folder the program was started from.
            screens.menu(s, main_window, "alt+t", "b", "m")
            dialog = screens.wait_dialog(s, "the next record's save dialog")
            screens.settle(s, 0.5)
            s.key("Return")
            s.wait_gone("the next record's save dialog to close", dialog, 30)
            self.close_record_message(s, main_window)
            dated = [name for name in os.listdir(records) if name.endswith("のパーツ登録状況.csv")]
            self.assertEqual(len(dated), 1, f"the proposed record is not in the record's folder: {os.listdir(records)}")

            desks = os.path.join(data, "parts", "デスク", "平机", "奥行700")
            shutil.copy(os.path.join(desks, "Desk1200x700.m3d"), os.path.join(desks, "Desk1500x700.m3d"))
            removed = os.path.join(data, "parts", "収納", "書庫", "両開き", "Cabinet0911.m3d")
            os.remove(removed)

            # ツール > ディストリビューションウィザード > 改廃差分の作成
            screens.menu(s, main_window, "alt+t", "b", "d")
            # Under its file list the open dialog says which recorded list to choose: its text runs
            # where the file-type row of a dialog without the guidance leaves the field blank.
            dialog = screens.wait_dialog(s, "the record's open dialog")
            s.wait_picture("the guidance under the file list", "record-open-dialog",
                                   lambda p: dark_share(p, (int(0.47 * p.width), p.height - 32, int(0.22 * p.width), 16))
                                   > 0.02, 20, dialog)
            s.key("ctrl+a")
            s.type(record)
            s.key("Return")
            s.wait_gone("the record's open dialog to close", dialog, 30)
            box = s.wait_window("the package's completion message", lambda w: w.name == TITLE, 120)
            s.shot("completion", box)
            s.focus(box)
            s.key("Return")
            s.wait_gone("the completion message to close", box)

            package = os.path.join(home, "DISTRIB", "CBDSTRIB.LZH")
            wait_until(f"the package {package}", lambda: os.path.exists(package), 10)
            outer = lha_members(package)
            self.assertEqual(sorted(outer), ["CBADD.LZH", "CBDELETE.LST"])
            deleted = outer["CBDELETE.LST"].decode("cp932")
            self.assertIn("Cabinet0911.m3d", deleted)
            with tempfile.TemporaryDirectory() as folder:
                added_archive = os.path.join(folder, "CBADD.LZH")
                with open(added_archive, "wb") as f:
                    f.write(outer["CBADD.LZH"])
                added = lha_members(added_archive)
            names = [os.path.basename(name) for name in added]
            self.assertEqual(names, ["Desk1500x700.m3d"], f"the package adds {names}")
            with open(os.path.join(desks, "Desk1200x700.m3d"), "rb") as f:
                self.assertEqual(list(added.values())[0], f.read())

            # The catalogue as it was recorded, then the package applied by the program folder's CBUPD.
            added_part = os.path.join(desks, "Desk1500x700.m3d")
            os.remove(added_part)
            shutil.copy(os.path.join(desks, "Desk1200x700.m3d"), removed)
            cbupd = installed_cbupd(s, data)
            env = dict(s.env(), LD_LIBRARY_PATH=os.path.dirname(os.path.realpath(usersession.PROGRAM)))
            applied = subprocess.Popen([cbupd, package], cwd=home, env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, start_new_session=True)
            program, s.program = s.program, applied
            report = s.wait_window("CBUPD's report", lambda w: w.id != main_window.id and "コンテンツ" in w.name, 30)
            s.shot("cbupd-report", report)
            s.focus(report)
            s.key("Return")
            self.assertEqual(s.wait_program_end(30), 0, "CBUPD did not apply the package")
            s.program = program
            self.assertTrue(os.path.exists(added_part), "the package's part was not added")
            self.assertFalse(os.path.exists(removed), "the package's deletion was not applied")


    def close_record_message(self, s, main_window):
        """The message that says the record was written; Return closes it."""
        box = s.wait_window("the record's message", lambda w: w.name == RECORD_TITLE and w.id != main_window.id, 60)
        s.wait_picture("the message shows no text", "record-message", lambda p: dark_share(p, None) > 0.005, 20, box)
        s.focus(box)
        s.key("Return")
        s.wait_gone("the record's message to close", box)


def installed_cbupd(s, data):
    """CBUPD in a program folder of the case's own, beside the shipped machine-wide settings with
    the program's data folder in them taken for the case's copy of it."""
    built = os.path.dirname(os.path.realpath(usersession.PROGRAM))
    with open(os.path.join(built, "registry.ini"), encoding="utf-8") as f:
        settings = f.read()
    shipped = os.path.join(built, "data")
    if f'"CommonDataDir"="{shipped}"' not in settings:
        raise AssertionError(f"the shipped settings do not name {shipped}: {settings!r}")
    folder = os.path.join(s.profile, "program")
    os.makedirs(folder, exist_ok=True)
    shutil.copy2(os.path.join(built, "CBUPD"), folder)
    with open(os.path.join(folder, "registry.ini"), "w", encoding="utf-8") as f:
        f.write(settings.replace(f'"{shipped}"', f'"{data}"'))
    return os.path.join(folder, "CBUPD")


if __name__ == "__main__":
    main()
