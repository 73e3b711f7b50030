#!/usr/bin/python3
"""Two desks and a chair picked in the parts palette (their folders chosen in its drop-down list by keys)
and placed in the room where the plan is clicked, one desk turned with Tab; the saved layout holds
the three parts more. A desktop computer set on a desk stands on the desk's top. A picked desk's
status line names the catalogue folders it lies in, in Japanese."""

import os
import shutil

import screens
from usersession import UserCase, main


class Parts(UserCase):
    def test_the_parts_palette_shows_the_catalogue(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            screens.choose_single_parts(s, main_window)
            _, cells = screens.wait_thumbnails(s, main_window, screens.PARTS_GRID, "parts-palette")
            self.assertGreaterEqual(len(cells), 2, "the parts palette shows fewer than two thumbnails")

    def test_two_desks_and_a_chair_placed_one_desk_turned(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            room = screens.room_of(s.shot("plan"), main_window)
            parts = screens.stored_objects(screens.save_layout(s, main_window, "before.q3d"), "Part")
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            screens.choose_single_parts(s, main_window)
            spot = lambda fx, fy: (room[0] + int(room[2] * fx), room[1] + int(room[3] * fy))
            placed = {}
            for name, folder, at, turn in (("desk", screens.FOLDER_DESK, spot(0.3, 0.4), False),
                                           ("turned-desk", screens.FOLDER_DESK, spot(0.7, 0.4), True),
                                           ("chair", screens.FOLDER_CHAIR, spot(0.3, 0.7), False)):
                before, after = screens.place_part(s, main_window, folder, at, turn, name)
                placed[name] = before.changed(after, screens.around(at, 150))[1]
            desk, turned, chair = placed["desk"], placed["turned-desk"], placed["chair"]
            self.assertGreater(desk[2], desk[3], f"the desk is not drawn wider than deep ({desk})")
            self.assertGreater(turned[3], turned[2], f"the desk turned with Tab is not drawn turned ({turned})")
            self.assertLess(chair[2] * chair[3], desk[2] * desk[3], "the chair is drawn no smaller than the desk")
            after = screens.stored_objects(screens.save_layout(s, main_window, "after.q3d"), "Part")
            self.assertEqual(after, parts + 3, "the saved layout does not hold the three parts placed")

    def test_the_status_line_names_the_picked_desks_folders(self):
        """The status line of the shipped desk picked in the parts palette, and that of the same desk
        picked where the test laid it into the small items as デスク / 平机 / 奥行700: the same text,
        the catalogue's folders named in Japanese."""
        with self.session() as s:
            data = screens.own_catalogue(s)
            folders = os.path.join("デスク", "平机", "奥行700")
            os.makedirs(os.path.join(data, "acssry", folders))
            shutil.copy(os.path.join(data, "parts", folders, "Desk1000x700.m3d"), os.path.join(data, "acssry", folders))
            main_window = screens.start_to_plan(s)
            status = (main_window.x, main_window.y + main_window.height - 24, main_window.width // 2, 24)
            lines = []
            for name, layer, entries, lists, grid in (
                    ("parts", screens.LAYER_PARTS, (screens.FOLDER_DESK,), screens.PARTS_FOLDERS, screens.PARTS_GRID),
                    ("small-items", LAYER_ACCESSORY, (DESK_AMONG_ACCESSORIES,), screens.DOOR_FOLDERS, screens.DOOR_GRID)):
                screens.choose_layer(s, main_window, layer)
                if layer == screens.LAYER_PARTS:
                    screens.choose_single_parts(s, main_window)
                screens.choose_folders(s, main_window, entries, lists)
                before, cells = screens.wait_thumbnails(s, main_window, grid, f"{name}-desk")
                # Picked, with the pointer still on the palette: the status line describes the desk.
                s.click(cells[0].centre())
                shown = s.wait_picture(f"the status line to describe the desk of the {name}", f"{name}-picked",
                                       lambda p: ink(p, status) and ink(p, status) != ink(before, status), 20)
                lines.append(ink(shown, status))
            self.assertEqual(lines[0], lines[1], "the shipped desk's folders are not named デスク / 平机 / 奥行700")

    def test_a_computer_set_on_a_desk_stands_on_its_top(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            at = screens.place_desk_in_room(s, main_window)
            screens.choose_layer(s, main_window, LAYER_ACCESSORY)
            screens.choose_folders(s, main_window, COMPUTER_FOLDER, screens.DOOR_FOLDERS)
            screens.place_first_thumbnail(s, main_window, screens.DOOR_GRID, at, False, "computer")
            path = screens.save_layout(s, main_window, "computer.q3d")
            self.assertEqual(screens.stored_part_heights(path), [0.0, 700.0],
                             "the computer does not stand on the desk's top, 700 mm above the floor")


def ink(picture, box, level=110):
    """The dark pixels of the box, as places from its upper left corner."""
    return {(x, y) for y, row in picture.rows(box) for x in range(len(row) // 3) if max(row[3 * x:3 * x + 3]) < level}


# The accessories' layer tab, and the entries of its palette's folder lists that lead to the desktop
# computers (OA機器 / パソコン).
LAYER_ACCESSORY = 6
COMPUTER_FOLDER = (0, 1)
# The entry of a デスク tab among the small items' (after OA機器 and グリーン).
DESK_AMONG_ACCESSORIES = 2


if __name__ == "__main__":
    main()
