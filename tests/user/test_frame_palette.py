#!/usr/bin/python3
"""The drawing-frame palette used from the program: the frame layer shows the whole paper however
the plan was zoomed, and so does leaving it; on it a frame rectangle is drawn from the palette's
button, the frame is saved as a template, the default template and then the user's are picked
from the thumbnails, the plan shows the picked frame and the layout saved after each pick holds
it."""

import os

import screens
from usersession import UserCase, Window, main, wait_until

LAYER_FRAME = 1
# The frame palette's grid top and its rectangle and save buttons' centres, in pixels from the
# palette's corner; the grid's cells are 200 x 156 pixels, one a row, a thumbnail of 199 x 119
# at the cell's top with the title below.
FRAME_GRID = 168
RECT_BUTTON, SAVE_BUTTON = (202, 120), (124, 150)
CELL_HEIGHT, THUMBNAIL = 156, (199, 119)

# The user's templates go into the frame layer's folder of the data folder, by paper code.
USER_TEMPLATE = os.path.join("frame", "9", "会議室枠.Q3F")


def frame_thumbnails(picture, main_window):
    """The thumbnails in the grid: the cells whose picture shows dark frame lines."""
    x0, y0, w, h = screens.grid_box(picture, main_window, FRAME_GRID)
    cells = []
    for top in range(y0, y0 + h - THUMBNAIL[1], CELL_HEIGHT):
        cell = (x0, top, min(w, THUMBNAIL[0]), THUMBNAIL[1])
        dark = sum(1 for _, row in picture.rows(cell) for i in range(0, len(row), 3) if max(row[i:i + 3]) < 100)
        if dark < 50:
            break
        cells.append(Window(0, "thumbnail", *cell))
    return cells


def wait_frame_thumbnails(s, main_window, count, name):
    shot = s.wait_picture(f"the palette to show {count} templates", name,
                          lambda p: len(frame_thumbnails(p, main_window)) == count, 20)
    return frame_thumbnails(shot, main_window)


def whole_paper(picture, main_window):
    """Whether the plan shows the paper's whole frame: its border inside the plan, across most of
    it. The border is black on the frame layer and grey (faded) on the others, the grid lighter."""
    plan = screens.plan_box(picture, main_window)
    border = screens.dark_box(picture, plan, level=180)
    return (border is not None and border[2] > plan[2] // 2 and border[0] > plan[0] + 2
            and border[0] + border[2] < plan[0] + plan[2] - 2 and border[1] > plan[1] + 2
            and border[1] + border[3] < plan[1] + plan[3] - 2)


class FramePalette(UserCase):
    def zoom_in(self, s, main_window, name):
        """表示 > 拡大 (PageUp) three times: the paper no longer fits the plan."""
        s.focus(main_window)
        for _ in range(3):
            s.key("Prior")
            screens.settle(s, 0.5)
        s.wait_picture("zoomed in, the plan still shows the whole paper", name,
                       lambda p: not whole_paper(p, main_window), 20)

    def press(self, s, main_window, button):
        x, y = screens.palette_origin(s.shot("frame-palette"), main_window)
        s.click((x + button[0], y + button[1]))
        screens.settle(s, 0.5)

    def pick(self, s, main_window, index, name):
        """Clicks a template's thumbnail and answers the replacement question with its default, Yes."""
        cells = wait_frame_thumbnails(s, main_window, 2, f"{name}-thumbnails")
        s.click(cells[index].centre())
        question = s.wait_window("the question to replace the frame", lambda w: not screens.is_main(w)
                                 and w.width < 700 and w.height < 300, 20)
        s.shot(f"{name}-question", question)
        s.key("Return")
        s.wait_gone("the question", question)
        screens.settle(s)
        return self.zoom_all(s, main_window, f"{name}-picked")

    def zoom_all(self, s, main_window, name):
        """表示 > 全体表示: the whole drawing, the paper's frame with it."""
        screens.menu(s, main_window, "alt+v", "w")
        screens.settle(s)
        return s.shot(name, main_window)

    def test_a_frame_saved_as_template_and_picked_from_the_palette(self):
        with self.session() as s:
            template = os.path.join(screens.own_catalogue(s), USER_TEMPLATE)
            main_window = screens.start_to_plan(s)
            self.zoom_in(s, main_window, "zoomed-in")
            screens.choose_layer(s, main_window, LAYER_FRAME)
            s.wait_picture("the whole paper on the frame layer", "frame-layer",
                           lambda p: whole_paper(p, main_window), 20)
            wait_frame_thumbnails(s, main_window, 1, "default-template")

            # 図面枠用長方形: by size, 200 x 60 mm on the paper, apart from the walls.
            self.press(s, main_window, RECT_BUTTON)
            dialog = s.wait_window("the frame rectangle dialog", lambda w: w.name == "図面枠用長方形", 20)
            screens.settle(s, 0.5)
            s.key("alt+s")
            s.key("Tab")
            s.key("ctrl+a")
            s.type("200")
            s.key("Tab")
            s.key("ctrl+a")
            s.type("60")
            s.shot("rectangle-dialog", dialog)
            s.key("Return")
            s.wait_gone("the frame rectangle dialog", dialog)
            screens.settle(s)
            self.zoom_all(s, main_window, "rectangle-drawn")

            # 図面枠保存 under a name of the user's.
            self.press(s, main_window, SAVE_BUTTON)
            dialog = s.wait_window("the frame save dialog", lambda w: w.name == "図面枠保存", 20)
            screens.settle(s, 0.5)
            s.key("ctrl+a")
            s.type("会議室枠")
            s.key("Return")
            s.wait_gone("the frame save dialog", dialog)
            wait_until("the template file", lambda: os.path.exists(template), 20)
            wait_frame_thumbnails(s, main_window, 2, "two-templates")

            # The default template (listed last) in place of the drawn frame, then the user's.
            plain = self.pick(s, main_window, 1, "default")
            saved = screens.save_layout(s, main_window, "default.q3d")
            default_lines, default_groups = screens.stored_objects(saved, "Polyline"), screens.stored_objects(saved, "Group")
            self.pick(s, main_window, 0, "user")
            s.wait_picture("the plan does not show the picked frame's rectangle", "user-framed",
                           lambda p: plain.changed(p, screens.plan_box(p, main_window))[0] > 0.001, 20, main_window)
            user = screens.save_layout(s, main_window, "user.q3d")
            self.assertEqual(screens.stored_objects(user, "Polyline"), default_lines + 4,
                             "the saved layout does not hold the rectangle's four lines")
            self.assertEqual(screens.stored_objects(user, "Group"), default_groups + 1)

            # Leaving the frame layer shows the whole paper again.
            self.zoom_in(s, main_window, "zoomed-in-again")
            screens.choose_layer(s, main_window, screens.LAYER_FLOOR)
            s.wait_picture("the whole paper after the frame layer", "frame-layer-left",
                           lambda p: whole_paper(p, main_window), 20)


if __name__ == "__main__":
    main()
