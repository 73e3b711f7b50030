#!/usr/bin/python3
"""A door and a window picked in the door palette and placed in the walls of the wizard's room."""

import screens
from usersession import UserCase, main


class DoorsAndWindows(UserCase):
    def test_the_door_palette_shows_the_catalogue(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_FITTINGS)
            shot = screens.wait_thumbnails(s, main_window, "door-palette")
            self.assertGreaterEqual(len(screens.thumbnails(shot, main_window)), 2,
                                    "the door palette shows fewer than two thumbnails")

    def test_a_door_and_a_window_go_into_the_walls(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_FITTINGS)
            shot = screens.wait_thumbnails(s, main_window, "door-palette")
            cells = screens.thumbnails(shot, main_window)
            plan = screens.plan_box(shot, main_window)
            room = screens.dark_box(shot, plan)
            self.assertIsNotNone(room, "the plan shows no room")
            left_wall = screens.wall_across(shot, plan, room, "left")
            top_wall = screens.wall_across(shot, plan, room, "top")
            for name, cell, wall, side in (("door", cells[screens.DOOR_THUMBNAIL], left_wall, (60, 20)),
                                           ("window", cells[screens.WINDOW_THUMBNAIL], top_wall, (20, 60))):
                s.click(cell.centre())
                before = s.shot(f"{name}-picked")
                s.click(wall)
                s.click((wall[0] + side[0], wall[1] + side[1]))
                s.key("Escape")
                screens.settle(s)
                after = s.shot(f"{name}-placed")
                share, bounds = before.changed(after, (wall[0] - 60, wall[1] - 60, 121, 121))
                self.assertGreater(share, 0.01, f"the {name} is not drawn in the wall at {wall}")


if __name__ == "__main__":
    main()
