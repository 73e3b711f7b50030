#!/usr/bin/python3
"""The drawing-frame palette used from the program: on the frame layer a frame rectangle is drawn
from the palette's button, the frame is saved as a template, the default template and then the
user's are picked from the thumbnails, and the layout saved after each pick holds the picked
frame."""

import os
import subprocess

import screens
from usersession import UserCase, main, wait_until

LAYER_FRAME = 1
# The frame palette's grid top and its rectangle and save buttons' centres, in pixels from the
# palette's corner.
FRAME_GRID = 168
RECT_BUTTON, SAVE_BUTTON = (202, 120), (124, 150)



def stored_objects(path, word):
    """The objects of a class word in a saved layout's drawing list, counted by python3-olefile."""
    with open(path, "rb") as f:
        image = f.read()[8:]
    script = ("import io, sys, olefile\n"
              "f = olefile.OleFileIO(io.BytesIO(sys.stdin.buffer.read()))\n"
              "names = ['/'.join(e) for e in f.listdir(streams=False, storages=True)]\n"
              f"print(sum(1 for n in names if n.endswith('/{word}') and '/DataList/Data.' in n))\n")
    result = subprocess.run(["/usr/bin/python3", "-c", script], input=image, capture_output=True, timeout=60,
                            check=True)
    return int(result.stdout)


def find_file(root, name):
    for folder, _, files in os.walk(root):
        if name in files:
            return os.path.join(folder, name)
    return None


class FramePalette(UserCase):
    def press(self, s, main_window, button):
        x, y = screens.palette_origin(s.shot("frame-palette"), main_window)
        s.click((x + button[0], y + button[1]))
        screens.settle(s, 0.5)

    def pick(self, s, main_window, index, name):
        """Clicks a template's thumbnail and answers the replacement question with its default, Yes."""
        _, cells = screens.wait_thumbnails(s, main_window, FRAME_GRID, f"{name}-thumbnails")
        s.click(cells[index].centre())
        question = s.wait_window("the question to replace the frame", lambda w: not screens.is_main(w)
                                 and w.width < 700 and w.height < 300, 20)
        s.shot(f"{name}-question", question)
        s.key("Return")
        s.wait_gone("the question", question)
        screens.settle(s)
        return s.shot(f"{name}-picked", main_window)

    def save(self, s, main_window, name):
        path = os.path.join(s.profile, "home", name)
        screens.save_as(s, main_window, path)
        wait_until(f"the layout {name} to be saved", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 20)
        return path

    def test_a_frame_saved_as_template_and_picked_from_the_palette(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, LAYER_FRAME)
            _, cells = screens.wait_thumbnails(s, main_window, FRAME_GRID, "default-template")
            self.assertEqual(len(cells), 1, "the palette does not show the A4 default template alone")

            # 図面枠用長方形: by size, 150 x 100 mm on the paper.
            self.press(s, main_window, RECT_BUTTON)
            dialog = s.wait_window("the frame rectangle dialog", lambda w: w.name == "図面枠用長方形", 20)
            screens.settle(s, 0.5)
            s.key("alt+s")
            s.key("Tab")
            s.key("ctrl+a")
            s.type("150")
            s.key("Tab")
            s.key("ctrl+a")
            s.type("100")
            s.shot("rectangle-dialog", dialog)
            s.key("Return")
            s.wait_gone("the frame rectangle dialog", dialog)
            screens.settle(s)

            # 図面枠保存 under a name of the user's.
            self.press(s, main_window, SAVE_BUTTON)
            dialog = s.wait_window("the frame save dialog", lambda w: w.name == "図面枠保存", 20)
            screens.settle(s, 0.5)
            s.key("ctrl+a")
            s.type("会議室枠")
            s.key("Return")
            s.wait_gone("the frame save dialog", dialog)
            wait_until("the template file", lambda: find_file(s.profile, "会議室枠.Q3F"), 20)
            _, cells = screens.wait_thumbnails(s, main_window, FRAME_GRID, "two-templates")
            self.assertEqual(len(cells), 2, "the saved template is not listed beside the default one")

            # The default template (listed last) in place of the drawn frame, then the user's.
            plain = self.pick(s, main_window, 1, "default")
            saved = self.save(s, main_window, "default.q3d")
            default_lines, default_groups = stored_objects(saved, "Polyline"), stored_objects(saved, "Group")
            framed = self.pick(s, main_window, 0, "user")
            share, _ = plain.changed(framed, screens.plan_box(framed, main_window))
            self.assertGreater(share, 0.001, "the plan does not show the picked frame's rectangle")
            user = self.save(s, main_window, "user.q3d")
            self.assertEqual(stored_objects(user, "Polyline"), default_lines + 4,
                             "the saved layout does not hold the rectangle's four lines")
            self.assertEqual(stored_objects(user, "Group"), default_groups + 1)


if __name__ == "__main__":
    main()
