#!/usr/bin/python3
"""Part files and links dragged from other programs onto the plan and the palette: a desk is filed
in the parts layer's favourites and placed where it was dropped; a door dropped on the parts layer
switches to the fittings layer, says so and is filed in that layer's favourites; a desk's link
from a browser, dropped on the fittings layer, is downloaded, filed and placed on the parts layer;
a file dropped on the palette is filed and not placed."""

import contextlib
import os
import shutil
import subprocess

import screens
from usersession import UserCase, UserFailure, main, wait_until

DRAG_SOURCE = os.environ["TESSARO_DRAG_SOURCE"]
WEB_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "web", "test_server.py")
# The drag source's window, as it places itself (there is no window manager to move it).
SOURCE_POINT = (100, 60)
# The part the cases drag, in the catalogue.
DESK = os.path.join("parts", "デスク", "平机", "奥行700", "Desk1200x700.m3d")
# The title of the progress window over a link's download, which shows before the note.
DOWNLOAD_TITLE = "ダウンロード"


def drag_in(s, path, target):
    """Drags the file from the drag source program to the target point; answers whether the
    program took the drop."""
    source = subprocess.Popen([DRAG_SOURCE, path], env=s.env(), stdout=subprocess.PIPE, text=True,
                              start_new_session=True)
    try:
        wait_until("the drag source's window",
                   lambda: s.x("xdotool", "search", "--onlyvisible", "--name", "drag source",
                               check=False).strip(), 20)
        screens.settle(s, 0.5)
        s.drag(SOURCE_POINT, target, steps=20)
        outcome, _ = source.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        raise UserFailure("the drag did not end") from None
    finally:
        if source.poll() is None:
            source.kill()
    return outcome.strip() == "dropped"


@contextlib.contextmanager
def web_server(root):
    """The download tests' web server serving the folder; yields its port."""
    server = subprocess.Popen(["/usr/bin/python3", WEB_SERVER, "--root", root], stdout=subprocess.PIPE, text=True,
                              stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        yield int(server.stdout.readline())
    finally:
        server.kill()
        server.wait(timeout=10)
        server.stdout.close()


def answer_note(s, main_window, what):
    """Waits for the program's note (a box smaller than the main window) and closes it."""
    told = s.wait_window(what, lambda w: w.id != main_window.id and w.width < main_window.width // 2
                         and not screens.passing(w) and w.name != DOWNLOAD_TITLE, 30)
    s.focus(told)
    s.key("Return")
    s.wait_gone(what, told)


def filed(folder, name):
    return [os.path.join(at, name) for at, _, names in os.walk(folder) if name in names]


class Drops(UserCase):
    def test_part_files_dragged_onto_the_plan(self):
        with self.session() as s:
            data = screens.own_catalogue(s)
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            before = s.shot("before-drop")
            plan = screens.plan_box(before, main_window)
            # Inside the wizard's room near its right wall, where the plan is empty.
            target = (plan[0] + plan[2] * 7 // 8, plan[1] + plan[3] // 4)
            around = (target[0] - 40, target[1] - 40, 80, 80)
            self.assertIsNone(screens.dark_box(before, around), "the drop point is not empty")

            desk = os.path.join(s.profile, "temp", "DroppedDesk.m3d")
            shutil.copy(os.path.join(data, DESK), desk)
            self.assertTrue(drag_in(s, desk, target), "the program did not take the desk")
            wait_until("the desk filed in the parts layer's catalogue",
                       lambda: filed(os.path.join(data, "parts"), "DroppedDesk.m3d"), 20)
            s.focus(main_window)
            s.wait_picture("the desk placed at the drop point", "after-desk",
                           lambda p: screens.dark_box(p, around) is not None, 20)

            door = os.path.join(s.profile, "temp", "DroppedDoor.m3d")
            shutil.copy(os.path.join(data, "fit", "ドア", "開き戸", "片開き", "DoorSingleL.M3D"), door)
            self.assertTrue(drag_in(s, door, (target[0] - 200, target[1] + 200)),
                            "the program did not take the door")
            answer_note(s, main_window, "the note that the door went to the fittings layer")
            wait_until("the door filed in the fittings layer's catalogue",
                       lambda: filed(os.path.join(data, "fit"), "DroppedDoor.m3d"), 20)
            s.wait_picture("the fittings layer is not the current one", "after-door",
                           lambda p: [t.index for t in screens.layer_tabs(p, main_window) if t.selected]
                           == [screens.LAYER_FITTINGS], 20)

            # A desk's link from a browser, on the fittings layer: downloaded, told, filed and
            # placed on the parts layer.
            served = os.path.join(s.profile, "served")
            os.makedirs(served)
            shutil.copy(os.path.join(data, DESK), os.path.join(served, "LinkedDesk.m3d"))
            at = (target[0] - 250, target[1] + 250)
            near = (at[0] - 40, at[1] - 40, 80, 80)
            with web_server(served) as port:
                self.assertTrue(drag_in(s, f"http://127.0.0.1:{port}/root/LinkedDesk.m3d", at),
                                "the program did not take the link")
                answer_note(s, main_window, "the note that the desk went to the parts layer")
            wait_until("the linked desk filed in the parts layer's catalogue",
                       lambda: filed(os.path.join(data, "parts"), "LinkedDesk.m3d"), 20)
            s.focus(main_window)
            shown = s.wait_picture("the linked desk placed at the drop point", "after-link",
                                   lambda p: screens.dark_box(p, near) is not None, 20)
            self.assertEqual(screens.selected_tab(shown, main_window).index, screens.LAYER_PARTS)

            # A file dropped on the palette is filed in the folder shown, and nothing is placed.
            desk = os.path.join(s.profile, "temp", "PaletteDesk.m3d")
            shutil.copy(os.path.join(data, DESK), desk)
            palette = screens.palette_box(shown, main_window)
            plan = screens.plan_box(shown, main_window)
            before = s.wait_still("the plan before the drop on the palette", "before-palette-drop", plan)
            self.assertTrue(drag_in(s, desk, (palette[0] + palette[2] // 2, palette[1] + palette[3] * 3 // 4)),
                            "the program did not take the file on the palette")
            wait_until("the file filed in the parts layer's catalogue",
                       lambda: filed(os.path.join(data, "parts"), "PaletteDesk.m3d"), 20)
            s.focus(main_window)
            s.assert_unchanged("the plan changed after a drop on the palette", "after-palette-drop", before, plan)


if __name__ == "__main__":
    main()
