#!/usr/bin/python3
"""A wall of the wizard's room copied and pasted in the plan with the keyboard: Ctrl+C, Ctrl+V,
the copy drawn one grid step right of the wall, inside the room, and the layout saved after the
paste holding one wall more than before it."""

import screens
from usersession import UserCase, main


class Clipboard(UserCase):
    def test_a_wall_copied_and_pasted_is_saved_twice(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            before = s.shot("plan")
            room = screens.room_of(before, main_window)
            walls = screens.stored_objects(screens.save_layout(s, main_window, "before.q3d"), "Wall")
            self.assertGreater(walls, 0, "the wizard's layout holds no walls")

            wall = screens.wall_across(before, room, "left")
            # The closed save dialog may leave the keyboard nowhere: the plan gets it back.
            s.focus(main_window)
            s.click(wall)
            screens.settle(s)
            s.key("ctrl+c")
            screens.settle(s)
            s.key("ctrl+v")
            screens.settle(s)
            s.move((main_window.x + main_window.width - 5, main_window.y + main_window.height // 2))
            # Inside the room, right of the left wall, where nothing was drawn.
            inside = (wall[0] + 30, room[1] + room[3] // 4, room[2] // 5, room[3] // 2)
            s.wait_picture("the pasted wall inside the room", "pasted",
                           lambda p: screens.dark_box(p, inside) is not None, 20)

            after = screens.stored_objects(screens.save_layout(s, main_window, "after.q3d"), "Wall")
            self.assertEqual(after, walls + 1, "the saved layout does not hold the pasted wall")


if __name__ == "__main__":
    main()
