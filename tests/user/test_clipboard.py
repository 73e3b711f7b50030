#!/usr/bin/python3
"""A placed desk copied and pasted in the plan with the keyboard: Ctrl+C, Ctrl+V, the copy drawn
one grid step right and up of the desk, and the saved layout holding two parts."""

import os
import subprocess

import screens
from usersession import UserCase, main, wait_until


def stored_parts(path):
    """The top-level parts of a saved layout, counted by python3-olefile in its compound image."""
    with open(path, "rb") as f:
        image = f.read()[8:]
    script = ("import io, sys, olefile\n"
              "f = olefile.OleFileIO(io.BytesIO(sys.stdin.buffer.read()))\n"
              "names = ['/'.join(e) for e in f.listdir(streams=False, storages=True)]\n"
              "print(sum(1 for n in names if n.endswith('/Part') and '/DataList/Data.' in n))\n")
    result = subprocess.run(["/usr/bin/python3", "-c", script], input=image, capture_output=True, timeout=60,
                            check=True)
    return int(result.stdout)


class Clipboard(UserCase):
    def test_a_desk_copied_and_pasted_is_saved_twice(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            room = screens.room_of(s.shot("plan"), main_window)
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            screens.choose_single_parts(s, main_window)
            at = (room[0] + room[2] // 3, room[1] + room[3] // 2)
            _, placed = screens.place_part(s, main_window, screens.FOLDER_DESK, at, False, "desk")

            s.click(at)  # the desk selected
            screens.settle(s)
            s.key("ctrl+c")
            screens.settle(s)
            s.key("ctrl+v")
            screens.settle(s)
            s.move((main_window.x + main_window.width - 5, main_window.y + main_window.height // 2))
            pasted = s.wait_picture("the pasted desk", "pasted",
                                    lambda p: placed.changed(p, (at[0], at[1] - 200, 250, 200))[0] > 0.01, 20)
            self.assertIsNotNone(pasted)

            path = os.path.join(s.profile, "home", "two-desks.q3d")
            screens.save_as(s, main_window, path)
            wait_until("the layout to be saved", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 20)
            self.assertEqual(stored_parts(path), 2, "the saved layout does not hold the desk and its copy")


if __name__ == "__main__":
    main()
