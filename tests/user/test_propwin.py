#!/usr/bin/python3
"""The part property window as a user meets it: a desk picked in the parts palette brings up the
window beside the palette with the part's texts and its model turning in the preview; Esc hides it, and so does its 閉じる, whose button shows whole."""

import screens
from usersession import UserCase, main

TITLE = "詳細ウィンドウ"
# The preview inside the window, as the window lays it out.
PREVIEW = (12, 21, 148, 125)
# The close button of the narrow form (a part without a photo).
CLOSE = (555, 158, 64, 18)


def dark(pixel):
    return sum(pixel) < 3 * 128


class PropertyWindow(UserCase):
    def test_a_picked_part_shows_its_property_window(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            cells = screens.desk_thumbnails(s, main_window)
            s.click(cells[0].centre())
            window = s.wait_window("the part property window", lambda w: w.name == TITLE, 20)
            self.assertEqual((window.width, window.height), (625, 180), "the window is not the narrow form")
            self.assertLess(window.x - cells[0].centre()[0], 300, "the window is not beside the palette")
            texts = (172, 5, 440, 150)
            # The model comes into the preview shaded once it has loaded; a busy machine takes a while.
            first = s.wait_picture("the texts and the shaded model", "property-window",
                                   lambda p: p.colours(texts) > 8 and p.colours(PREVIEW) > 8, 15, window)
            s.wait_picture("the model in the preview does not turn", "property-window-turned",
                           lambda p: first.changed(p, PREVIEW)[0] > 0, 15, window)

            s.key("Escape")
            s.wait_gone("the property window to hide", window, 10)

            # Picked again: 閉じる shows its button's frame whole (its bottom edge and its right
            # edge), and a click on it hides the window while the program goes on.
            s.click(cells[1].centre())
            window = s.wait_window("the part property window again", lambda w: w.name == TITLE, 20)
            shown = s.wait_picture("the texts again", "property-window-close", lambda p: p.colours(texts) > 8, 15, window)
            x, y, w, h = CLOSE
            self.assertTrue(any(dark(shown.pixel(x + w // 2, y + h - 1 - d)) for d in range(2)),
                            "the close button's bottom edge is cut")
            self.assertTrue(any(dark(shown.pixel(x + w - 1 - d, y + h // 2)) for d in range(2)),
                            "the close button's right edge is missing")
            s.click((window.x + x + w // 2, window.y + y + h // 2))
            s.wait_gone("the property window to close by 閉じる", window, 10)
            self.assertTrue(s.program_running(), "the program ended with the property window")


if __name__ == "__main__":
    main()
