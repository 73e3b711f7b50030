#!/usr/bin/python3
"""The keyboard after the file dialogs. Every file dialog of the main window (開く,
名前を付けて保存, the DXF and CBS files, イメージ保存, 画像を読み込む, the group files) and the 3D
window's picture dialog, closed by キャンセル, by Esc and by its open or save button, leaves the keys
with the window it opened over: alt+f pressed next, without a click, opens that window's File menu.
A 3D picture saved into a folder that does not exist is refused with a message in Japanese that
names why, and the keys are with the 3D window again once the message closes."""

import os
import shutil

import screens
import usersession
from usersession import UserCase, UserFailure, main, wait_until

# The file dialogs of the main window: what each is, the menu keys that open it, and the name a
# save dialog is given when its save button closes it (None: closed by キャンセル and Esc only, as
# its open button would change the layout).
MAIN_DIALOGS = [
    ("the open dialog", ("alt+f", "o"), "sample.q3d"),
    ("the save dialog", ("alt+f", "a"), "saved.q3d"),
    ("the DXF input dialog", ("alt+f", "f"), None),
    ("the DXF output dialog", ("alt+f", "h"), "plan.dxf"),
    ("the CBS save dialog", ("alt+f", "c"), "plan.cbs"),
    ("the CBS open dialog", ("alt+f", "l"), None),
    ("the picture dialog", ("alt+f", "g"), "plan.bmp"),
    ("the picture input dialog", ("alt+f", "j"), None),
    ("the group open dialog", ("alt+e", "h"), None),
    ("the group save dialog", ("alt+e", "b"), "group.q3p"),
]
# The button that confirms a file dialog stands straight above キャンセル.
BUTTON_ROWS = 30


def cancel_button(picture, dialog):
    """The キャンセル button on the screen: the button with the red cross at the dialog's right edge."""
    reds = [(x, y) for y in range(picture.height) for x in range(max(0, picture.width - 120), picture.width)
            if (lambda c: c[0] > 150 and c[1] < 90 and c[2] < 90)(picture.pixel(x, y))]
    if not reds:
        raise UserFailure("the file dialog shows no キャンセル button")
    return (dialog.x + sum(x for x, _ in reds) // len(reds), dialog.y + sum(y for _, y in reds) // len(reds))


def inside(window, point):
    return window.x <= point[0] < window.x + window.width and window.y <= point[1] < window.y + window.height


class FileDialogKeys(UserCase):
    def close(self, s, dialog, how, path, what):
        """Closes the dialog by Esc, by a click on キャンセル, or by a click on its save or open button
        after the path is typed into its name field."""
        picture = s.shot(what.replace(" ", "-"), dialog)
        if how == "Esc":
            s.key("Escape")
        else:
            cancel = cancel_button(picture, dialog)
            if how == "キャンセル":
                s.click(cancel)
            else:
                s.key("ctrl+a")
                s.type(path)
                # The name field's completion list, where it shows, would take the click on the
                # button: a click on the field's label takes it away first.
                s.click((dialog.x + 40, cancel[1] - BUTTON_ROWS))
                s.click((cancel[0], cancel[1] - BUTTON_ROWS))
        s.wait_gone(f"{what} to close by {how}", dialog, 30)

    def assert_keys_reach(self, s, window, after):
        """alt+f, with no click before it, opens the File menu of the window."""
        s.key("alt+f")
        try:
            menu = wait_until(f"the File menu of {window.name} to open by alt+f",
                              lambda: next((w for w in s.windows() if w.override and inside(window, (w.x, w.y))),
                                           None), 20)
        except UserFailure:
            s.shot("no-menu")
            raise UserFailure(f"no key reached {window.name} after {after}")
        s.shot("menu-after", menu)
        s.key("Escape")
        wait_until("the File menu to close", lambda: not any(w.override for w in s.windows()), 20)
        s.key("Escape")  # the menu bar leaves the keys' choice of its menus
        self.assertTrue(s.program_running(), f"the program ended after {after}")

    def open_dialog(self, s, window, keys, what, others=()):
        screens.menu(s, window, *keys)
        dialog = screens.wait_dialog(s, what, others)
        screens.settle(s, 0.5)
        return dialog

    def test_the_keys_after_the_main_windows_file_dialogs(self):
        with self.session() as s:
            home = os.path.join(s.profile, "home")
            os.makedirs(home, exist_ok=True)
            sample = os.path.join(home, "sample.q3d")
            shutil.copyfile(os.path.join(os.path.dirname(usersession.PROGRAM), "data", "sample", "サンプル.q3d"),
                            sample)
            s.start_program(sample)
            main_window = screens.wait_main(s)
            screens.settle(s)
            for what, keys, name in MAIN_DIALOGS:
                for how in ("Esc", "キャンセル") + (("its button",) if name else ()):
                    if keys == ("alt+e", "b"):
                        screens.menu(s, main_window, "alt+e", "l")  # すべて選択: a group to store
                    dialog = self.open_dialog(s, main_window, keys, what)
                    path = os.path.join(home, name) if name else None
                    self.close(s, dialog, how, path, what)
                    if how == "its button" and path != sample:
                        wait_until(f"the file {name}", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30)
                    self.assert_keys_reach(s, main_window, f"{what} closed by {how}")

    def test_the_keys_after_the_3d_pictures_dialog_and_a_picture_into_a_missing_folder(self):
        with self.session() as s:
            # The daily log writes down every message box the program shows.
            screens.write_settings(s, "Environment", {"Logging": "dword:00000001"})
            main_window = screens.start_to_plan(s)
            screens.menu(s, main_window, "alt+v", "h")
            frame = s.wait_window("the 3D window", lambda w: w.name.startswith(screens.WINDOW_3D), 60)
            view = screens.view_3d(s, frame)
            s.wait_picture("the 3D window to draw the layout", "3d-window", lambda p: screens.drawn_3d(p, view.box()), 30)
            missing = os.path.join(s.profile, "home", "no-such-folder", "view.bmp")
            for how in ("Esc", "キャンセル", "its button"):
                dialog = self.open_dialog(s, frame, ("alt+f", "g"), "the 3D picture dialog", (frame,))
                self.close(s, dialog, how, missing, "the 3D picture dialog")
                if how == "its button":
                    message = s.wait_window("the message that the picture was not saved",
                                            lambda w: w.width < 900 and w.height < 400 and w.id != frame.id
                                            and not screens.is_main(w) and not screens.passing(w), 60)
                    # A window just mapped shows what was beneath it until it is painted: the box is
                    # there for the user once its plain grey face shows.
                    s.wait_picture("the message to be painted", "missing-folder-message",
                                   lambda p: len(set(p.pixel(3, 3))) == 1 and p.pixel(3, 3)[0] > 200
                                   and p.share_unlike(p.pixel(3, 3)) < 0.5, 30, message)
                    text = wait_until("the message written down in the daily log",
                                      lambda: [t for t in screens.logged_messages(s) if "保存に失敗しました" in t], 20)
                    self.assertTrue(any("no-such-folder" in t and "フォルダまたはファイルが見つかりません" in t
                                        for t in text), text)
                    self.assertFalse(any("No such file" in t for t in text), text)
                    s.key("Return")
                    s.wait_gone("the message to close", message, 20)
                    self.assertFalse(os.path.exists(os.path.dirname(missing)))
                    after = "the message of the picture not saved"
                else:
                    after = f"the 3D picture dialog closed by {how}"
                self.assert_keys_reach(s, frame, after)


if __name__ == "__main__":
    main()
