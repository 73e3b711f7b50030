#!/usr/bin/python3
"""パーツフォルダの整理 through the running program: from the main menu a parts tab is made and
deleted again on the disk. However the dialog closes (its 閉じる button, Esc), the program goes on
and its parts palette shows the catalogue again."""

import os

import screens
from usersession import UserCase, main, wait_until

# Template sizes and control boxes (dialog units) of the dialogs the case clicks in.
FOLDERS_SIZE = (263, 91)
FOLDERS_CREATE_TAB, FOLDERS_DELETE_TAB, FOLDERS_CLOSE = (146, 24, 26, 14), (174, 24, 26, 14), (210, 74, 50, 14)
NAME_SIZE = (163, 59)
NAME_CLASS, NAME_FOLDER, NAME_OK = (50, 6, 106, 12), (50, 22, 106, 12), (52, 40, 50, 14)
NEW_TAB = "UserEyeTab"


def find_folder(root, name):
    """The folder of that name below the root, or None."""
    for folder, subfolders, _ in os.walk(root):
        if name in subfolders:
            return os.path.join(folder, name)
    return None


def centre(box):
    return (box[0] + box[2] // 2, box[1] + box[3] // 2)


class FolderDialogs(UserCase):
    def open_folders(self, s, main_window):
        """ツール > パレットパーツ編集 > パーツフォルダの整理"""
        screens.menu(s, main_window, "alt+t", "m", "c")
        return s.wait_window("the parts folder dialog", lambda w: w.name == "パーツフォルダの整理", 20)

    def assert_catalogue_shown(self, s, main_window, how):
        screens.settle(s)
        self.assertTrue(s.program_running(), f"the program ended after {how} the dialog")
        screens.choose_layer(s, main_window, screens.LAYER_PARTS)
        screens.choose_single_parts(s, main_window)
        _, cells = screens.wait_thumbnails(s, main_window, screens.PARTS_GRID, "catalogue-after-" + how.split()[0])
        self.assertGreaterEqual(len(cells), 2, f"the parts palette shows no catalogue after {how}")

    def type_into(self, s, window, size, box, text):
        s.click(centre(screens.template_box(window, size, box)))
        s.key("ctrl+a")
        s.type(text)

    def test_parts_folders_are_created_and_deleted_from_the_main_menu(self):
        with self.session() as s:
            data = screens.own_catalogue(s)
            main_window = screens.start_to_plan(s)
            folders = self.open_folders(s, main_window)
            s.shot("parts-folders", folders)
            s.click(centre(screens.template_box(folders, FOLDERS_SIZE, FOLDERS_CREATE_TAB)))
            name = s.wait_window("the folder name dialog", lambda w: w.name == "フォルダ名入力", 10)
            self.type_into(s, name, NAME_SIZE, NAME_CLASS, "UserEye")
            self.type_into(s, name, NAME_SIZE, NAME_FOLDER, NEW_TAB)
            s.click(centre(screens.template_box(name, NAME_SIZE, NAME_OK)))
            s.wait_gone("the name dialog to close on OK", name)
            # The folder is made first and its caption written after it, while the folder dialog shows.
            def caption_written():
                folder = find_folder(data, NEW_TAB)
                return folder if folder and os.path.exists(os.path.join(folder, "TABNAME.TXT")) else None
            created = wait_until("the new tab's folder with its caption", caption_written, 30)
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
            wait_until("the tab's folder to be deleted", lambda: not os.path.exists(created), 30)
            s.click(centre(screens.template_box(folders, FOLDERS_SIZE, FOLDERS_CLOSE)))
            s.wait_gone("the parts folder dialog to close", folders)
            self.assert_catalogue_shown(s, main_window, "閉じる closed")

            folders = self.open_folders(s, main_window)
            s.focus(folders)
            s.key("Escape")
            s.wait_gone("the parts folder dialog to close on Esc", folders)
            self.assert_catalogue_shown(s, main_window, "Esc closed")


if __name__ == "__main__":
    main()
