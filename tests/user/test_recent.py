#!/usr/bin/python3
"""Save As, quit, start again and open the layout from the file menu's recent files; the title bar
names the open layout; a command line of two layouts opens the first."""

import os
import shutil

import screens
from usersession import UserCase, main, wait_until


def wait_title(session, window, title):
    """Waits until the window's title bar text is the title."""
    wait_until(f"the title {title!r}", lambda: (session.window_info(window.id) or window).name == title, 20)


class RecentFiles(UserCase):
    def test_save_as_quit_start_again_and_open_from_the_recent_files(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            wait_title(s, main_window, "無題 - テッサロ")
            # A bare name: the save dialog opens in the home folder (there is no documents folder),
            # never in the folder the program was started from.
            path = os.path.join(s.profile, "home", "first-session.q3d")
            screens.save_as(s, main_window, "first-session.q3d")
            wait_until(f"the layout saved as {path}", lambda: os.path.getsize(path) > 0 if os.path.exists(path) else 0,
                       30)
            wait_title(s, main_window, "first-session.q3d - テッサロ")
            with open(path, "rb") as f:
                self.assertGreater(len(f.read()), 1000, "the saved layout is nearly empty")
            s.shot("saved")
            screens.menu(s, main_window, "alt+f", "x")
            status = s.wait_program_end(30)
            self.assertEqual(status, 0, "the program did not end cleanly after テッサロの終了")

            s.start_program()
            menu = screens.wait_start_menu(s)
            screens.settle(s, 0.5)
            s.click(menu.at(*screens.START_MENU_NEW))
            main_window = screens.wait_main(s)
            screens.settle(s)
            blank = s.shot("second-start")
            plan = screens.plan_box(blank, main_window)
            self.assertIsNone(screens.solid_dark_box(blank, plan),
                              "the blank layout of the second start shows walls")
            screens.menu(s, main_window, "alt+f", "1")
            reopened = s.wait_picture("the saved room back in the plan", "reopened",
                                      lambda p: screens.solid_dark_box(p, plan) is not None, 30)
            room = screens.solid_dark_box(reopened, plan)
            self.assertGreater(room[2], plan[2] // 4, f"the reopened room is not seen across the plan ({room})")
            wait_title(s, main_window, "first-session.q3d - テッサロ")

            # Two layouts on the command line: the first one opens.
            screens.menu(s, main_window, "alt+f", "x")
            self.assertEqual(s.wait_program_end(30), 0, "the program did not end cleanly the second time")
            other = os.path.join(s.profile, "home", "other.q3d")
            shutil.copyfile(path, other)
            s.start_program(path, other)
            main_window = screens.wait_main(s)
            # The title names the file that was opened (both hold the same room).
            wait_title(s, main_window, "first-session.q3d - テッサロ")
            s.shot("command-line")


if __name__ == "__main__":
    main()
