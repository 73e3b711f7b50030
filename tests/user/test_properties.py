#!/usr/bin/python3
"""The properties of a drawing object as a user changes them: a wall of the wizard's room picked,
its dialog opened through 編集 > プロパティ, a new thickness typed, the plan drawing the thicker
wall, undo giving the old one back, and the saved layout holding the new thickness."""

import os
import struct

import screens
from usersession import UserCase, main, wait_until

DIALOG = "壁のプロパティ"
# The thickness typed: both sides of the wall take half of it.
THICKNESS = 612


def wall_depth(picture, room):
    """How many pixels deep the room's top wall is drawn, a third of the way along it."""
    x, y, w, h = room
    column = x + w // 3
    run = screens._first_run(range(y, y + h // 4), lambda r: max(picture.pixel(column, r)) < 170)
    return len(run)


class Properties(UserCase):
    def test_a_walls_thickness_changed_in_its_dialog(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            before = s.shot("plan")
            room = screens.room_of(before, main_window)
            depth = wall_depth(before, room)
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
            s.click((room[0] + room[2] // 2, room[1] + room[3] // 2))  # away from the wall: no handles
            screens.settle(s)
            after = s.shot("thicker")
            thicker = wall_depth(after, screens.room_of(after, main_window))
            self.assertGreater(thicker, depth * 2, f"the wall is drawn {thicker} pixels deep, before {depth}")

            s.key("ctrl+z")
            screens.settle(s)
            undone = s.shot("undone")
            self.assertLessEqual(wall_depth(undone, screens.room_of(undone, main_window)), depth + 1,
                                 "undo did not give the old wall back")
            s.key("ctrl+y")
            screens.settle(s)

            path = os.path.join(s.profile, "home", "thicker-wall.q3d")
            screens.save_as(s, main_window, path)
            data = wait_until("the layout to be saved", lambda: os.path.exists(path) and open(path, "rb").read(), 20)
            self.assertIn(struct.pack("<d", THICKNESS / 2), data, "the saved layout holds no wall side of the new thickness")


if __name__ == "__main__":
    main()
