#!/usr/bin/python3
"""The CBS commands of the file menu: the wizard's room written as a CBS file and read back."""

import os

import screens
from usersession import UserCase, main, wait_until


class CbsFiles(UserCase):
    def test_the_room_goes_out_as_a_cbs_file_and_comes_back(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            home = os.path.join(s.profile, "home")
            # Saved first, so that reading the CBS file asks nothing about the layout it replaces.
            screens.save_as(s, main_window, os.path.join(home, "room.q3d"))
            path = os.path.join(home, "room.cbs")
            screens.menu(s, main_window, "alt+f", "c")
            screens.type_into_file_dialog(s, "the CBS save dialog", path)
            wait_until(f"the CBS file {path}", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30)
            with open(path, "rb") as f:
                data = f.read()
            self.assertFalse(data.startswith(b"\xef\xbb\xbf"), "a room of plain texts is written without a mark")
            text = data.decode("cp932")
            self.assertTrue(text.startswith("[Header]\r\nCBSVersion=2.000\r\n"), text[:80])
            self.assertIn("[FittingTable]\r\n", text)
            self.assertGreaterEqual(text.count("[Wall]\r\n"), 3, "the wizard's room has its walls in the file")

            screens.menu(s, main_window, "alt+f", "l")
            screens.type_into_file_dialog(s, "the CBS open dialog", path)
            # The layout read is a new one: the saved layout's name leaves the title.
            wait_until("a new layout read from the CBS file",
                       lambda: all("room.q3d" not in w.name for w in s.windows() if screens.is_main(w)), 30)
            s.wait_picture("the room read from the CBS file is not drawn", "read-back",
                           lambda p: screens.dark_box(p, screens.plan_box(p, main_window)) is not None, 20)


if __name__ == "__main__":
    main()
