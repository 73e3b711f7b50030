#!/usr/bin/python3
"""A routed wire drawn from one desk to another with the telephone palette's wire button, undone and
redone, and kept in the saved layout."""

import os

import screens
from usersession import UserCase, main, wait_until

LAYER_TEL = 8
# The wiring palettes' wire button (dialog units: at 10, 61, 121 x 15).
WIRE_BUTTON = (70, 68)


class Wires(UserCase):
    def test_a_wire_between_two_desks(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            room = screens.room_of(s.shot("plan"), main_window)
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            screens.choose_single_parts(s, main_window)
            spot = lambda fx, fy: (room[0] + int(room[2] * fx), room[1] + int(room[3] * fy))
            first, second = spot(0.3, 0.35), spot(0.7, 0.65)
            for name, at in (("first-desk", first), ("second-desk", second)):
                screens.place_part(s, main_window, screens.FOLDER_DESK, at, False, name)

            screens.choose_layer(s, main_window, LAYER_TEL)
            screens.press_palette_button(s, main_window, WIRE_BUTTON)
            s.move((first[0] + 5, first[1] + 5))
            before = s.shot("wire-button")
            s.click(first)
            s.move((second[0] - 5, second[1] - 5))
            s.click(second)
            s.key("Escape")
            s.move((main_window.x + main_window.width - 5, main_window.y + main_window.height // 2))
            # The wire runs between the desks: outside both desks' middles, something new is drawn.
            between = (first[0] + 60, first[1] - 20, second[0] - first[0] - 120, second[1] - first[1] + 40)
            after = s.wait_picture("the wire is hardly drawn between the desks", "wire-drawn",
                                   lambda p: before.changed(p, between)[0] > 0.002, 20)

            s.key("ctrl+z")
            s.wait_picture("undo left the wire on the plan", "undone",
                           lambda p: after.changed(p, between)[0] > 0.001, 20)
            s.key("ctrl+y")
            s.wait_picture("redo did not bring the wire back as it was", "redone",
                           lambda p: after.changed(p, between)[0] < 0.001, 20)

            path = os.path.join(s.profile, "home", "wired.q3d")
            screens.save_as(s, main_window, path)
            data = wait_until("the layout to be saved", lambda: os.path.exists(path) and open(path, "rb").read(), 20)
            # The compound file's directory names the wire's storage in UTF-16.
            self.assertIn("Wire".encode("utf-16-le"), data, "the saved layout holds no wire")


if __name__ == "__main__":
    main()
