#!/usr/bin/python3
"""Two desks and a chair picked in the parts palette (their folders chosen in its drop-down list by keys)
and placed in the room where the plan is clicked, one desk turned with Tab; the saved layout holds
the three parts more."""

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
                _, bounds = before.changed(after, (at[0] - 150, at[1] - 150, 301, 301))
                self.assertIsNotNone(bounds, f"no {name} is drawn where it was placed")
                placed[name] = bounds
            desk, turned, chair = placed["desk"], placed["turned-desk"], placed["chair"]
            self.assertGreater(desk[2], desk[3], f"the desk is not drawn wider than deep ({desk})")
            self.assertGreater(turned[3], turned[2], f"the desk turned with Tab is not drawn turned ({turned})")
            self.assertLess(chair[2] * chair[3], desk[2] * desk[3], "the chair is drawn no smaller than the desk")
            after = screens.stored_objects(screens.save_layout(s, main_window, "after.q3d"), "Part")
            self.assertEqual(after, parts + 3, "the saved layout does not hold the three parts placed")


if __name__ == "__main__":
    main()
