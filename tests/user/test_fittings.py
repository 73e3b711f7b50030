#!/usr/bin/python3
"""The door palette's three folder lists choose among the shipped doors' and windows' tabs, classes
and kinds, each list showing its captions and each choice other thumbnails. Two doors picked there
and placed in the walls of the wizard's room; the opening each leaves in its wall is as wide as the
fitting, with the wall whole beside it. A hinged door put into a wall opens the way the second click
or a number key chooses, as the saved layout tells."""

from collections import Counter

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


# The height of an entry of a folder list's drop-down.
LIST_ENTRY = 17


def grid_of(picture, main):
    return screens.grid_box(picture, main, screens.DOOR_GRID)


def list_entries(session, main, level):
    """The entries a folder list of the door palette offers: its drop-down's height in entries."""
    picture = session.shot("folder-list")
    x, y = screens.palette_origin(picture, main)
    session.click((x + 11 + 100, y + screens.DOOR_FOLDERS + 25 * level + 10))
    popup = session.wait_window("the folder list's drop-down", lambda w: w.override and w.height > 10, 10)
    screens.settle(session, 0.3)
    session.shot(f"folder-list-{level + 1}", popup)
    session.key("Escape")
    session.wait_gone("the folder list's drop-down to close", popup, 10)
    return popup.height // LIST_ENTRY


class DoorsAndWindows(UserCase):
    def test_the_folder_lists_choose_tabs_classes_and_kinds(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_FITTINGS)
            # ドア / 引戸 / 引違い: the sliding door pair.
            shot, _ = screens.wait_thumbnails(s, main_window, screens.DOOR_GRID, "door-palette")
            x, y = screens.palette_origin(shot, main_window)
            for level in range(3):
                caption = (x + 15, y + screens.DOOR_FOLDERS + 25 * level + 4, 60, 13)
                self.assertGreaterEqual(shot.colours(caption, limit=4), 4, f"folder list {level + 1} shows no caption")
            # Two tabs (ドア and 窓), and below ドア / 開き戸 two kinds (両開き and 片開き).
            self.assertEqual(list_entries(s, main_window, 0), 2, "the tabs are not ドア and 窓")
            grids = {}
            for name, folders in (("window", screens.SLIDING_WINDOW), ("double", screens.DOUBLE_DOOR),
                                  ("single", screens.SINGLE_DOOR)):
                screens.choose_folders(s, main_window, folders, screens.DOOR_FOLDERS)
                # Thumbnails unlike those of every folder chosen before.
                grids[name] = s.wait_picture(f"the thumbnails of the {name} folder", f"{name}-folder",
                                             lambda p: screens.thumbnails(p, main_window, screens.DOOR_GRID) and
                                             all(p.changed(other, grid_of(p, main_window))[0] > 0.001
                                                 for other in [shot, *grids.values()]), 20)
            self.assertEqual(list_entries(s, main_window, 2), 2, "the kinds of 開き戸 are not 両開き and 片開き")
            self.assertTrue(s.program_running(), "the program ended while the folders were chosen")

    def test_two_doors_go_into_the_walls(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            shot = s.shot("plan")
            room = screens.room_of(shot, main_window)
            screens.choose_layer(s, main_window, screens.LAYER_FITTINGS)
            # The wizard's room is 15 m across between the walls' centre lines.
            pixels_per_mm = room[2] / ROOM_WIDTH
            for name, folders, side, inwards, width in (
                    ("door", screens.DOUBLE_DOOR, "left", (60, 20), 1600),
                    ("second door", screens.SINGLE_DOOR, "top", (20, 60), 800)):
                wall = screens.wall_across(shot, room, side)
                _, after = screens.place_fitting(s, main_window, folders, wall, inwards, name)
                gap = opening_along(after, wall, side in ("left", "right"))
                self.assertLess(abs(gap - width * pixels_per_mm), 0.15 * width * pixels_per_mm,
                                f"the {name} of {width} mm leaves {gap / pixels_per_mm:.0f} mm of its wall open")


    def test_a_hinged_door_opens_the_way_its_second_click_or_a_number_key_chooses(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            shot = s.shot("plan")
            room = screens.room_of(shot, main_window)
            before = Counter(screens.stored_doors(screens.save_layout(s, main_window, "before.q3d")))
            screens.choose_layer(s, main_window, screens.LAYER_FITTINGS)
            top = screens.wall_across(shot, room, "top")
            bottom = screens.wall_across(shot, room, "bottom")
            aside = (top[0] - room[2] // 4, top[1])
            # The second click chooses by where it falls from the door's middle: inside the room
            # (below the wall) to its right, the door opens inwards as drawn; above the wall to its
            # left (the plan's edge is close above it), turned round, the other hand. Key 1 chooses
            # the first direction, the reversed one.
            for name, wall, second in (("inwards", top, (20, 60)), ("outwards", aside, (-20, -20)),
                                       ("by key 1", bottom, "1")):
                screens.choose_folders(s, main_window, screens.SINGLE_DOOR, screens.DOOR_FOLDERS)
                _, cells = screens.wait_thumbnails(s, main_window, screens.DOOR_GRID, f"{name}-palette")
                s.focus(main_window)
                s.click(cells[0].centre())
                picked = s.shot(f"{name}-picked")
                s.click(wall)
                # The door waits in the wall for its direction: the choices show around it.
                s.wait_picture(f"the door put into the wall at {wall} shows no choices", f"{name}-choosing",
                               lambda p: picked.changed(p, screens.around(wall, 60))[0] > 0.01, 20)
                if isinstance(second, str):
                    s.key(second)
                else:
                    s.click((wall[0] + second[0], wall[1] + second[1]))
                s.key("Escape")
                screens.settle(s)
                self.assertTrue(s.program_running(), f"the program ended after the door placed {name}")
            after = Counter(screens.stored_doors(screens.save_layout(s, main_window, "after.q3d")))
            placed = sorted((after - before).elements())
            # (angle, reversed): inwards 0 as drawn, outwards turned round, key 1 reversed.
            self.assertEqual(placed, [(0.0, 0), (0.0, 1), (180.0, 0)])


if __name__ == "__main__":
    main()
