#!/usr/bin/python3
"""Looking around in the 3D window from the plan: with the setting EnableViewRound switched on, the
tool bar carries ３Ｄウィンドウで見回す; after its explanation, the eye and a point towards the view
clicked on the plan, the eye height chosen in its dialog, and the 3D window comes up turning around that point."""

import glob
import os

import screens
from usersession import UserCase, main

# The first tool bar's band, in pixels from the main window's corner.
TOOL_BAR = (0, 22, 900, 30)


def switch_on_view_round(profile):
    """Adds EnableViewRound to the Others section of the program's key in the user's registry file,
    as an administrator does; the program reads it at its next start."""
    path = glob.glob(os.path.join(profile, "config", "*", "registry.ini"))[0]
    with open(path, encoding="utf-8") as f:
        text = f.read()
    frame = next(line for line in text.splitlines() if line.lower().endswith("\\mainfrm]"))
    key = frame[1:-len("\\MainFrm]")]
    with open(path, "a", encoding="utf-8") as f:
        f.write(f'\n[{key}\\Others]\n"EnableViewRound"=dword:00000001\n')


def tool_bar(picture, main_window):
    x, y, width, height = TOOL_BAR
    return (main_window.x + x, main_window.y + y, width, height)


class LookAround(UserCase):
    def test_two_clicks_on_the_plan_turn_the_3d_window_around_its_point(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            without = s.shot("tool-bar-without")
            screens.save_layout(s, main_window, "look.q3d")  # nothing left to ask about on quitting
            screens.menu(s, main_window, "alt+f", "x")
            self.assertEqual(s.wait_program_end(30), 0, "the program did not end cleanly")
            switch_on_view_round(s.profile)

            main_window = screens.start_to_plan(s)
            bar = tool_bar(without, main_window)
            plan = s.wait_picture("the tool bar shows no button more with EnableViewRound", "plan",
                                  lambda p: p.changed(without, bar)[1] is not None, 20)
            # The button comes in after ここからここを見る: the first column where the bars differ.
            column = plan.changed(without, bar)[1][0]
            s.click((column + 10, bar[1] + bar[3] // 2))
            named = lambda w: w.name == "３Ｄウィンドウで見回す"
            explained = s.wait_window("the look-around explanation", named, 20)
            screens.settle(s, 0.5)
            s.shot("explained", explained)
            s.key("Return")
            s.wait_gone("the explanation to close", explained)

            room = screens.dark_box(plan, screens.plan_box(plan, main_window))
            self.assertIsNotNone(room, "the plan shows no room")
            s.click((room[0] + room[2] // 4, room[1] + room[3] // 2))  # the eye
            s.click((room[0] + room[2] * 3 // 4, room[1] + room[3] // 2))  # towards the view
            dialog = s.wait_window("the eye height dialog", named, 20)
            screens.settle(s, 0.5)
            s.shot("eye-height", dialog)
            s.key("Return")
            s.wait_gone("the eye height dialog to close", dialog)

            frame = s.wait_window("the 3D window", lambda w: w.name.startswith(screens.WINDOW_3D), 60)
            view = screens.view_3d(s, frame)
            first = s.wait_picture("the 3D window to draw the room", "looking",
                                   lambda p: screens.drawn_3d(p, view.box()), 30)
            s.wait_picture("the 3D view does not turn around the point", "looking-later",
                           lambda p: first.changed(p, view.box())[1] is not None, 20)


if __name__ == "__main__":
    main()
