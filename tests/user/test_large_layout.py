#!/usr/bin/python3
"""A layout grown large in the plan (select all, copy, paste, eight times over) saved by 名前を付けて
保存, saved again at once by Ctrl+S and by ファイル > 上書き保存, opened again by ファイル > 開く and
saved under another name: each file holds every wall, read by python3-olefile, and the program
lives after each step."""

import os

import screens
from usersession import UserCase, main, wait_until


class LargeLayout(UserCase):
    def test_a_large_layout_saved_again_at_once_and_opened_again(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            first = screens.stored_objects(screens.save_layout(s, main_window, "small.q3d"), "Wall")
            self.assertGreater(first, 0, "the wizard's layout holds no walls")
            plan = screens.plan_box(s.shot("plan"), main_window)
            # The closed save dialog may leave the keyboard nowhere: the window gets it back, and
            # a click on an empty place gives the plan the keys.
            s.focus(main_window)
            s.click((plan[0] + 10, plan[1] + 10))
            screens.settle(s)
            for _ in range(8):
                for key in ("ctrl+a", "ctrl+c", "ctrl+v"):
                    s.key(key)
                    screens.settle(s, 0.5)
            path = screens.save_layout(s, main_window, "large.q3d")
            walls = screens.stored_objects(path, "Wall")
            self.assertEqual(walls, first * 256, "the large layout does not hold every pasted wall")

            for how, keys in (("Ctrl+S", ("ctrl+s",)), ("ファイル > 上書き保存", ("alt+f", "s"))):
                # Back a second, so that a save within the same tick still shows.
                before = os.stat(path).st_mtime_ns - 10**9
                os.utime(path, ns=(before, before))
                s.focus(main_window)
                for key in keys:
                    s.key(key)
                    screens.settle(s, 0.3)
                wait_until(f"the layout saved by {how}", lambda b=before: os.stat(path).st_mtime_ns != b, 60)
                self.assertTrue(s.program_running(), f"the program ended after the save by {how}")
                self.assertEqual(screens.stored_objects(path, "Wall"), walls, f"the save by {how} lost walls")

            screens.menu(s, main_window, "alt+f", "o")
            screens.type_into_file_dialog(s, "the open dialog", path)
            screens.settle(s)
            self.assertTrue(s.program_running(), "the program ended opening the large layout")
            again = screens.save_layout(s, main_window, "again.q3d")
            self.assertEqual(screens.stored_objects(again, "Wall"), walls, "the reopened layout lost walls")
            self.assertTrue(s.program_running(), "the program ended after the last save")


if __name__ == "__main__":
    main()
