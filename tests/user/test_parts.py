#!/usr/bin/python3
"""Two desks and a chair picked in the parts palette and placed in the room, one desk turned with Tab."""

import screens
from usersession import UserCase, main


class Parts(UserCase):
    def place(self, s, main_window, folder, at, turn=False, name="part"):
        """Picks the first part of a catalogue folder and places it at a point; answers the changed box."""
        screens.choose_part_folder(s, main_window, folder)
        shot = screens.wait_thumbnails(s, main_window, f"{name}-folder")
        cells = screens.thumbnails(shot, main_window)
        self.assertTrue(cells, f"the parts palette shows no {name}")
        s.click(cells[0].centre())
        s.move((at[0] - 40, at[1] - 40))
        s.move(at)
        if turn:
            s.key("Tab")
        before = s.shot(f"{name}-following")
        s.click(at)
        s.key("Escape")
        s.move((at[0], at[1] + 400))
        screens.settle(s)
        after = s.shot(f"{name}-placed")
        _, bounds = before.changed(after, (at[0] - 150, at[1] - 150, 301, 301))
        self.assertIsNotNone(bounds, f"no {name} is drawn where it was placed")
        return bounds

    def test_two_desks_and_a_chair_placed_one_desk_turned(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            screens.choose_single_parts(s, main_window)
            shot = s.shot("parts-palette")
            room = screens.dark_box(shot, screens.plan_box(shot, main_window))
            self.assertIsNotNone(room, "the plan shows no room")
            spot = lambda fx, fy: (room[0] + int(room[2] * fx), room[1] + int(room[3] * fy))
            desk = self.place(s, main_window, screens.FOLDER_DESK, spot(0.3, 0.4), name="desk")
            turned = self.place(s, main_window, screens.FOLDER_DESK, spot(0.7, 0.4), turn=True, name="turned-desk")
            chair = self.place(s, main_window, screens.FOLDER_CHAIR, spot(0.3, 0.7), name="chair")
            self.assertGreater(desk[2], desk[3], f"the desk is not drawn wider than deep ({desk})")
            self.assertGreater(turned[3], turned[2], f"the desk turned with Tab is not drawn turned ({turned})")
            self.assertLess(chair[2] * chair[3], desk[2] * desk[3], "the chair is drawn no smaller than the desk")


if __name__ == "__main__":
    main()
