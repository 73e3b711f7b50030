#!/usr/bin/python3
"""A door and a window picked in the door palette and placed in the walls of the wizard's room."""

import screens
from usersession import UserCase, main


class DoorsAndWindows(UserCase):
    def test_the_door_palette_shows_the_catalogue(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_FITTINGS)
            _, cells = screens.wait_thumbnails(s, main_window, screens.DOOR_GRID, "door-palette")
            self.assertGreaterEqual(len(cells), 2, "the door palette shows fewer than two thumbnails")

    def test_a_door_and_a_window_go_into_the_walls(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            shot = s.shot("plan")
            room = screens.room_of(shot, main_window)
            screens.choose_layer(s, main_window, screens.LAYER_FITTINGS)
            for name, thumbnail, side, inwards in (("door", screens.DOOR_THUMBNAIL, "left", (60, 20)),
                                                   ("window", screens.WINDOW_THUMBNAIL, "top", (20, 60))):
                wall = screens.wall_across(shot, room, side)
                before, after = screens.place_fitting(s, main_window, thumbnail, wall, inwards, name)
                share, _ = before.changed(after, (wall[0] - 60, wall[1] - 60, 121, 121))
                self.assertGreater(share, 0.01, f"the {name} is not drawn in the wall at {wall}")


if __name__ == "__main__":
    main()
