#!/usr/bin/python3
"""The property sheets of placed desks as a user works them: one desk opened with a double click and
made wider, undo giving the old desk back; two desks selected together, opened with Alt+Enter and
both made wider with the width's change box, undo giving both back."""

import screens
from usersession import UserCase, main

SHEET = "パーツのプロパティ"
WIDE = 2400


class PartSheets(UserCase):
    def test_one_desk_and_two_desks_made_wider_through_their_sheets(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            empty = s.shot("plan")
            room = screens.room_of(empty, main_window)
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            screens.choose_single_parts(s, main_window)
            spot = lambda fx, fy: (room[0] + int(room[2] * fx), room[1] + int(room[3] * fy))
            upper, lower = spot(0.5, 0.3), spot(0.5, 0.7)
            for name, at in (("upper", upper), ("lower", lower)):
                screens.place_part(s, main_window, screens.FOLDER_DESK, at, False, name)

            def width(picture, at):
                """The drawn width of the desk at a point: the changes against the empty room in a
                band across the room's inside."""
                band = (room[0] + room[2] // 10, at[1] - 20, room[2] * 8 // 10, 41)
                _, bounds = empty.changed(picture, band)
                self.assertIsNotNone(bounds, f"no desk is drawn at {at}")
                return bounds[2]

            placed = s.shot("placed")
            before = {at: width(placed, at) for at in (upper, lower)}

            # One desk: a double click opens its sheet.
            s.x("xdotool", "mousemove", "--sync", str(upper[0]), str(upper[1]), "click", "--repeat", "2",
                "--delay", "80", "1")
            self.change_width(s, "one-desk", lambda: s.key("alt+x"))
            wider = s.shot("one-wider")
            self.assertGreater(width(wider, upper), before[upper] * 1.5, "the desk was not drawn wider")
            self.assertLess(abs(width(wider, lower) - before[lower]), 4, "the other desk changed too")
            screens.menu(s, main_window, "alt+e", "u")  # 元に戻す
            screens.settle(s)
            self.assertLess(abs(width(s.shot("one-undone"), upper) - before[upper]), 4,
                            "undo did not give the old desk back")

            # Two desks: the second added with Shift, Alt+Enter opens the sheet of several parts.
            s.click(upper)
            s.x("xdotool", "keydown", "shift")
            s.click(lower)
            s.x("xdotool", "keyup", "shift")
            screens.settle(s, 0.5)
            s.key("alt+Return")
            # The width's change box is ticked by its mnemonic; the edit follows it.
            self.change_width(s, "two-desks", lambda: s.key("alt+x", "Tab"))
            wider = s.shot("two-wider")
            for at in (upper, lower):
                self.assertGreater(width(wider, at), before[at] * 1.5, f"the desk at {at} was not drawn wider")
            screens.menu(s, main_window, "alt+e", "u")
            screens.settle(s)
            undone = s.shot("two-undone")
            for at in (upper, lower):
                self.assertLess(abs(width(undone, at) - before[at]), 4, f"undo did not give the desk at {at} back")

    def change_width(self, s, name, to_width):
        sheet = s.wait_window(f"the {name} sheet", lambda w: w.name == SHEET, 20)
        screens.settle(s, 0.5)
        s.shot(name, sheet)
        to_width()
        s.key("ctrl+a")
        s.type(str(WIDE))
        s.key("Return")
        s.wait_gone(f"the {name} sheet to close", sheet, 20)
        screens.settle(s)


if __name__ == "__main__":
    main()
