#!/usr/bin/python3
"""The selection stored as a group part file through the Edit menu and brought back into the plan."""

import os
import shutil
import struct
import subprocess
import tempfile

import screens
from usersession import UserCase, main, wait_until


class GroupFiles(UserCase):
    def test_the_room_saved_as_a_group_file_comes_back_after_it_was_deleted(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            before = s.shot("room")
            plan = screens.plan_box(before, main_window)
            room = screens.dark_box(before, plan)
            self.assertIsNotNone(room, "the plan shows no room to store")

            screens.menu(s, main_window, "alt+e", "l")  # すべて選択
            path = os.path.join(s.profile, "home", "room.q3p")
            screens.menu(s, main_window, "alt+e", "b")  # グループ登録
            dialog = screens.wait_dialog(s, "the group save dialog")
            screens.settle(s, 0.5)
            s.shot("save-dialog", dialog)
            s.key("ctrl+a")
            s.type(path)
            s.key("Return")
            s.wait_gone("the group save dialog to close", dialog, 30)
            wait_until(f"the group file {path}", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30)
            self.check_file(path)

            s.focus(main_window)
            s.key("Delete")
            s.wait_picture("the plan emptied", "deleted", lambda p: screens.dark_box(p, plan) is None, 20)

            screens.menu(s, main_window, "alt+e", "h")  # グループ読込
            dialog = screens.wait_dialog(s, "the group open dialog")
            screens.settle(s, 0.5)
            empty = s.shot("open-dialog", dialog)
            s.type("room.q3p")
            # The preview frame below the file list (in the dialog's own pixels) shows the stored
            # room: its walls' outline, where the empty preview shows nothing dark.
            lower = (0, dialog.height * 2 // 3, dialog.width, dialog.height // 3)
            s.wait_picture("the open dialog shows no preview of the group file", "open-dialog-preview",
                           lambda p: empty.changed(p, lower)[0] > 0.005 and screens.dark_box(p, lower) is not None,
                           20, dialog)
            s.key("Return")
            s.wait_gone("the group open dialog to close", dialog, 30)
            back = s.wait_picture("the room back in the plan", "loaded",
                                  lambda p: screens.dark_box(p, plan) is not None, 30)
            loaded = screens.dark_box(back, plan)
            self.assertLess(abs(loaded[2] - room[2]), room[2] // 10 + 4, f"the room came back as {loaded}, was {room}")
            self.assertLess(abs(loaded[3] - room[3]), room[3] // 10 + 4, f"the room came back as {loaded}, was {room}")

    def check_file(self, path):
        """The file's head, its compound image and its preview metafile, read from outside."""
        with open(path, "rb") as f:
            data = f.read()
        self.assertEqual(data[:4], b"\xff\xfe\xff\x0c")
        self.assertEqual(data[4:28].decode("utf-16-le"), "Corbel Parts")
        self.assertEqual(struct.unpack_from("<d", data, 28)[0], 10.0)
        offset, size = struct.unpack_from("<ii", data, 36)
        self.assertEqual(size, offset - 44, "the storage image fills the space before the preview")
        self.assertEqual(data[44:52], bytes.fromhex("d0cf11e0a1b11ae1"), "no compound file image")
        preview = data[offset:]
        self.assertEqual(preview[40:44], b" EMF", "the preview is no enhanced metafile")
        self.assertEqual(struct.unpack_from("<I", preview, 48)[0], len(preview), "the metafile's length")
        converter = shutil.which("emf2svg-conv")
        if converter:
            with tempfile.TemporaryDirectory() as folder:
                emf, svg = os.path.join(folder, "p.emf"), os.path.join(folder, "p.svg")
                with open(emf, "wb") as f:
                    f.write(preview)
                subprocess.run([converter, "-i", emf, "-o", svg], check=True, timeout=60)
                with open(svg, encoding="utf-8", errors="replace") as f:
                    self.assertIn("<image", f.read())


if __name__ == "__main__":
    main()
