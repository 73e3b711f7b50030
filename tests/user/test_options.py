#!/usr/bin/python3
"""The options sheet as a user meets it where the parts database is switched on: ツール > オプション
opens the sheet of the pages 一般 and DB, a rotation unit typed on the first, the factory database
settings restored and a table name typed on the second; OK asks for a restart. After the restart
the sheet shows what was stored: confirming it unchanged asks nothing and keeps the values."""

import os
import re
import struct

import screens
from usersession import UserCase, main

SHEET = "オプション"
KEY = "Software\\Korvath\\Tessaro"
ANGLE = 7.5
TABLE = "usertable9"


def registry_path(profile):
    return os.path.join(profile, "config", "tessaro", "registry.ini")


def stored(profile):
    """The rotation unit and the table name in the user's registry file (None when missing)."""
    with open(registry_path(profile), encoding="utf-8") as f:
        text = f.read()
    angle = re.search(r'"ClickAngle"=hex:([0-9a-f,]+)', text, re.IGNORECASE)
    table = re.search(r'"TableName"="([^"]*)"', text)
    return (struct.unpack("<d", bytes.fromhex(angle.group(1).replace(",", "")))[0] if angle else None,
            table.group(1) if table else None)


def open_sheet(s, main_window):
    screens.menu(s, main_window, "alt+t", "o")  # ツール > オプション
    sheet = s.wait_window("the options sheet", lambda w: w.name == SHEET, 20)
    screens.settle(s, 0.5)
    return sheet


def show_second_page(s, sheet):
    """Clicks along the tab row, from its right end, until the page below changes: the DB tab."""
    before = s.shot("general-page", sheet)
    # The page below the tabs, in the window's own pixels.
    page = (10, 50, sheet.width - 20, sheet.height // 2)
    for dx in range(sheet.width - 40, 20, -40):
        s.click((sheet.x + dx, sheet.y + 22))
        screens.settle(s, 0.3)
        if s.shot("tab-click", sheet).changed(before, page)[0] > 0.02:
            return
    raise AssertionError("no click on the tab row showed the DB page")


def quit_program(case, s, main_window, name):
    s.focus(main_window)
    screens.save_layout(s, main_window, name)  # nothing left to ask about on quitting
    screens.menu(s, main_window, "alt+f", "x")
    case.assertEqual(s.wait_program_end(30), 0, "the program did not end cleanly")


class Options(UserCase):
    def test_the_sheets_two_pages_are_stored_and_found_again_after_a_restart(self):
        with self.session() as s:
            os.makedirs(os.path.dirname(registry_path(s.profile)), exist_ok=True)
            # An installation with the parts database switches the options command to its sheet.
            with open(registry_path(s.profile), "w", encoding="utf-8") as f:
                f.write(f'[{KEY}\\Others]\n"PartsDatabase"=dword:00000001\n')
            main_window = screens.start_to_plan(s)
            sheet = open_sheet(s, main_window)
            s.shot("sheet", sheet)
            s.key("alt+a", "ctrl+a")  # パーツ回転単位
            s.type(str(ANGLE))
            show_second_page(s, sheet)
            s.key("alt+d")  # 初期設定に戻す: DAO and the standard queries
            s.key("alt+t", "ctrl+a")  # テーブル名
            s.type(TABLE)
            s.shot("db-page", sheet)
            shown = {w.id for w in s.windows()}
            s.key("Return")
            s.wait_gone("the options sheet to close", sheet, 20)
            asked = s.wait_window("the restart message", lambda w: w.id not in shown and w.name, 20)
            s.shot("restart", asked)
            s.key("Return")
            s.wait_gone("the restart message to close", asked, 20)
            quit_program(self, s, main_window, "options.q3d")
            self.assertEqual(stored(s.profile), (ANGLE, TABLE), "the sheet's values were not stored")

            main_window = screens.start_to_plan(s)
            sheet = open_sheet(s, main_window)
            s.shot("sheet-again", sheet)
            show_second_page(s, sheet)
            s.shot("db-page-again", sheet)
            shown = {w.id for w in s.windows()}
            s.key("Return")
            s.wait_gone("the options sheet to close", sheet, 20)
            screens.settle(s, 1.5)
            self.assertEqual([w.name for w in s.windows() if w.id not in shown and w.name], [],
                             "the unchanged sheet asked for a restart")
            quit_program(self, s, main_window, "options-again.q3d")
            self.assertEqual(stored(s.profile), (ANGLE, TABLE),
                             "the restarted program did not show the stored values")


if __name__ == "__main__":
    main()
