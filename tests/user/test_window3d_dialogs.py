#!/usr/bin/python3
"""The 3D window's dialogs from its menus: lights, background, view points, the pick hint, the
movie file and full screen, each opened by its menu keys and acting on OK."""

import os

import screens
import usersession
from usersession import UserCase, main

# Template sizes and control boxes (dialog units) of the dialogs the cases click in.
LIGHT_SIZE = (242, 139)
LIGHT_RED, LIGHT_GREEN, LIGHT_BLUE = (38, 75, 26, 12), (38, 91, 26, 12), (38, 107, 26, 12)
LIGHT_PREVIEW, LIGHT_OK = (156, 106, 80, 14), (156, 122, 38, 14)
BACKGROUND_SIZE = (327, 99)
BACKGROUND_PLAIN, BACKGROUND_OK = (7, 8, 120, 10), (214, 78, 50, 14)
FOLDERS_SIZE = (263, 91)
FOLDERS_CREATE_TAB, FOLDERS_DELETE_TAB, FOLDERS_CLOSE = (146, 24, 26, 14), (174, 24, 26, 14), (210, 74, 50, 14)
NAME_SIZE = (163, 59)
NAME_CLASS, NAME_FOLDER, NAME_OK = (50, 6, 106, 12), (50, 22, 106, 12), (52, 40, 50, 14)
NEW_TAB = "UserEyeTab"


def find_folder(roots, name):
    """The folder of that name below any of the roots, or None."""
    for root in roots:
        for folder, subfolders, _ in os.walk(root):
            if name in subfolders:
                return os.path.join(folder, name)
    return None


def centre(box):
    return (box[0] + box[2] // 2, box[1] + box[3] // 2)


class Window3DDialogs(UserCase):
    def open_3d(self, s):
        main_window = screens.start_to_plan(s)
        screens.menu(s, main_window, "alt+v", "h")
        frame = s.wait_window("the 3D window", lambda w: w.name.startswith(screens.WINDOW_3D), 60)
        view = screens.view_3d(s, frame)
        s.wait_picture("the 3D window to draw the layout", "3d-window", lambda p: screens.drawn_3d(p, view.box()), 30)
        return frame, view

    def dialog(self, s, frame, keys, title):
        """Opens a dialog of the 3D window by its menu keys; answers its window."""
        screens.menu(s, frame, *keys)
        window = s.wait_window(f"the dialog {title!r}", lambda w: w.name == title, 20)
        screens.settle(s, 0.5)
        s.focus(window)
        return window

    def type_into(self, s, window, size, box, text):
        s.click(centre(screens.template_box(window, size, box)))
        s.key("ctrl+a")
        s.type(text)

    def test_light_settings_preview_and_ok_colour_the_scene(self):
        with self.session() as s:
            frame, view = self.open_3d(s)
            before = s.shot("before-lights")
            lights = self.dialog(s, frame, ("alt+s", "l"), "光源設定")
            for box, value in ((LIGHT_RED, "255"), (LIGHT_GREEN, "0"), (LIGHT_BLUE, "0")):
                self.type_into(s, lights, LIGHT_SIZE, box, value)
            s.click(centre(screens.template_box(lights, LIGHT_SIZE, LIGHT_PREVIEW)))
            screens.settle(s)
            previewed = s.shot("lights-previewed")
            share, _ = before.changed(previewed, view.box())
            self.assertGreater(share, 0.05, "Preview did not light the scene red")
            s.click(centre(screens.template_box(lights, LIGHT_SIZE, LIGHT_OK)))
            s.wait_gone("the light window to close on OK", lights)
            screens.settle(s)
            kept = s.shot("lights-kept")
            share, _ = previewed.changed(kept, view.box())
            self.assertLess(share, 0.05, "OK did not keep the previewed lights")

    def test_background_view_points_hint_movie_and_full_screen_dialogs(self):
        with self.session() as s:
            frame, view = self.open_3d(s)
            # 背景設定: a plain colour behind the scene (the default 128, 128, 255).
            background = self.dialog(s, frame, ("alt+s", "o"), "背景設定")
            s.click(centre(screens.template_box(background, BACKGROUND_SIZE, BACKGROUND_PLAIN)))
            s.click(centre(screens.template_box(background, BACKGROUND_SIZE, BACKGROUND_OK)))
            s.wait_gone("the background dialog to close on OK", background)
            corner = (view.x + 3, view.y + 3)
            s.wait_picture("the plain background", "background",
                           lambda p: all(abs(a - b) < 24 for a, b in zip(p.pixel(*corner), (128, 128, 255))), 10)

            # 視点登録 proposes a name; 視点切替 then lists the new view point.
            name = self.dialog(s, frame, ("alt+v", "m"), "視点名称")
            s.key("Return")
            s.wait_gone("the view-point name dialog to close on OK", name)
            switch = self.dialog(s, frame, ("alt+v", "s"), "視点切替")
            first_row = screens.template_box(switch, (219, 127), (7, 7, 150, 12), inset=2)
            s.wait_picture("the switch dialog to list the new view point", "view-point-switch",
                           lambda p: p.colours(first_row, limit=50) > 2, 10)
            s.key("Return")
            s.wait_gone("the switch dialog to close on OK", switch)

            # The pick hint, the movie file and full screen open and close.
            for keys, title in ((("alt+v", "q"), "壁・パーツの透明化"),
                                (("alt+f", "o"), "ウォークスルームービー出力"),
                                (("alt+v", "a"), "フルスクリーン表示 / 3Dテレビ出力")):
                window = self.dialog(s, frame, keys, title)
                s.shot(title, window)
                s.key("Escape" if title != "壁・パーツの透明化" else "Return")
                s.wait_gone(f"{title} to close", window)


    def test_parts_folders_are_created_and_deleted_from_the_main_menu(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            # ツール > パレットパーツ編集 > パーツフォルダの整理
            screens.menu(s, main_window, "alt+t", "m")
            s.key("c")
            folders = s.wait_window("the parts folder dialog", lambda w: w.name == "パーツフォルダの整理", 20)
            s.shot("parts-folders", folders)
            s.click(centre(screens.template_box(folders, FOLDERS_SIZE, FOLDERS_CREATE_TAB)))
            name = s.wait_window("the folder name dialog", lambda w: w.name == "フォルダ名入力", 10)
            self.type_into(s, name, NAME_SIZE, NAME_CLASS, "UserEye")
            self.type_into(s, name, NAME_SIZE, NAME_FOLDER, NEW_TAB)
            s.click(centre(screens.template_box(name, NAME_SIZE, NAME_OK)))
            s.wait_gone("the name dialog to close on OK", name)
            roots = [s.profile, os.path.dirname(usersession.PROGRAM)]
            created = find_folder(roots, NEW_TAB)
            self.assertIsNotNone(created, "the new tab's folder was not made")
            with open(os.path.join(created, "TABNAME.TXT"), "rb") as caption:
                self.assertEqual(caption.read(), b"UserEye")
            # The new tab is selected: delete it again, answering the question with Yes.
            s.click(centre(screens.template_box(folders, FOLDERS_SIZE, FOLDERS_DELETE_TAB)))
            question = s.wait_window("the delete question", lambda w: w.id not in (main_window.id, folders.id)
                                     and w.width < 700 and w.height < 400, 10)
            s.focus(question)
            s.key("Return")
            s.wait_gone("the delete question to close", question)
            screens.settle(s)
            self.assertFalse(os.path.exists(created), "the tab's folder was not deleted")
            s.click(centre(screens.template_box(folders, FOLDERS_SIZE, FOLDERS_CLOSE)))
            s.wait_gone("the parts folder dialog to close", folders)


if __name__ == "__main__":
    main()
