#!/usr/bin/python3
"""Part files dragged from another program onto the plan: a desk is filed in the parts layer's
favourites and placed where it was dropped; a door dropped on the parts layer switches to the
fittings layer, says so once and is filed in that layer's favourites."""

import os
import shutil
import subprocess

import screens
from usersession import UserCase, UserFailure, main, wait_until

DRAG_SOURCE = os.environ["TESSARO_DRAG_SOURCE"]
# The drag source's window, as it places itself (there is no window manager to move it).
SOURCE_POINT = (100, 60)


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
            shutil.copy(os.path.join(data, "parts", "Desk", "Flat", "Standard", "Desk1200x700.m3d"), desk)
            self.assertTrue(drag_in(s, desk, target), "the program did not take the desk")
            wait_until("the desk filed in the parts layer's catalogue",
                       lambda: filed(os.path.join(data, "parts"), "DroppedDesk.m3d"), 20)
            s.focus(main_window)
            s.wait_picture("the desk placed at the drop point", "after-desk",
                           lambda p: screens.dark_box(p, around) is not None, 20)

            door = os.path.join(s.profile, "temp", "DroppedDoor.m3d")
            shutil.copy(os.path.join(data, "fit", "DoorSingleL.M3D"), door)
            self.assertTrue(drag_in(s, door, (target[0] - 200, target[1] + 200)),
                            "the program did not take the door")
            told = s.wait_window("the message that the door went to the fittings layer",
                                 lambda w: w.id != main_window.id and w.width < main_window.width // 2, 20)
            s.key("Return")
            s.wait_gone("the message", told)
            wait_until("the door filed in the fittings layer's catalogue",
                       lambda: filed(os.path.join(data, "fit"), "DroppedDoor.m3d"), 20)
            self.assertEqual(screens.selected_tab(s.shot("after-door"), main_window).index,
                             screens.LAYER_FITTINGS, "the fittings layer is not the current one")


if __name__ == "__main__":
    main()
