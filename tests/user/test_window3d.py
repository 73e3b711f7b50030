#!/usr/bin/python3
"""The 3D window opened from the View menu shows the layout and turns with a drag."""

import screens
from usersession import UserCase, main


class Window3D(UserCase):
    def open_3d(self, s, main_window):
        """表示 > 3Dウィンドウ; answers the 3D frame, its drawing window and its first drawn picture."""
        screens.menu(s, main_window, "alt+v", "h")
        frame = s.wait_window("the 3D window", lambda w: w.name.startswith(screens.WINDOW_3D), 60)
        view = screens.view_3d(s, frame)
        shown = s.wait_picture("the 3D window to draw the layout", "3d-window",
                               lambda p: screens.drawn_3d(p, view.box()), 30)
        return frame, view, shown

    def test_the_3d_window_shows_the_room_and_turns_with_a_drag(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            _, view, shown = self.open_3d(s, main_window)
            middle = view.centre()
            s.drag(middle, (middle[0] + view.width // 6, middle[1]))
            screens.settle(s)
            turned = s.shot("3d-window-turned")
            share, _ = shown.changed(turned, view.box())
            self.assertGreater(share, 0.05, "a drag in the 3D window did not turn the view")

    def test_the_first_session_in_the_plan_and_in_the_3d_window(self):
        """The README's pictures: the plan after a first session and the same layout in 3D."""
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.first_session_layout(s, main_window)
            s.keep_picture(s.shot("first-session-plan", main_window), "first-session-plan.png")
            frame, _, _ = self.open_3d(s, main_window)
            s.keep_picture(s.shot("first-session-3d", frame), "first-session-3d.png")


if __name__ == "__main__":
    main()
