#!/usr/bin/python3
"""Annotating the plan: a dimension line by three clicks, a text typed into the text dialog and
placed by a click, a distance measured by clicks with its result box, and the saved layout
holding the dimension and the text. Zoomed out until a text is far too small to be read, it still
marks its place with a stroke; zoomed back in, it is drawn again."""

import os
import re

import screens
from usersession import UserCase, main, wait_until


def room_points(picture, main_window):
    plan = screens.plan_box(picture, main_window)
    room = screens.dark_box(picture, plan)
    return room


# PageDown presses that take the text's default height below a readable size.
ZOOM_OUT_STEPS = 7


def zoom(s, key, plan, from_picture, name):
    """Presses a zoom key ZOOM_OUT_STEPS times, each time waiting for the plan to be drawn at the
    new zoom (every step redraws it); answers the picture of the last."""
    picture = from_picture
    for step in range(1, ZOOM_OUT_STEPS + 1):
        s.key(key)
        picture = s.wait_picture(f"the plan is not drawn anew after {key} number {step}", name,
                                 lambda p, last=picture: last.changed(p, plan)[1] is not None, 20)
    return picture


class Annotations(UserCase):
    def test_dimension_text_and_measurement(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            before = s.shot("plan")
            room = room_points(before, main_window)
            self.assertIsNotNone(room, "the plan shows no room to annotate")
            x0, y0 = room[0] + room[2] // 4, room[1] + room[3] // 3
            x1 = room[0] + room[2] * 3 // 4

            # ツール > 入力 > 寸法線: the two measured points and the line's place above them.
            screens.menu(s, main_window, "alt+t", "i", "d")
            screens.settle(s, 0.5)
            s.click((x0, y0))
            s.click((x1, y0))
            s.click(((x0 + x1) // 2, y0 - 40))
            band = (x0 + 10, y0 - 70, x1 - x0 - 20, 60)
            dimensioned = s.wait_picture("no dimension line is drawn above the two points", "dimension",
                                         lambda p: before.changed(p, band)[0] > 0.01, 20)

            at = ((x0 + x1) // 2, room[1] + room[3] * 2 // 3)
            screens.place_text(s, main_window, "ROOM", at)
            s.wait_picture("no text is drawn where it was placed", "text",
                           lambda p: dimensioned.changed(p, (at[0] - 60, at[1] - 30, 121, 61))[0] > 0.01, 20)

            # ツール > 距離測定: two clicks and the right button give the result box.
            screens.menu(s, main_window, "alt+t", "d")
            s.click((x0, y0 + 60))
            s.click((x1, y0 + 60))
            s.click((x1, y0 + 60), button=3)
            result = s.wait_window("the measuring result", lambda w: w.name == "距離測定結果", 20)
            screens.settle(s, 0.5)
            s.shot("measured", result)
            s.key("Escape")
            s.wait_gone("the result box to close", result)

            path = os.path.join(s.profile, "home", "annotated.q3d")
            screens.save_as(s, main_window, path)
            data = wait_until("the layout to be saved", lambda: os.path.exists(path) and open(path, "rb").read(), 20)
            # The dimension keeps its measured length as text ("8,000"), the text its own, in UTF-16.
            self.assertTrue(re.search(rb"(?:\d\x00)+,\x00(?:\d\x00){3}", data), "the saved layout holds no dimension")
            self.assertTrue("ROOM".encode("utf-16-le") in data, "the saved layout holds no text ROOM")

    def test_a_text_too_small_to_read_marks_its_place(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            room = room_points(s.shot("plan"), main_window)
            self.assertIsNotNone(room, "the plan shows no room to write in")
            at = (room[0] + room[2] // 2, room[1] + room[3] // 2)
            screens.place_text(s, main_window, "ROOM", at)
            plan = screens.plan_box(s.shot("text"), main_window)
            # The text input ends, and a click on the empty plan leaves the text unselected.
            s.key("Escape")
            screens.settle(s, 0.5)
            s.click((plan[0] + 40, plan[1] + 40))
            plain = s.wait_picture("the text still shows selected", "text-unselected",
                                   lambda p: not screens.pick_places(p, screens.around(at, 60)), 20)

            # 表示 > 縮小 (PageDown) until the text is far below a readable size.
            s.focus(main_window)
            far = zoom(s, "Next", plan, plain, "zoomed-out")
            s.key("ctrl+z")
            undone = s.wait_picture("zoomed out, the text leaves no mark where it lies", "text-undone",
                                    lambda p: far.changed(p, plan)[1] is not None, 20)
            _, mark = far.changed(undone, plan)
            self.assertLessEqual(mark[3], 3, f"zoomed out, the text is more than a stroke: {mark}")
            self.assertGreaterEqual(mark[2], 2, f"zoomed out, the text's stroke is not as long as the text: {mark}")

            # Back at the first zoom the text is drawn again, readable.
            s.key("ctrl+y")
            redone = s.wait_picture("redo did not bring the text back", "text-redone",
                                    lambda p: p.changed(undone, plan)[1] is not None, 20)
            near = zoom(s, "Prior", plan, redone, "zoomed-in")
            s.key("ctrl+z")
            undone = s.wait_picture("zoomed in again, the text is not drawn", "zoomed-in-undone",
                                    lambda p: near.changed(p, plan)[1] is not None, 20)
            _, text = near.changed(undone, plan)
            self.assertGreater(text[3], 6, f"zoomed in again, the text is still a stroke: {text}")


if __name__ == "__main__":
    main()
