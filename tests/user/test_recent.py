#!/usr/bin/python3
"""Save As, quit, start again and open the layout from the file menu's recent files, which shows the
parts layer's tab; the title bar names the open layout; the saves of the second session keep what the user made of the file (its mode,
its link) and the start clears what a killed save left; a command line of two layouts opens the first.
A layout opened from the command line is on the recent files of the next start."""

import glob
import os
import shutil
import stat

import screens
import usersession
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

            # Between the sessions the user keeps the layout private in a folder of its own and
            # leaves a link where it was; a save killed midway left its temporary file behind.
            home = os.path.dirname(path)
            real = os.path.join(home, "private", "first-session.q3d")
            os.mkdir(os.path.dirname(real))
            os.rename(path, real)
            os.chmod(real, 0o600)
            os.symlink(os.path.join("private", "first-session.q3d"), path)
            killed = os.path.join(home, "$CB0DEAD00.tmp")
            with open(killed, "wb") as f:
                f.write(b"\0" * 4096)

            s.start_program()
            wait_until("the start to remove what the killed save left", lambda: not os.path.exists(killed), 60)
            menu = screens.wait_start_menu(s)
            screens.settle(s, 0.5)
            s.click(menu.at(*screens.START_MENU_NEW))
            main_window = screens.wait_main(s)
            screens.settle(s)
            blank = s.shot("second-start")
            plan = screens.plan_box(blank, main_window)
            self.assertIsNone(screens.solid_dark_box(blank, plan),
                              "the blank layout of the second start shows walls")
            # The user works on the floor and walls before opening the layout.
            screens.choose_layer(s, main_window, screens.LAYER_FLOOR)
            screens.menu(s, main_window, "alt+f", "1")
            reopened = s.wait_picture("the saved room back in the plan", "reopened",
                                      lambda p: screens.solid_dark_box(p, plan) is not None, 30)
            room = screens.solid_dark_box(reopened, plan)
            self.assertGreater(room[2], plan[2] // 4, f"the reopened room is not seen across the plan ({room})")
            # The opened layout's work goes on on the parts layer: its tab is the one shown.
            self.assertEqual(screens.selected_tab(s.shot("reopened-tab"), main_window).index, screens.LAYER_PARTS,
                             "the tab shown after the reopen is not the layer that input acts on")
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

            # Saved by its key and from the file menu: written through the link, still private.
            for how, keys in (("Ctrl+S", ("ctrl+s",)), ("ファイル > 上書き保存", ("alt+f", "s"))):
                before = os.stat(real).st_mtime_ns
                os.utime(real, ns=(before - 10**9, before - 10**9))
                before = os.stat(real).st_mtime_ns
                s.focus(main_window)
                for key in keys:
                    s.key(key)
                    screens.settle(s, 0.3)
                wait_until(f"the layout saved by {how}", lambda b=before: os.stat(real).st_mtime_ns != b, 30)
                self.assertTrue(os.path.islink(path), f"{how} replaced the link by a copy")
                self.assertEqual(stat.S_IMODE(os.stat(real).st_mode), 0o600, f"{how} made the private layout readable")
                self.assertEqual(glob.glob(os.path.join(home, "*.tmp")) + glob.glob(os.path.join(home, "private", "*.tmp"))
                                 + glob.glob(os.path.join(home, "private", ".*.tmp")), [],
                                 f"{how} left a temporary file")
            self.assertTrue(s.program_running(), "the program ended after the saves")

    def test_a_layout_opened_from_the_command_line_is_on_the_recent_files_of_the_next_start(self):
        with self.session() as s:
            path = os.path.join(s.profile, "home", "from-the-command-line.q3d")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.copyfile(os.path.join(os.path.dirname(usersession.PROGRAM), "data", "sample", "サンプル.q3d"), path)
            s.start_program(path)
            main_window = screens.wait_main(s)
            wait_title(s, main_window, "from-the-command-line.q3d - テッサロ")
            screens.menu(s, main_window, "alt+f", "x")
            self.assertEqual(s.wait_program_end(30), 0, "the program did not end cleanly after テッサロの終了")

            # The next start without a layout: ファイル > 最新のファイル lists it (the file menu's
            # first entry, "1" and the path's end) and opens it.
            s.start_program()
            menu = screens.wait_start_menu(s)
            screens.settle(s, 0.5)
            s.click(menu.at(*screens.START_MENU_NEW))
            main_window = screens.wait_main(s)
            screens.settle(s)
            wait_title(s, main_window, "無題 - テッサロ")
            screens.open_menu(s, lambda: (s.focus(main_window), s.key("alt+f")), "the key alt+f")
            s.shot("file-menu")
            s.key("1")
            wait_title(s, main_window, "from-the-command-line.q3d - テッサロ")
            self.assertTrue(s.program_running(), "the program ended after opening the recent file")


if __name__ == "__main__":
    main()
