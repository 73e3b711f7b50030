#!/usr/bin/python3
"""Where the file dialogs of グループ登録, イメージ保存, 開く, DXF読込 and DXF書出 open: in the folder their
command keeps (the last one chosen in it; DXF input and output share theirs, also from one start to
the next), and before a command kept one, in the folder where the user last chose a file, never in
the home folder. A bare name typed into a dialog's name field is taken in the folder the dialog
opened in: where a saved file lands tells where its dialog opened, and an open dialog whose folder
lacks the file named does not close."""

import os
import shutil

import screens
from usersession import UserCase, main, wait_until

# A drawing of one line, in the text form.
LINE = "".join(f"{code}\r\n{value}\r\n" for code, value in [
    (0, "SECTION"), (2, "ENTITIES"),
    (0, "LINE"), (8, "線"), (10, 0), (20, 0), (11, 40000), (21, 40000),
    (0, "ENDSEC"), (0, "EOF")])


def wait_title(session, window, title):
    """Waits until the window's title bar text is the title."""
    wait_until(f"the title {title!r}", lambda: (session.window_info(window.id) or window).name == title, 20)


class DialogFolders(UserCase):
    def bare_name(self, s, main_window, keys, what, name):
        """Opens a dialog by its menu keys and types a name without a folder into it."""
        screens.menu(s, main_window, *keys)
        screens.type_into_file_dialog(s, what, name)

    def wait_file(self, path):
        wait_until(f"the file {path}", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30)

    def test_each_dialog_opens_where_its_command_last_chose_a_file(self):
        with self.session() as s:
            home = os.path.join(s.profile, "home")
            plans, drawings, pictures = (os.path.join(home, name) for name in ("plans", "drawings", "pictures"))
            for folder in (plans, drawings, pictures):
                os.makedirs(folder)
            with open(os.path.join(drawings, "line.dxf"), "w", encoding="cp932") as f:
                f.write(LINE)
            main_window = screens.start_to_plan(s)

            # A layout saved into the plans folder: グループ登録, not used yet, opens there.
            screens.save_as(s, main_window, os.path.join(plans, "plan.q3d"))
            self.wait_file(os.path.join(plans, "plan.q3d"))
            screens.menu(s, main_window, "alt+e", "l")  # すべて選択: a group to store
            self.bare_name(s, main_window, ("alt+e", "b"), "the group save dialog", "group.q3p")
            self.wait_file(os.path.join(plans, "group.q3p"))

            # イメージ保存 chosen in the pictures folder once opens there again; グループ登録 keeps its
            # own folder all the same.
            screens.menu(s, main_window, "alt+f", "g")
            screens.type_into_file_dialog(s, "the picture dialog", os.path.join(pictures, "first.bmp"))
            self.wait_file(os.path.join(pictures, "first.bmp"))
            self.bare_name(s, main_window, ("alt+f", "g"), "the picture dialog", "second.bmp")
            self.wait_file(os.path.join(pictures, "second.bmp"))
            screens.menu(s, main_window, "alt+e", "l")
            self.bare_name(s, main_window, ("alt+e", "b"), "the group save dialog", "again.q3p")
            self.wait_file(os.path.join(plans, "again.q3p"))

            # DXF書出 into the drawings folder; 開く, not used yet, opens there, where the last file
            # was chosen (the folder holds a copy of the layout).
            screens.menu(s, main_window, "alt+f", "h")
            screens.type_into_file_dialog(s, "the DXF output dialog", os.path.join(drawings, "plan.dxf"))
            self.wait_file(os.path.join(drawings, "plan.dxf"))
            shutil.copyfile(os.path.join(plans, "plan.q3d"), os.path.join(drawings, "copy.q3d"))
            self.bare_name(s, main_window, ("alt+f", "o"), "the open dialog", "copy.q3d")
            wait_title(s, main_window, "copy.q3d - テッサロ")
            screens.menu(s, main_window, "alt+f", "x")
            self.assertEqual(s.wait_program_end(30), 0, "the program did not end cleanly")

            # The next start, with a layout on the command line: DXF読込 opens in the folder DXF書出
            # chose.
            s.start_program(os.path.join(plans, "plan.q3d"))
            main_window = screens.wait_main(s)
            screens.settle(s)
            s.focus(main_window)
            before = s.shot("before-import")
            self.bare_name(s, main_window, ("alt+f", "f"), "the DXF input dialog", "line.dxf")
            plan = screens.plan_box(before, main_window)
            s.wait_picture("the drawing in the plan", "imported", lambda p: before.changed(p, plan)[0] > 0.002, 20)
            self.assertEqual([name for name in os.listdir(home) if name.endswith((".q3p", ".bmp", ".dxf", ".q3d"))], [],
                             "a file went into the home folder")


if __name__ == "__main__":
    main()
