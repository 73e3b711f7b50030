#!/usr/bin/python3
"""A part's property sheet opened from the found-parts list as a user meets it: the shipped sample
opened, "KC-100" searched from the edit tool bar's search box, and a row of 検索パーツ一覧 double
clicked. The sheet shows the pages that Alt+Enter's sheet shows on that chair; its 収納内容 asks
before the sheet closes and, on OK, brings up the chair's storage-contents window; a management ID
typed on the sheet again and OK reach the chair, and one undo takes it away."""

import screens
from test_sample_layout import copy_of_the_sample
from usersession import UserCase, main

SHEET = "パーツのプロパティ"
FOUND = "検索パーツ一覧"
CONFIRM = "収納内容ウインドウの表示"
CONTENTS = "収納内容 - "
MANAGEMENT_ID = "SRCH-77"
# The found-parts dialog's template (dialog units): its size, and its list.
FOUND_SIZE = (355, 156)
FOUND_LIST = (7, 7, 341, 118)
# The sheet's tabs lie in this band at its top (pixels).
TAB_BAND = 30


class SearchSheet(UserCase):
    def open_found_row(self, s, found):
        """Double clicks the first row of the found-parts list: the sheet it opens."""
        rows = screens.template_box(found, FOUND_SIZE, FOUND_LIST)
        # Past the tick box and below the column headings.
        s.pointer_to(rows[0] + 60, rows[1] + 30)
        s.x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        sheet = s.wait_window("the chair's property sheet from the found-parts list", lambda w: w.name == SHEET, 30)
        screens.settle(s, 0.5)
        return sheet

    def test_a_found_chairs_sheet_is_the_properties_commands_sheet(self):
        with self.session() as s:
            s.start_program(copy_of_the_sample(s))
            main_window = screens.wait_main(s)
            screens.settle(s)

            # Ctrl+Enter puts the keyboard in the tool bar's search box; Return searches.
            s.focus(main_window)
            s.key("ctrl+Return")
            s.type("KC-100")
            s.key("Return")
            found = s.wait_window("the found-parts list of the six chairs", lambda w: w.name == FOUND, 30)
            s.wait_painted("the found-parts list", "found", found)

            sheet = self.open_found_row(s, found)
            from_list = s.wait_painted("the sheet from the found-parts list", "sheet-from-list", sheet)

            # 収納内容 asks first; OK closes the sheet for the chair's storage-contents window.
            s.key("alt+s")
            asked = s.wait_window("the storage-contents question", lambda w: w.name == CONFIRM, 20)
            screens.settle(s, 0.5)
            s.shot("storage-contents-question", asked)
            s.key("Return")
            s.wait_gone("the storage-contents question to close", asked, 20)
            s.wait_gone("the property sheet to close for the storage contents", sheet, 20)
            contents = s.wait_window("the chair's storage-contents window", lambda w: w.name.startswith(CONTENTS), 30)
            screens.settle(s, 0.5)
            # The shipped storage-contents fields head its list at once, with no message first.
            s.wait_painted("the chair's storage-contents window", "storage-contents", contents)
            self.assertTrue(s.program_running(), "the program ended after the storage-contents window opened")

            # The same row again: a management ID typed and OK.
            s.focus(found)
            sheet = self.open_found_row(s, found)
            s.key("alt+i", "ctrl+a")
            s.type(MANAGEMENT_ID)
            s.shot("sheet-typed", sheet)
            s.key("Return")
            s.wait_gone("the property sheet to close on OK", sheet, 20)
            self.assertTrue(s.program_running(), "the program ended after the sheet's OK")
            # The storage-contents window may stand over the list's buttons: Return presses its OK.
            s.shot("found-again")
            s.focus(found)
            s.key("Return")
            s.wait_gone("the found-parts list to close on OK", found, 20)

            # The storage-contents window is the user's again once the list has closed.
            if any(w.id == contents.id for w in s.windows()):
                s.click(contents.at(-57, -24))  # 閉じる
            s.wait_gone("the storage-contents window to close", contents, 20)

            # The chair the storage contents were opened for is the one selected: Alt+Enter opens
            # its sheet, with the same pages, and with the typed ID where the first sheet showed none.
            s.focus(main_window)
            s.key("alt+Return")
            sheet = s.wait_window("the chair's property sheet from Alt+Enter", lambda w: w.name == SHEET, 30)
            by_keys = s.wait_painted("the sheet from Alt+Enter", "sheet-from-alt-enter", sheet)
            self.assertEqual((by_keys.width, by_keys.height), (from_list.width, from_list.height),
                             "the two sheets differ in size")
            share, where = by_keys.changed(from_list, (0, 0, by_keys.width, TAB_BAND))
            self.assertEqual(share, 0.0, f"the sheets' tabs differ at {where}")
            _, where = by_keys.changed(from_list)
            self.assertTrue(where and where[1] + where[3] < by_keys.height // 4,
                            f"the sheet after OK differs from the first at {where}, not in the ID's row alone")
            s.key("Escape")
            s.wait_gone("the Alt+Enter sheet to close on Esc", sheet, 20)

            # One undo takes the typed ID out of the layout (a save ends the undo history).
            s.focus(main_window)
            s.key("ctrl+z")
            screens.settle(s)
            undone = screens.save_layout(s, main_window, "undone.q3d")
            self.assertFalse(screens.stored_text(undone, MANAGEMENT_ID), "one undo left the typed ID in the layout")
            self.assertTrue(s.program_running())


if __name__ == "__main__":
    main()
