#!/usr/bin/python3
"""The office edition as a user meets it: the program started from a program folder whose
Customizer/ holds Fennel.so takes the edition's name and settings (its start menu shows the
edition's name, not the program's), places a door, a window and a
desk from the shipped catalogue through its own layer table, and ツール > 備品番号表 shows the
edition's fixture-number table after its layer question."""

import glob
import os
import shutil

import screens
from usersession import UserCase, UserFailure, main, wait_until

FENNEL = os.environ.get("TESSARO_FENNEL", "")
EDITION_NAME = "コーベル PRO3"
TABLE_TITLE = "備品番号表"
# The start menu's header band: the name written there in white, 24 pixels high. "テッサロ" spans
# about four of its full-width characters, the edition's name more than five.
MENU_HEADER_HEIGHT = 50
PROGRAM_NAME_SPAN = 4 * 24
NAME_WIDTH = 300
# The edition's layer tabs share one pair of colours; 建具 and 備品 are its sixth and seventh tabs.
OFFICE_TAB_COLOURS = [("C8D2DC", "A0BEFF")] * 11
OFFICE_FITTINGS, OFFICE_PARTS = 5, 6


def white_span(picture, height):
    """The columns of the header band's left part where white (a name) shows: from the first to the
    last."""
    columns = [i // 3 for _, row in picture.rows((0, 0, NAME_WIDTH, height))
               for i in range(0, len(row), 3) if min(row[i], row[i + 1], row[i + 2]) > 230]
    return max(columns) - min(columns) + 1 if columns else 0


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
    def test_the_edition_names_itself_places_from_its_catalogue_and_shows_its_number_table(self):
        self.addCleanup(setattr, screens, "LAYER_COLOURS", screens.LAYER_COLOURS)
        screens.LAYER_COLOURS = OFFICE_TAB_COLOURS
        with self.session() as s:
            s.executable = office_program_folder(s)
            s.start_program()
            menu = screens.wait_start_menu(s)
            shown = s.wait_picture("the start menu's header", "office-start-menu",
                                   lambda p: white_span(p, MENU_HEADER_HEIGHT) > 0, 20, menu)
            self.assertGreater(white_span(shown, MENU_HEADER_HEIGHT), PROGRAM_NAME_SPAN + 24,
                               "the start menu does not show the edition's name")
            s.click(menu.at(*screens.START_MENU_WIZARD))
            screens.answer_wizard(s)
            main_window = screens.wait_main(s)
            screens.settle(s)
            main_window = s.wait_window("the main window with the edition's name",
                                        lambda w: screens.is_main(w) and EDITION_NAME in w.name, 30)
            wait_until("the edition's settings in the user's registry file",
                       lambda: any("Corbel PRO 3" in open(p, encoding="utf-8", errors="replace").read()
                                   for p in glob.glob(os.path.join(s.profile, "config", "*", "registry.ini"))), 30)

            # The edition's own folder names (Fit, Parts) find the shipped catalogue: a door and a
            # window go into the room's walls and a desk into the room.
            shot = s.shot("office-plan")
            room = screens.room_of(shot, main_window)
            screens.choose_layer(s, main_window, OFFICE_FITTINGS)
            screens.place_fitting(s, main_window, screens.DOUBLE_DOOR,
                                  screens.wall_across(shot, room, "left"), (60, 20), "door")
            screens.place_fitting(s, main_window, screens.SLIDING_WINDOW,
                                  screens.wall_across(shot, room, "top"), (20, 60), "window")
            screens.choose_layer(s, main_window, OFFICE_PARTS)
            screens.choose_single_parts(s, main_window)
            screens.place_part(s, main_window, screens.FOLDER_DESK,
                               (room[0] + room[2] // 2, room[1] + room[3] // 2), False, "desk")
            saved = screens.save_layout(s, main_window, "office.q3d")
            self.assertEqual(screens.stored_objects(saved, "Door"), 2, "no door and window from the catalogue")
            self.assertEqual(screens.stored_objects(saved, "Part"), 1, "no desk from the catalogue")

            # ツール > 備品番号表, then OK on the layer question.
            s.focus(main_window)
            s.key("alt+t")
            screens.settle(s, 0.5)
            s.key("h")
            question = s.wait_window("the layer question", lambda w: w.id != main_window.id
                                     and not screens.is_main(w) and not screens.passing(w) and w.width > 150
                                     and w.name != TABLE_TITLE, 30)
            screens.settle(s, 0.5)
            s.shot("layer-question", question)
            s.key("Return")
            table = s.wait_window("the fixture-number table", lambda w: w.name == TABLE_TITLE, 30)
            s.wait_painted("the fixture-number table", "number-table", table)


if __name__ == "__main__":
    main()
