#!/usr/bin/python3
"""An island pattern as a user makes and places it: a desk and a chair placed and selected by a
drag, registered through 編集 > 島パターンの新規登録, picked from the palette, turned with Tab
while it follows the pointer and placed; its grip dragged to add a column, then copied and pasted;
the plan draws it and the saved layout holds the two placed patterns with their parts beside the
two placed first."""

import glob
import os

import screens
from usersession import UserCase, main

# The parts palette's "島パターン" button, in pixels from the palette's corner (at 10, 51, 112 x 32).
ISLAND_BUTTON = (66, 67)
# The island palette's grid top (pixels from the palette's corner).
ISLAND_GRID = 88


class Island(UserCase):
    def test_a_pattern_registered_placed_turned_and_saved(self):
        with self.session() as s:
            # The pattern file goes into the case's own catalogue.
            data = screens.own_catalogue(s)
            main_window = screens.start_to_plan(s)
            room = screens.room_of(s.shot("plan"), main_window)
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            screens.choose_single_parts(s, main_window)
            spot = lambda fx, fy: (room[0] + int(room[2] * fx), room[1] + int(room[3] * fy))
            desk, chair = spot(0.25, 0.3), spot(0.25, 0.42)
            screens.place_part(s, main_window, screens.FOLDER_DESK, desk, False, "desk")
            screens.place_part(s, main_window, screens.FOLDER_CHAIR, chair, False, "chair")
            s.drag((desk[0] - 110, desk[1] - 70), (chair[0] + 110, chair[1] + 60))
            screens.settle(s)

            picture = s.shot("selected")
            x, y = screens.palette_origin(picture, main_window)
            s.click((x + ISLAND_BUTTON[0], y + ISLAND_BUTTON[1]))
            screens.settle(s)
            # 編集 > 島パターンの新規登録 (the palette's own menu offers the same item).
            screens.menu(s, main_window, "alt+e", "w")
            s.shot("registering")
            dialog = screens.wait_dialog(s, "the registration dialog", seconds=20)
            screens.settle(s)
            s.shot("registration", dialog)
            s.type("ISLAND1")
            s.key("Return")
            s.wait_gone("the registration dialog to close", dialog, 20)
            # The keyboard goes back to the main window, as a window manager gives it back.
            s.focus(main_window)
            screens.settle(s)

            _, cells = screens.wait_thumbnails(s, main_window, ISLAND_GRID, "island-palette")
            # The pattern file has a made-up name and holds the name typed, which the palette shows.
            patterns = glob.glob(os.path.join(data, "Layout", "**", "*.QFL"), recursive=True)
            self.assertEqual(len(patterns), 1, f"not one pattern file was written: {patterns}")
            with open(patterns[0], "rb") as f:
                self.assertIn("ISLAND1".encode("utf-16-le"), f.read(), "the pattern file lacks the name typed")
            s.click(cells[0].centre())
            at = spot(0.65, 0.55)
            s.move((at[0] - 40, at[1] - 40))
            s.move(at)
            s.key("Tab")
            before = s.shot("pattern-following")
            s.click(at)
            s.key("Escape")
            s.move((main_window.x + main_window.width - 5, main_window.y + main_window.height // 2))
            around = screens.around(at, 200)
            after = screens.wait_placed(s, before, around, "pattern")
            # Turned a quarter, the desk and the chair beside it stand side by side: wider than deep.
            placed = screens.dark_box(after, around)
            self.assertGreater(placed[2], placed[3], f"the pattern is not drawn turned ({placed})")

            # Selected, the pattern shows its grips; its right edge's middle grip dragged a width further
            # makes a second column of the arrangement.
            s.click((placed[0] + placed[2] // 4, placed[1] + placed[3] // 2))
            selected = s.wait_picture("the selected pattern shows no grips", "pattern-selected",
                                      lambda p: screens.pick_places(p, around), 20)
            grips = screens.pick_places(selected, around)
            left, right = min(x for x, _ in grips), max(x for x, _ in grips)
            top, bottom = min(y for _, y in grips), max(y for _, y in grips)
            grip = (right - 2, (top + bottom) // 2)
            s.drag(grip, (grip[0] + (right - left) + 10, grip[1]))
            wider = (at[0] - 200, at[1] - 200, 601, 401)
            s.wait_picture("the pattern did not grow a column", "pattern-stretched",
                           lambda p: screens.dark_box(p, wider)[2] > placed[2] * 3 // 2, 20)

            # Copied and pasted, a second placed pattern.
            s.key("ctrl+c")
            s.key("ctrl+v")
            screens.settle(s)
            s.shot("pattern-pasted")

            saved = screens.save_layout(s, main_window, "island.q3d")
            self.assertEqual(screens.stored_objects(saved, "Layout"), 2, "the saved layout holds no two patterns")
            self.assertEqual(screens.stored_objects(saved, "Part"), 10,
                             "the saved layout does not hold the two parts and both patterns' four")


if __name__ == "__main__":
    main()
