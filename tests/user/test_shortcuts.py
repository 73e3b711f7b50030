#!/usr/bin/python3
"""The Help menu's shortcut list and the View menu's bar toggles as a user meets them: ヘルプ >
ショートカット一覧 opens a dialog listing the edition's shortcut keys (from the program folder's
ShortCutKey.dat), closed with Return; 表示 > 標準ツール バー hides the main tool bar, the plan
growing into its place, and the same item brings it back."""

import screens
from usersession import UserCase, main

DIALOG = "ショートカット一覧"


def dark_rows(picture, box):
    """How many pixel rows of the box hold dark text."""
    x, y, w, h = box
    return sum(1 for r in range(y, y + h) if any(max(picture.pixel(c, r)) < 100 for c in range(x, x + w, 2)))


class Shortcuts(UserCase):
    def test_the_shortcut_list_from_the_help_menu(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.menu(s, main_window, "alt+h", "c")
            dialog = s.wait_window("the shortcut list", lambda w: w.name == DIALOG, 20)
            # The list's rows below its header: a list of many shortcuts fills most of it.
            s.wait_picture("the shortcut list shows no rows", "list",
                           lambda p: dark_rows(p, (p.width // 20, p.height // 5, p.width * 2 // 3, p.height // 2))
                           > p.height // 8, 20, dialog)
            s.key("Return")
            s.wait_gone("the shortcut list to close", dialog)

    def test_the_main_tool_bar_hides_and_comes_back(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            before = screens.plan_box(s.shot("with the bar"), main_window)
            screens.menu(s, main_window, "alt+v", "t")
            s.wait_picture(f"the plan did not grow upward from {before}", "without the bar",
                           lambda p: screens.plan_box(p, main_window)[1] < before[1] - 10, 20)
            screens.menu(s, main_window, "alt+v", "t")
            s.wait_picture(f"the bar did not come back above the plan at {before}", "with the bar again",
                           lambda p: abs(screens.plan_box(p, main_window)[1] - before[1]) <= 2, 20)


if __name__ == "__main__":
    main()
