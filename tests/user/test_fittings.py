#!/usr/bin/python3
"""A door and a window picked in the door palette and placed in the walls of the wizard's room; the
opening each leaves in its wall is as wide as the fitting, with the wall whole beside it."""

import screens
from usersession import UserCase, main


ROOM_WIDTH = 15000


def opening_along(picture, at, vertical):
    """The length in pixels of the break in the wall's centre line around a point of it: the run of
    pixels not drawn as wall (lighter than the wall's grey)."""
    def wall(offset):
        x, y = (at[0], at[1] + offset) if vertical else (at[0] + offset, at[1])
        return max(picture.pixel(x, y)) < 170
    ends = []
    for step in (-1, 1):
        offset = 0
        while not wall(offset) and abs(offset) < 400:
            offset += step
        ends.append(offset)
    return ends[1] - ends[0] - 1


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
            # The wizard's room is 15 m across between the walls' centre lines.
            pixels_per_mm = room[2] / ROOM_WIDTH
            for name, thumbnail, side, inwards, width in (
                    ("door", screens.DOOR_THUMBNAIL, "left", (60, 20), 1600),
                    ("second door", screens.WINDOW_THUMBNAIL, "top", (20, 60), 800)):
                wall = screens.wall_across(shot, room, side)
                _, after = screens.place_fitting(s, main_window, thumbnail, wall, inwards, name)
                gap = opening_along(after, wall, side in ("left", "right"))
                self.assertLess(abs(gap - width * pixels_per_mm), 0.15 * width * pixels_per_mm,
                                f"the {name} of {width} mm leaves {gap / pixels_per_mm:.0f} mm of its wall open")


if __name__ == "__main__":
    main()
