#!/usr/bin/python3
"""The 3D window opened from the View menu shows the layout and turns with a drag."""

import screens
from usersession import UserCase, main


class Window3D(UserCase):
    def test_the_3d_window_shows_the_layout_and_turns_with_a_drag(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.first_session_layout(s, main_window)
            plan_picture = s.shot("first-session-plan", main_window)
            s.keep_picture(plan_picture, "first-session-plan.png")
            screens.menu(s, main_window, "alt+v", "h")
            frame = s.wait_window("the 3D window", lambda w: w.name.startswith(screens.WINDOW_3D), 60)
            view = screens.view_3d(s, frame)
            shown = s.wait_picture("the 3D window to draw the layout", "3d-window",
                                   lambda p: screens.drawn_3d(p, view.box()), 30)
            self.assertTrue(screens.drawn_3d(shown, view.box()))
            s.keep_picture(s.shot("first-session-3d", frame), "first-session-3d.png")
            middle = view.at(view.width // 2, view.height // 2)
            s.drag(middle, (middle[0] + view.width // 6, middle[1]))
            screens.settle(s)
            turned = s.shot("3d-window-turned")
            share, _ = shown.changed(turned, view.box())
            self.assertGreater(share, 0.05, "a drag in the 3D window did not turn the view")


if __name__ == "__main__":
    main()
