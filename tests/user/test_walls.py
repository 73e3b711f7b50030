#!/usr/bin/python3
"""Walls drawn by clicks: a run of walls round a room, closed by a click on its first corner. On the
天井 layer a ceiling and a beam drawn from their palette buttons; a circle of the size asked first;
a layer tab that ends the running input, so that the next line lands on the new layer. Ctrl+Z in a
run of walls takes back its last corner, not the walls drawn before, and leaves the plan clean."""

import struct

import screens
from usersession import UserCase, main


class Walls(UserCase):
    def test_a_run_of_walls_by_clicks_draws_the_room(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_FLOOR)
            screens.press_palette_button(s, main_window, screens.WALL_RUN_BUTTON)
            before = s.shot("wall-button")
            plan = screens.plan_box(before, main_window)
            room = screens.dark_box(before, plan)
            self.assertIsNotNone(room, "the plan shows no room to draw in")
            # A smaller room inside the wizard's room, away from its walls.
            x0, y0 = room[0] + room[2] // 4, room[1] + room[3] // 4
            x1, y1 = room[0] + room[2] * 3 // 4, room[1] + room[3] * 3 // 4
            corners = [(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)]
            for corner in corners:
                s.click(corner)
            s.key("Escape")
            # The grid snap may move a wall up to half a grid step from the clicks: each wall is
            # looked for around the middle between its two corners.
            sides = [screens.around(((ax + bx) // 2, (ay + by) // 2), 40)
                     for (ax, ay), (bx, by) in zip(corners, corners[1:])]
            after = s.wait_picture("no wall is drawn between some two corners", "walls-drawn",
                                   lambda p: all(before.changed(p, side)[0] > 0.008 for side in sides), 20)
            inside = (x0 + (x1 - x0) // 3, y0 + (y1 - y0) // 3, (x1 - x0) // 3, (y1 - y0) // 3)
            share, _ = before.changed(after, inside)
            self.assertLess(share, 0.05, "the drawing spilled into the middle of the new room")
            s.key("ctrl+z")
            s.wait_picture("undo left the walls as they were", "undone",
                           lambda p: after.changed(p, (x0 - 15, y0 - 15, x1 - x0 + 30, y1 - y0 + 30))[0] > 0.001, 20)

    def test_ctrl_z_in_a_run_of_walls_takes_back_its_last_corner(self):
        with self.session() as s:
            # Input goes on after each wall, so that the run after the first wall needs no button.
            screens.write_settings(s, "Parameter", {"ContinuousInput": "dword:00000001"})
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_FLOOR)
            origin = screens.palette_origin(s.shot("floor-palette"), main_window)
            s.click((origin[0] + WALL_RUN_PIXEL[0], origin[1] + WALL_RUN_PIXEL[1]))
            screens.settle(s, 0.5)
            before = s.shot("wall-button")
            room = screens.dark_box(before, screens.plan_box(before, main_window))
            self.assertIsNotNone(room, "the plan shows no room to draw in")
            spot = lambda fx, fy: (room[0] + int(room[2] * fx), room[1] + int(room[3] * fy))
            park = (main_window.x + main_window.width - 5, main_window.y + main_window.height // 2)
            # A wall drawn first, and finished: the edit that undo must leave alone.
            first = (spot(0.3, 0.3), spot(0.7, 0.3))
            for corner in first:
                s.click(corner)
            s.click(first[1], button=3)
            s.move(park)
            first_wall = screens.around(((first[0][0] + first[1][0]) // 2, first[0][1]), 30)
            drawn = s.wait_picture("the first wall is not drawn", "first-wall",
                                   lambda p: before.changed(p, first_wall)[0] > 0.008, 20)
            # A run begun below it: two corners, the pointer on to a third; Ctrl+Z takes back the
            # second corner, and the run goes on from the first to a corner clicked now.
            a, b, c = spot(0.2, 0.6), spot(0.6, 0.6), spot(0.2, 0.85)
            s.click(a)
            s.click(b)
            s.move(spot(0.6, 0.85))
            screens.settle(s, 0.5)
            s.key("ctrl+z")
            s.click(c)
            s.click(c, button=3)
            s.move(park)
            taken_back = screens.around(((a[0] + b[0]) // 2, a[1]), 30)
            kept = screens.around((a[0], (a[1] + c[1]) // 2), 30)
            after = s.wait_picture("no wall is drawn from the first corner to the one clicked after Ctrl+Z",
                                   "run-after-undo", lambda p: drawn.changed(p, kept)[0] > 0.008, 20)
            self.assertLessEqual(drawn.changed(after, first_wall)[0], 0.002,
                                 "Ctrl+Z took back the wall drawn before the run")
            self.assertLessEqual(drawn.changed(after, taken_back)[0], 0.002,
                                 "the corner taken back left a wall or a piece of rubber band")
            # Between the run's corners, away from its walls, nothing is left of the rubber band.
            inside = (a[0] + 40, a[1] + 20, b[0] - a[0] - 80, c[1] - a[1] - 40)
            self.assertLessEqual(drawn.changed(after, inside)[0], 0.002, "the plan keeps pieces of the rubber band")
            self.assertTrue(s.program_running())

    def test_ceiling_beam_circle_and_a_line_after_a_tab_switch(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            room = screens.room_of(s.shot("plan"), main_window)
            spot = lambda fx, fy: (room[0] + int(room[2] * fx), room[1] + int(room[3] * fy))
            screens.choose_layer(s, main_window, LAYER_CEILING)
            origin = screens.palette_origin(s.shot("ceiling-palette"), main_window)
            # 天井 by its diagonal, then 梁 by its diagonal, each by two clicks.
            for name, button, corners in (("ceiling", CEILING_RECT_BUTTON, (spot(0.2, 0.2), spot(0.5, 0.5))),
                                          ("beam", BEAM_RECT_BUTTON, (spot(0.6, 0.3), spot(0.8, 0.4)))):
                s.click((origin[0] + button[0], origin[1] + button[1]))
                screens.settle(s, 0.5)
                before = s.shot(f"{name}-button")
                for corner in corners:
                    s.click(corner)
                s.move((main_window.x + main_window.width - 5, main_window.y + main_window.height // 2))
                between = (corners[0][0], corners[0][1], corners[1][0] - corners[0][0] + 1,
                           corners[1][1] - corners[0][1] + 1)
                s.wait_picture(f"no {name} is drawn between the two clicks", f"{name}-drawn",
                               lambda p: before.changed(p, between)[0] > 0.005, 20)

            # 円: Escape in its size dialog starts nothing; 3000 by 3000 draws a circle of that size.
            plain = s.shot("before-circle")
            screens.menu(s, main_window, "alt+t", "i", "c")
            dialog = s.wait_window("the circle's size dialog", lambda w: w.name == CIRCLE_DIALOG)
            s.key("Escape")
            s.wait_gone("the circle's size dialog to close", dialog)
            self.assertTrue(s.program_running(), "the program ended when the size dialog was cancelled")
            screens.menu(s, main_window, "alt+t", "i", "c")
            dialog = s.wait_window("the circle's size dialog", lambda w: w.name == CIRCLE_DIALOG)
            s.shot("circle-dialog", dialog)
            s.key("ctrl+a")
            s.type("3000")
            s.key("Tab", "ctrl+a")
            s.type("3000")
            s.key("Return")
            s.wait_gone("the circle's size dialog to close", dialog)
            park = (main_window.x + main_window.width - 5, main_window.y + main_window.height // 2)
            s.move(park)
            # The picture the circle is told from once the plan is drawn again where the dialog stood.
            before = s.wait_picture("the plan to be drawn again where the size dialog stood", "circle-asked",
                                    lambda p: p.changed(plain, dialog.box())[1] is None, 20)
            at = spot(0.5, 0.75)
            s.move((at[0] - 30, at[1] - 30))
            s.move(at)
            s.click(at)
            s.move((main_window.x + main_window.width - 5, main_window.y + main_window.height // 2))
            drawn = s.wait_picture("no circle is drawn where the plan was clicked", "circle-drawn",
                                   lambda p: before.changed(p, screens.around(at, 200))[1] is not None, 20)
            _, circle = before.changed(drawn, screens.around(at, 200))
            self.assertLess(abs(circle[2] - circle[3]), 4, f"the circle is not drawn round ({circle})")

            # A line begun on the 天井 layer ends with the tab switch: no rubber band follows the
            # pointer from its first point any more. The next line goes on 床・壁.
            # The edit tool bar's 選択 button shows the select mode that runs, and lets go of it
            # when the line input starts.
            selecting = s.shot("select-mode")
            # The size dialog closed may have left the keyboard nowhere: the plan gets it back.
            s.focus(main_window)
            s.key("ctrl+l")
            s.wait_picture("the 選択 button looks the same in the select mode and in the line input", "line-mode",
                           lambda p: selecting.changed(p, SELECT_BUTTON_AT(main_window))[0] > 0.05, 20)
            s.click(spot(0.1, 0.9))
            screens.choose_layer(s, main_window, screens.LAYER_FLOOR)
            shots = []
            for point in (spot(0.3, 0.8), spot(0.45, 0.85)):
                s.move(point)
                screens.settle(s, 0.5)
                shots.append(s.shot("after-the-switch"))
            share, _ = shots[0].changed(shots[1], (room[0] + room[2] // 10 + 3, room[1] + room[3] * 3 // 4,
                                                   room[2] * 35 // 100, room[3] // 7))
            self.assertLess(share, 0.0005, "the line begun on the 天井 layer still follows the pointer")
            s.key("ctrl+l")
            s.click(spot(0.1, 0.6))
            s.click(spot(0.4, 0.6))
            s.click(spot(0.4, 0.6), button=3)
            screens.settle(s)
            path = screens.save_layout(s, main_window, "ceiling.q3d")
            self.assertEqual(screens.stored_layers(path, "Ceiling"), [LAYER_CEILING])
            self.assertEqual(screens.stored_layers(path, "Beam"), [LAYER_CEILING])
            self.assertTrue(screens.stored_bytes(path, struct.pack("<dd", 3000.0, 3000.0)),
                            "the saved circle is not 3000 by 3000")
            self.assertEqual(screens.stored_layers(path, "Polyline"), [screens.LAYER_FLOOR],
                             "the line drawn after the tab switch is not on the 床・壁 layer alone")


# The title of the size dialog of ツール › 入力 › 円.
CIRCLE_DIALOG = "円入力"
# The 天井 layer's tab, and its palette's rectangle buttons for 天井 and 梁 (pixels from the palette's corner).
LAYER_CEILING = 7
CEILING_RECT_BUTTON, BEAM_RECT_BUTTON = (124, 91), (124, 212)
# The palette's 壁（連続） button (pixels from the palette's corner).
WALL_RUN_PIXEL = (123, 223)
# The first button of the edit tool bar, 選択, below the standard tool bar.
SELECT_BUTTON_AT = lambda main: (main.x + 2, main.y + 58, 26, 26)


if __name__ == "__main__":
    main()
