#!/usr/bin/python3
"""The properties of a drawing object as a user changes them: a wall of the wizard's room picked,
its dialog opened through 編集 > プロパティ, a new thickness typed, the plan drawing the thicker
wall, undo giving the old one back, and the saved layout holding the new thickness; a text just
placed, its dialog opened the same way, a new text typed and the saved layout holding it; two walls
picked and changed at once through Alt+Enter, both saved with the new thickness; and a wall picked
with the room, of another kind, where Properties opens no dialog."""

import os
import struct

import screens
from usersession import UserCase, main, wait_until

DIALOG = "壁のプロパティ"
# The thickness typed: both sides of the wall take half of it.
THICKNESS = 612
# The thickness given to two walls at once.
BOTH_THICKNESS = 444


def wall_depth(picture, plan, room):
    """How many pixels of the room's top wall are drawn dark, a third of the way along it: the
    column from the plan's top edge to a quarter down the room (selection marks may cross it)."""
    column = room[0] + room[2] // 3
    return sum(1 for r in range(plan[1] + 2, room[1] + room[3] // 4) if max(picture.pixel(column, r)) < 170)


class Properties(UserCase):
    def test_a_walls_thickness_changed_in_its_dialog(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            before = s.shot("plan")
            plan = screens.plan_box(before, main_window)
            room = screens.room_of(before, main_window)
            depth = wall_depth(before, plan, room)
            s.click(screens.wall_across(before, room, "top"))
            screens.settle(s)
            screens.menu(s, main_window, "alt+e", "o")
            dialog = s.wait_window("the wall's property dialog", lambda w: w.name == DIALOG, 20)
            screens.settle(s, 0.5)
            s.shot("dialog", dialog)
            s.key("alt+h", "ctrl+a")
            s.type(str(THICKNESS))
            s.key("Return")
            s.wait_gone("the wall's property dialog to close", dialog, 20)
            s.wait_picture(f"the wall is not drawn deeper than twice its {depth} pixels", "thicker",
                           lambda p: wall_depth(p, plan, room) > depth * 2, 20)

            screens.menu(s, main_window, "alt+e", "u")  # 元に戻す
            s.wait_picture("undo did not give the old wall back", "undone",
                           lambda p: wall_depth(p, plan, room) <= depth + 1, 20)
            screens.menu(s, main_window, "alt+e", "r")  # やり直し
            s.wait_picture("redo did not thicken the wall again", "redone",
                           lambda p: wall_depth(p, plan, room) > depth * 2, 20)

            path = os.path.join(s.profile, "home", "thicker-wall.q3d")
            screens.save_as(s, main_window, path)
            data = wait_until("the layout to be saved", lambda: os.path.exists(path) and open(path, "rb").read(), 20)
            self.assertIn(struct.pack("<d", THICKNESS / 2), data,
                          "the saved layout holds no wall side of the new thickness")

    def test_a_texts_words_changed_in_its_dialog(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            before = s.shot("plan")
            room = screens.room_of(before, main_window)
            # ツール > 入力 > 文字...: the placed text stays selected.
            at = (room[0] + room[2] // 2, room[1] + room[3] // 2)
            screens.place_text(s, main_window, "ROOM", at)

            screens.menu(s, main_window, "alt+e", "o")
            dialog = s.wait_window("the text's property dialog", lambda w: w.name == "文字のプロパティ", 20)
            screens.settle(s, 0.5)
            s.shot("text dialog", dialog)
            s.key("alt+s", "ctrl+a")
            s.type("HALL")
            s.key("Return")
            s.wait_gone("the text's property dialog to close", dialog, 20)
            screens.settle(s)

            path = os.path.join(s.profile, "home", "renamed-text.q3d")
            screens.save_as(s, main_window, path)
            data = wait_until("the layout to be saved", lambda: os.path.exists(path) and open(path, "rb").read(), 20)
            self.assertIn("HALL".encode("utf-16-le"), data, "the saved layout holds no text HALL")


    def shift_click(self, s, point):
        s.x("xdotool", "keydown", "shift")
        try:
            s.click(point)
        finally:
            s.x("xdotool", "keyup", "shift")

    def test_two_walls_changed_at_once_with_alt_enter(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            before = s.shot("plan")
            room = screens.room_of(before, main_window)
            s.click(screens.wall_across(before, room, "top"))
            self.shift_click(s, screens.wall_across(before, room, "bottom"))
            screens.settle(s)
            s.key("alt+Return")
            dialog = s.wait_window("the walls' property dialog", lambda w: w.name == DIALOG, 20)
            screens.settle(s, 0.5)
            s.shot("several walls", dialog)
            # 壁厚を変更する(&H) ticks its box; the thickness edit follows it.
            s.key("alt+h", "Tab", "ctrl+a")
            s.type(str(BOTH_THICKNESS))
            s.key("Return")
            s.wait_gone("the walls' property dialog to close", dialog, 20)
            screens.settle(s)

            path = os.path.join(s.profile, "home", "two-walls.q3d")
            screens.save_as(s, main_window, path)
            data = wait_until("the layout to be saved", lambda: os.path.exists(path) and open(path, "rb").read(), 20)
            sides = data.count(struct.pack("<d", BOTH_THICKNESS / 2))
            self.assertGreaterEqual(sides, 4, f"the saved layout holds {sides} wall sides of the new thickness, "
                                              "not both sides of both walls")

    def test_a_wall_and_its_room_together_open_no_dialog(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            before = s.shot("plan")
            room = screens.room_of(before, main_window)
            s.click(screens.wall_across(before, room, "left"))
            self.shift_click(s, (room[0] + room[2] // 2, room[1] + room[3] // 2))
            screens.settle(s)
            s.shot("wall and room")
            s.key("alt+Return")
            screens.menu(s, main_window, "alt+e", "o")
            screens.settle(s, 2)
            opened = [w.name for w in s.windows() if w.name.endswith("のプロパティ")]
            self.assertEqual(opened, [], "a mixed selection opened a property dialog")
            self.assertTrue(s.program_running(), "the program ended")
            s.key("Escape")


if __name__ == "__main__":
    main()
