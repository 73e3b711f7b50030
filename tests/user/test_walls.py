#!/usr/bin/python3
"""Walls drawn by clicks: a run of walls round a room, closed by a click on its first corner."""

import screens
from usersession import UserCase, main


class Walls(UserCase):
    def test_a_run_of_walls_by_clicks_draws_the_room(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_FLOOR)
            screens.press_palette_button(s, main_window, screens.WALL_RUN_BUTTON)
            before = s.shot("wall-button")
            plan = screens.plan_box(before, main_window)
            room = screens.dark_box(before, plan)
            self.assertIsNotNone(room, "the plan shows no room to draw in")
            # A smaller room inside the wizard's room, away from its walls.
            x0, y0 = room[0] + room[2] // 4, room[1] + room[3] // 4
            x1, y1 = room[0] + room[2] * 3 // 4, room[1] + room[3] * 3 // 4
            corners = [(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)]
            for corner in corners:
                s.click(corner)
            s.key("Escape")
            screens.settle(s)
            after = s.shot("walls-drawn")
            for (ax, ay), (bx, by) in zip(corners, corners[1:]):
                middle = ((ax + bx) // 2, (ay + by) // 2)
                # The grid snap may move the wall up to half a grid step from the clicks.
                box = (middle[0] - 40, middle[1] - 40, 81, 81)
                share, _ = before.changed(after, box)
                self.assertGreater(share, 0.008, f"no wall is drawn between {(ax, ay)} and {(bx, by)}")
            inside = (x0 + (x1 - x0) // 3, y0 + (y1 - y0) // 3, (x1 - x0) // 3, (y1 - y0) // 3)
            share, _ = before.changed(after, inside)
            self.assertLess(share, 0.05, "the drawing spilled into the middle of the new room")
            s.key("ctrl+z")
            screens.settle(s)
            undone = s.shot("undone")
            share, _ = after.changed(undone, (x0 - 15, y0 - 15, x1 - x0 + 30, y1 - y0 + 30))
            self.assertGreater(share, 0.001, "undo left the walls as they were")


if __name__ == "__main__":
    main()
