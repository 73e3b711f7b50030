#!/usr/bin/python3
"""The office edition as a user meets it: the program started from a program folder whose
Customizer/ holds Fennel.so takes the edition's name and settings, and ツール > 備品番号表 shows the
edition's fixture-number table after its layer question."""

import glob
import os
import shutil

import screens
from usersession import UserCase, UserFailure, main, wait_until

FENNEL = os.environ.get("TESSARO_FENNEL", "")
EDITION_NAME = "コーベル PRO3"
TABLE_TITLE = "備品番号表"


def office_program_folder(session):
    """The build's program folder seen through links, with the plug-in in its Customizer/; the
    executable is copied so that the program takes this folder for its own."""
    if not FENNEL or not os.path.exists(FENNEL):
        raise UserFailure(f"no office plug-in at {FENNEL!r}")
    built = os.path.dirname(os.path.realpath(session.executable))
    folder = os.path.join(session.profile, "office")
    os.makedirs(folder)
    for name in os.listdir(built):
        if name not in ("tessaro", "Customizer"):
            os.symlink(os.path.join(built, name), os.path.join(folder, name))
    shutil.copy2(os.path.join(built, "tessaro"), os.path.join(folder, "tessaro"))
    os.mkdir(os.path.join(folder, "Customizer"), 0o755)
    shutil.copy2(FENNEL, os.path.join(folder, "Customizer", "Fennel.so"))
    return os.path.join(folder, "tessaro")


class OfficeEdition(UserCase):
    def test_the_edition_names_itself_and_shows_its_number_table(self):
        with self.session() as s:
            s.executable = office_program_folder(s)
            main_window = screens.start_to_plan(s)
            main_window = s.wait_window("the main window with the edition's name",
                                        lambda w: screens.is_main(w) and EDITION_NAME in w.name, 30)
            wait_until("the edition's settings in the user's registry file",
                       lambda: any("Corbel PRO 3" in open(p, encoding="utf-8", errors="replace").read()
                                   for p in glob.glob(os.path.join(s.profile, "config", "*", "registry.ini"))), 30)

            # ツール > 備品番号表, then OK on the layer question.
            s.focus(main_window)
            s.key("alt+t")
            screens.settle(s, 0.5)
            s.key("h")
            question = s.wait_window("the layer question", lambda w: w.id != main_window.id
                                     and not screens.is_main(w) and w.width > 150 and w.name != TABLE_TITLE, 30)
            screens.settle(s, 0.5)
            s.shot("layer-question", question)
            s.key("Return")
            table = s.wait_window("the fixture-number table", lambda w: w.name == TABLE_TITLE, 30)
            screens.settle(s)
            picture = s.shot("number-table", table)
            self.assertGreater(picture.colours(), 4, "the table window shows nothing")


if __name__ == "__main__":
    main()
