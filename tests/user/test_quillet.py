#!/usr/bin/python3
"""Quillet started as the 3D window starts it, on a saved layout, against the local HTTPS stand-in
of the service: the member signs in on the start dialog, uploads to the open member area, and
the service receives the converted archive; closing the start dialog ends Quillet, which removes
the handed-over scene however the dialog was closed. 説明 without a browser says that the page
cannot be shown, on the start dialog and on the upload dialog. Without a keyring the
remembered password goes to a file of the user's alone, and the user is told so. A new user's sign-up
wizard shows its header picture beside the page's title. A visitor uploads to the free area and
deletes an item there; a member lists, changes and deletes the uploaded data, makes, renames and deletes a folder, shows and saves a folder's QR code,
which zbarimg reads back, and uploads to the closed area."""

import contextlib
import json
import os
import subprocess
import tempfile

import screens
import usersession
import xclient
from usersession import UserCase, main, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = os.path.dirname(usersession.PROGRAM)
QUILLET = os.path.join(BIN, "Quillet", "Quillet")
FIXTURE = os.path.join(os.path.dirname(BIN), "tests", "quillet_scene_fixture")
SERVER = os.path.join(HERE, "..", "converter", "service", "aerie_server.py")
START_TITLE = "エアリーサーバーへの登録・管理"
SIGN_UP_TITLE = "エアリー「プロエリア」サービスの利用登録"
NOTICE_TITLE = "スマートフォンで見る／エアリー"
# The start dialog's template size and its sign-up button (dialog units).
START_SIZE = (370, 267)
# The white band of the start dialog's three header lines.
HEADER_BAND = (0, 0, 370, 38)
SIGN_UP_BUTTON = (290, 126, 70, 14)
WAIT_SIZE = (200, 64)
# The two colours of the sign-up wizard's header picture (its figure and its badge).
HEADER_FIGURE, HEADER_BADGE = (0x3B, 0x6E, 0xA5), (0x3F, 0x9A, 0x3F)


class Service:
    """aerie_server.py on a free port of 127.0.0.1, with the CA it made."""

    def __init__(self, items=()):
        self.work = tempfile.mkdtemp(prefix="quillet-service-")
        with open(os.path.join(self.work, "items.json"), "w", encoding="utf-8") as f:
            json.dump(list(items), f, ensure_ascii=False)
        self.process = subprocess.Popen(["/usr/bin/python3", SERVER, self.work, "good"], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, start_new_session=True)
        self.port = 0
        while not self.port:
            line = self.process.stdout.readline()
            if not line:
                raise usersession.UserFailure("the test service did not start")
            if line.startswith("PORT "):
                self.port = int(line.split()[1])

    def requests(self):
        path = os.path.join(self.work, "requests.jsonl")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def stop(self):
        self.process.kill()
        self.process.wait(timeout=10)
        self.process.stdout.close()


def find_window(s, title, process):
    for wid in s.x("xdotool", "search", "--onlyvisible", "--name", title, check=False).split():
        window = s.window_info(int(wid))
        if window and window.width > 200:
            return window
    return None


def count_near(picture, colour, box, tolerance=24):
    """How many pixels of the box lie within tolerance of the colour in every channel."""
    count = 0
    for _, row in picture.rows(box):
        for i in range(0, len(row), 3):
            if all(abs(row[i + c] - colour[c]) <= tolerance for c in range(3)):
                count += 1
    return count


# The title of the box in which the progress window says that the upload is done.
UPLOADED_TITLE = "エアリーサーバーへの登録"


def close_upload_end(s):
    """Waits for the progress window's last word, the box saying that the layout is registered
    (which shows once the service has answered the upload), keeps its picture and closes it with
    Return."""
    done = s.wait_window("the box saying that the upload is done",
                         lambda w: w.name.split(" — ")[0] == UPLOADED_TITLE, 60)
    s.shot("uploaded", done)
    s.focus(done)
    s.key("Return")
    s.wait_gone("the box saying that the upload is done to close", done)


@contextlib.contextmanager
def quillet_at_start(case, items=(), browser=True):
    """The service stand-in (holding the items given) and Quillet started as the 3D window starts
    it, on a saved layout, with the service's settings (without browser, on a desktop that has no
    program to open a page with); yields the service, the session, Quillet's process, its start
    dialog (focused) and the scene's path."""
    service = Service(items)
    try:
        with case.session() as s:
            env = s.env()  # makes the profile's folders
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)  # a desktop without a keyring
            if not browser:
                # No opener, browser or desktop to find one by: the programs' folder is empty.
                empty = os.path.join(s.profile, "no-programs")
                os.makedirs(empty, exist_ok=True)
                env["PATH"] = empty
                for name in ("BROWSER", "DEFAULT_BROWSER", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID"):
                    env.pop(name, None)
            config = os.path.join(s.profile, "config", "tessaro")
            os.makedirs(config, exist_ok=True)
            with open(os.path.join(config, "registry.ini"), "w", encoding="utf-8") as f:
                f.write("[Software\\Korvath\\Aerie\\Converter]\n"
                        f'"ServiceHost"="127.0.0.1:{service.port}"\n'
                        f'"ServiceCaFile"="{os.path.join(service.work, "ca.pem")}"\n')
            scene = os.path.join(s.profile, "temp", "無題-1.m3d")
            subprocess.run([FIXTURE, scene], check=True, timeout=60)
            log = open(os.path.join(s.shots, "quillet.log"), "ab")
            quillet = subprocess.Popen([QUILLET, scene, "0", "/DELETE", "/REG", "Software\\Korvath\\Tessaro"],
                                       env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
            s.program = quillet  # the session's windows are Quillet's
            try:
                start = wait_until("the start dialog", lambda: find_window(s, START_TITLE, quillet), 60)
                s.focus(start)
                yield service, s, quillet, start, scene
            finally:
                if quillet.poll() is None:
                    quillet.kill()
                    quillet.wait(timeout=10)
                log.close()
    finally:
        service.stop()


class QuilletUpload(UserCase):
    def test_a_member_signs_in_and_uploads_the_handed_over_layout(self):
        with quillet_at_start(self) as (service, s, quillet, start, scene):
            shown = s.wait_painted("the start dialog", "start-dialog", start, 8)
            # The header band's three lines stand off the dialog's left edge by the margin of
            # the controls under it (8 dialog units), not at the edge.
            x, y, w, h = screens.template_box(start, START_SIZE, HEADER_BAND)
            inked = [i // 3 for _, row in shown.rows((0, y - start.y, w, h))
                     for i in range(0, len(row), 3) if sum(row[i:i + 3]) < 3 * 128]
            margin, _, _, _ = screens.template_box(start, START_SIZE, (8, 0, 0, 0))
            self.assertTrue(inked, "the header band shows no text")
            self.assertGreaterEqual(min(inked), margin - start.x - 1, "the header's text starts at the dialog's edge")
            # The member's open area, then the mail address and password, kept; Enter signs in.
            s.key("Down")
            s.key("Tab")
            s.type("taro@example.jp")
            s.key("Tab")
            s.type("abcd1234")
            s.key("Tab", "space")
            s.key("Return")
            # No keyring answers: the password goes to a file of the user's alone, and the
            # user is told so.
            notice = wait_until("the password file's notice", lambda: find_window(s, NOTICE_TITLE, quillet), 60)
            stored = os.path.join(s.profile, "config", "korvath", "quillet", "credentials.json")
            self.assertTrue(os.path.exists(stored), "the password was not kept")
            self.assertEqual(os.stat(stored).st_mode & 0o777, 0o600)
            s.shot("password-file-notice", notice)
            s.focus(notice)
            s.key("Return")
            upload = wait_until("the upload dialog",
                                lambda: find_window(s, "オープンエリアに登録する", quillet), 60)
            logins = [r for r in service.requests() if r["path"].endswith("login.pl")]
            self.assertTrue(logins, "no sign-in reached the service")
            s.focus(upload)
            s.shot("upload-dialog", upload)
            # The registrant, then Enter registers the layout.
            s.type("taro")
            s.key("Return")
            wait_until("the upload", lambda: any(r.get("fields", {}).get("mode") == "uploadpro"
                                                 for r in service.requests()), 120)
            sent = [r for r in service.requests() if r.get("fields", {}).get("mode") == "uploadpro"][-1]
            self.assertEqual(sent["fields"]["title"], "無題-1")
            self.assertEqual(sent["fields"]["user"], "taro")
            self.assertIn("file1", sent["files"])
            # The progress window's last word, then the start dialog again; closing it ends Quillet.
            close_upload_end(s)
            wait_until("the upload dialog to close",
                       lambda: find_window(s, "オープンエリアに登録する", quillet) is None, 30)
            s.focus(start)
            s.key("Escape")
            quillet.wait(timeout=30)
            self.assertFalse(os.path.exists(scene), "the handed-over scene stayed behind")

    def test_a_new_user_sees_the_sign_up_wizard_and_is_told_at_once_when_the_service_is_gone(self):
        with quillet_at_start(self) as (service, s, quillet, start, _):
            # A member area opens the sign-in and sign-up controls.
            s.key("Down")
            x, y, w, h = screens.template_box(start, START_SIZE, SIGN_UP_BUTTON)
            s.click((x + w // 2, y + h // 2))
            wizard = wait_until("the sign-up wizard", lambda: find_window(s, SIGN_UP_TITLE, quillet), 30)
            shown = s.wait_painted("the sign-up wizard", "sign-up-wizard", wizard, 8)
            # The header band: the page's title at its left, the picture at its right.
            band = (shown.width // 2, 0, shown.width // 2, shown.height // 4)
            self.assertGreater(count_near(shown, HEADER_FIGURE, band), 300, "no header picture's figure")
            self.assertGreater(count_near(shown, HEADER_BADGE, band), 60, "no header picture's badge")
            self.assertEqual(count_near(shown, HEADER_FIGURE, (0, 0, shown.width // 2, shown.height // 4)),
                             0, "the picture stands at the right of the title")
            # With the service gone, 次へ says so at once (it used to wait minutes behind a
            # window that could not be closed), and the wizard stays.
            service.stop()
            s.focus(wizard)
            for text in ("newuser@example.jp", "password1", "password1"):
                s.type(text)
                s.key("Tab")
            s.key("alt+n")
            # The wait window over the sending shows first, under the same title; the error
            # follows it once it has gone.
            waiting = screens.template_box(start, START_SIZE, (0, 0) + WAIT_SIZE)[2:]
            box = s.wait_window("the sending error", lambda w: w.id != wizard.id and w.id != start.id
                                and 100 < w.width < 700 and 40 < w.height < 300
                                and max(abs(w.width - waiting[0]), abs(w.height - waiting[1])) > 3
                                and w.name != "" and "Selection" not in w.name, 30)
            s.shot("sending-error", box)
            s.focus(box)
            s.key("Return")
            s.wait_gone("the sending error to close", box)
            self.assertIsNotNone(find_window(s, SIGN_UP_TITLE, quillet), "the wizard closed with the error")
            s.focus(wizard)
            s.key("Escape")
            wait_until("the wizard to close", lambda: find_window(s, SIGN_UP_TITLE, quillet) is None, 30)
            s.focus(start)
            s.key("Escape")
            quillet.wait(timeout=30)


# The start dialog's 説明 and 閉じる, the upload dialog's 説明 (dialog units).
START_HELP, START_CLOSE = (10, 222, 60, 14), (306, 245, 56, 14)
UPLOAD_HELP = (216, 212, 54, 14)


class QuilletEnds(UserCase):
    def test_the_handed_over_scene_goes_however_the_start_dialog_is_closed(self):
        """Quillet started with /DELETE, as the 3D window starts it, and closed at its start dialog
        by 閉じる, by Escape and by the close box: it ends, and the scene it was handed goes."""
        ways = (("閉じる", lambda s, start: press(s, start, START_SIZE, START_CLOSE)),
                ("Escape", lambda s, start: s.key("Escape")),
                ("the close box", lambda s, start: xclient.request_close(s.display, start.id)))
        for way, close in ways:
            with quillet_at_start(self) as (_, s, quillet, start, scene):
                self.assertTrue(os.path.exists(scene))
                s.wait_painted("the start dialog", "start-dialog", start, 8)
                close(s, start)
                self.assertEqual(quillet.wait(timeout=30), 0, f"Quillet closed by {way} did not end cleanly")
                self.assertFalse(os.path.exists(scene), f"the scene stayed after {way}")

    def test_help_without_a_browser_says_that_the_page_cannot_be_shown(self):
        """説明 on the start dialog and on the upload dialog, on a desktop without a browser: a box
        says that the page cannot be shown, and after its OK the dialog stays and still works."""
        with quillet_at_start(self, browser=False) as (_, s, quillet, start, scene):
            s.wait_painted("the start dialog", "start-dialog", start, 8)
            self.tell_no_page(s, quillet, start, START_SIZE, START_HELP, "start")
            # The free area's upload dialog: its 説明 says the same.
            s.focus(start)
            s.key("Return")
            upload = wait_until("the upload dialog", lambda: find_window(s, "オープンエリアに登録する", quillet), 60)
            s.focus(upload)
            s.wait_painted("the upload dialog", "upload-dialog", upload, 8)
            self.tell_no_page(s, quillet, upload, UPLOAD_SIZE, UPLOAD_HELP, "upload")
            s.focus(upload)
            s.key("Escape")
            s.wait_gone("the upload dialog", upload)
            s.focus(start)
            s.key("Escape")
            self.assertEqual(quillet.wait(timeout=30), 0)
            self.assertFalse(os.path.exists(scene), "the handed-over scene stayed behind")

    def tell_no_page(self, s, quillet, window, size, button, name):
        """Presses the dialog's 説明 and closes the box that says the page cannot be shown."""
        press(s, window, size, button)
        box = s.wait_window("the box saying that the page cannot be shown",
                            lambda w: w.id != window.id and 100 < w.width < 700 and 40 < w.height < 300
                            and w.name != "" and "Selection" not in w.name, 30)
        shown = s.wait_painted("the box's text", f"no-page-{name}", box, 4)
        self.assertTrue(screens.dark_box(shown, (0, 0, shown.width, shown.height * 2 // 3)),
                        "the box shows no text")
        s.focus(box)
        s.key("Return")
        s.wait_gone("the box to close", box)
        self.assertIsNone(quillet.poll(), "Quillet ended with the box")
        self.assertIsNotNone(s.window_info(window.id), f"the {name} dialog closed with the box")


# Two items of the member's own folder, each with a thumbnail of its own colour.
MEMBER_ITEMS = [
    {"name": "会議室A", "user": "taro", "area": 1, "access_code": "AC1001", "colour": [230, 20, 160]},
    {"name": "受付", "user": "hanako", "area": 1, "access_code": "AC1001", "colour": [20, 170, 200]},
]
DATA_TITLE = "登録済み3Dデータの管理-クローズドエリア"
# The data dialog's template size, its list and buttons (dialog units).
DATA_SIZE = (440, 300)
DATA_LIST = (8, 106, 424, 166)
DELETE_BUTTON, CHANGE_BUTTON, FOLDER_BUTTON = (8, 280, 56, 14), (68, 280, 56, 14), (184, 45, 56, 14)
MANAGE_BUTTON = (76, 222, 110, 14)
# The upload dialog's template size and its registrant field.
UPLOAD_SIZE, REGISTRANT_EDIT = (436, 232), (290, 82, 138, 13)
# The free area's list dialog: template size, list and delete button.
FREE_SIZE, FREE_LIST, FREE_DELETE = (420, 260), (8, 26, 404, 206), (296, 240, 56, 14)
# The folder dialog's template size and buttons.
FOLDER_SIZE = (365, 168)
NEW_FOLDER_BUTTON, RENAME_FOLDER_BUTTON = (270, 16, 82, 14), (270, 32, 82, 14)
DELETE_FOLDER_BUTTON, QR_BUTTON = (270, 48, 82, 14), (270, 80, 82, 14)
# The QR code dialog's template size, its preview and its save button.
QR_SIZE = (252, 167)
QR_PREVIEW, QR_SAVE = (7, 56, 112, 105), (143, 112, 102, 16)


def press(s, window, size, box):
    x, y, w, h = screens.template_box(window, size, box)
    s.click((x + w // 2, y + h // 2))


def colour_box(picture, colour, box):
    """The bounds of the pixels of the colour inside the box, or None."""
    xs, ys = [], []
    for y, row in picture.rows(box):
        for i in range(0, len(row), 3):
            if all(abs(row[i + c] - colour[c]) <= 12 for c in range(3)):
                xs.append(box[0] + i // 3)
                ys.append(y)
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) if xs else None


def check_box_beside(picture, thumb, listed):
    """The centre of the check box in the row of the thumbnail: the run of at least 9 columns with
    dark pixels left of it (the table's rules are one or two columns wide)."""
    band = (listed[0], thumb[1], thumb[0] - listed[0], 20)
    dark = [False] * band[2]
    for _, row in picture.rows(band):
        for i in range(band[2]):
            if sum(row[3 * i:3 * i + 3]) < 3 * 120:
                dark[i] = True
    run = 0
    for i, here in enumerate(dark + [False]):
        if here:
            run += 1
            continue
        if run >= 9:
            return (band[0] + i - run // 2 - 1, thumb[1] + 8)
        run = 0
    raise usersession.UserFailure("no check box beside the thumbnail")


def ticked(picture, centre):
    """Whether the check box around the centre shows its tick (dark pixels inside its frame)."""
    return screens.dark_box(picture, (centre[0] - 3, centre[1] - 3, 7, 7), level=120) is not None


def read_qr(path):
    """The text of the QR code in the picture, read by zbarimg; empty when it finds none."""
    read = subprocess.run(["zbarimg", "-q", "--raw", "-Sbinary", path], capture_output=True, timeout=30)
    return read.stdout.decode("cp932", errors="replace").rstrip("\n") if read.returncode == 0 else ""


def requests_of(service, mode):
    return [r for r in service.requests() if r.get("fields", {}).get("mode") == mode]


def sign_in_to_the_closed_area(s, start):
    s.key("Down", "Down", "Tab")
    s.type("taro@example.jp")
    s.key("Tab")
    s.type("abcd1234")
    press(s, start, START_SIZE, MANAGE_BUTTON)


class QuilletData(UserCase):
    def test_a_member_changes_and_deletes_uploaded_data(self):
        with quillet_at_start(self, MEMBER_ITEMS) as (service, s, quillet, start, _):
            sign_in_to_the_closed_area(s, start)
            data = wait_until("the data dialog", lambda: find_window(s, DATA_TITLE, quillet), 60)
            s.focus(data)
            listed = screens.template_box(data, DATA_SIZE, DATA_LIST)
            shown = s.wait_picture("both items listed with their thumbnails", "listed",
                                   lambda p: all(colour_box(p, i["colour"], listed) for i in MEMBER_ITEMS), 30)
            # The first item's data name changed.
            first = MEMBER_ITEMS[0]
            box = check_box_beside(shown, colour_box(shown, first["colour"], listed), listed)
            s.click(box)
            s.wait_picture("the first item ticked", "ticked", lambda p: ticked(p, box), 10)
            press(s, data, DATA_SIZE, CHANGE_BUTTON)
            edit = wait_until("the change dialog", lambda: find_window(s, "データの変更", quillet), 30)
            s.focus(edit)
            s.shot("change-dialog", edit)
            s.key("Tab", "ctrl+a")
            s.type("Meeting B")
            s.key("Return")
            changed = wait_until("the change", lambda: requests_of(service, "setitempro"), 30)[-1]["fields"]
            self.assertEqual((changed["title"], changed["user"]), ("Meeting B", "taro"))
            told = s.wait_window("the change's result", lambda w: w.id not in (start.id, data.id, edit.id), 30)
            s.focus(told)
            s.key("Return")
            s.wait_gone("the change's result", told)
            # The list made again, with no box ticked; the second item deleted, the first kept.
            s.focus(data)
            shown = s.wait_picture("the list shown again without ticks", "listed-again",
                                   lambda p: all(colour_box(p, i["colour"], listed) for i in MEMBER_ITEMS)
                                   and not ticked(p, box), 30)
            second = MEMBER_ITEMS[1]
            s.click(check_box_beside(shown, colour_box(shown, second["colour"], listed), listed))
            press(s, data, DATA_SIZE, DELETE_BUTTON)
            confirm = s.wait_window("the delete's question", lambda w: w.id not in (start.id, data.id), 30)
            s.shot("delete-question", confirm)
            s.focus(confirm)
            s.key("Return")
            deleted = wait_until("the delete", lambda: requests_of(service, "deleteexpro"), 30)[-1]["fields"]
            self.assertEqual(deleted["fileid"].split("_")[0], "101", "not the second item was deleted")
            s.wait_picture("the list without the deleted item", "after-delete",
                           lambda p: colour_box(p, first["colour"], listed) and not colour_box(p, second["colour"], listed),
                           30)
            # The closed question may leave the keyboard nowhere: the data dialog gets it back.
            s.focus(data)
            s.key("Escape")
            s.wait_gone("the data dialog", data)


    def test_a_member_manages_folders_and_uploads_to_the_closed_area(self):
        with quillet_at_start(self) as (service, s, quillet, start, _):
            sign_in_to_the_closed_area(s, start)
            data = wait_until("the data dialog", lambda: find_window(s, DATA_TITLE, quillet), 60)
            s.focus(data)
            press(s, data, DATA_SIZE, FOLDER_BUTTON)
            folders = wait_until("the folder dialog", lambda: find_window(s, "フォルダの選択", quillet), 30)
            s.focus(folders)
            s.shot("folders", folders)
            # A new folder: its name, then its access code is shown.
            press(s, folders, FOLDER_SIZE, NEW_FOLDER_BUTTON)
            name = wait_until("the folder name dialog", lambda: find_window(s, "フォルダ名の入力", quillet), 30)
            s.focus(name)
            s.type("Showroom")
            s.key("Return")
            created = wait_until("the new folder", lambda: requests_of(service, "create"), 30)[-1]["fields"]
            self.assertEqual(created["folder_name"], "Showroom")
            code = wait_until("the new folder's access code", lambda: find_window(s, "エアリーにアップロードする", quillet), 30)
            s.shot("access-code", code)
            s.focus(code)
            s.key("Return")
            s.wait_gone("the access code", code)
            # The new folder, selected, renamed.
            s.focus(folders)
            press(s, folders, FOLDER_SIZE, RENAME_FOLDER_BUTTON)
            name = wait_until("the rename dialog", lambda: find_window(s, "フォルダ名の変更", quillet), 30)
            s.focus(name)
            s.key("ctrl+a")
            s.type("Showroom 2")
            s.key("Return")
            renamed = wait_until("the rename", lambda: requests_of(service, "rename"), 30)[-1]["fields"]
            self.assertEqual((renamed["access_code"], renamed["folder_name"]), ("AC100", "Showroom 2"))
            # Its QR code, shown and saved: both read back to the folder's access code.
            s.focus(folders)
            press(s, folders, FOLDER_SIZE, QR_BUTTON)
            qr = wait_until("the QR code dialog", lambda: find_window(s, "QRコードを作成", quillet), 30)
            s.focus(qr)
            # zbarimg reads each look from a file of its own.
            looked = os.path.join(s.shots, "qr-code-look.png")

            def qr_text(p):
                xclient.write_png(looked, p.width, p.height, p.data)
                return read_qr(looked)
            shown = s.wait_picture("the QR code shown", "qr-code", qr_text, 10, window=qr)
            self.assertEqual(read_qr(shown.path).splitlines()[0], "AC100")
            press(s, qr, QR_SIZE, QR_SAVE)
            saved = os.path.join(s.profile, "home", "showroom.png")
            screens.type_into_file_dialog(s, "the save dialog", saved, (start, data, folders, qr))
            wait_until("the saved QR code", lambda: os.path.exists(saved), 10)
            self.assertEqual(read_qr(saved), read_qr(shown.path))
            s.focus(qr)
            s.key("Escape")
            s.wait_gone("the QR code dialog", qr)
            # The folder deleted after the question.
            s.focus(folders)
            press(s, folders, FOLDER_SIZE, DELETE_FOLDER_BUTTON)
            question = s.wait_window("the delete's question",
                                     lambda w: w.id not in (start.id, data.id, folders.id), 30)
            s.shot("delete-question", question)
            s.focus(question)
            s.key("Return")
            deleted = wait_until("the delete", lambda: requests_of(service, "delete"), 30)[-1]["fields"]
            self.assertEqual(deleted["access_code"], "AC100")
            s.wait_gone("the delete's question", question)
            for window in (folders, data):
                s.focus(window)
                s.key("Escape")
                s.wait_gone("the dialog to close", window)
            # The layout uploaded to the member's folder of the closed area.
            s.focus(start)
            s.key("Return")
            upload = wait_until("the upload dialog", lambda: find_window(s, "クローズドエリアに登録する", quillet), 60)
            s.focus(upload)
            press(s, upload, UPLOAD_SIZE, REGISTRANT_EDIT)
            s.type("taro")
            s.key("Return")
            sent = wait_until("the upload", lambda: requests_of(service, "uploadpro"), 120)[-1]["fields"]
            self.assertEqual((sent["title"], sent["access_code"]), ("無題-1", "AC1001"))
            close_upload_end(s)
            s.wait_gone("the upload dialog", upload)
            s.focus(start)
            s.key("Escape")
            quillet.wait(timeout=30)


    def test_a_visitor_uploads_to_the_free_area_and_deletes_an_item_there(self):
        seeded = {"name": "見本", "user": "guest", "area": 0, "access_code": "FREE100", "colour": [240, 140, 20]}
        with quillet_at_start(self, [seeded]) as (service, s, quillet, start, _):
            # The free area is chosen from the start: no sign-in.
            s.key("Return")
            upload = wait_until("the upload dialog", lambda: find_window(s, "オープンエリアに登録する", quillet), 60)
            s.focus(upload)
            s.type("guest")
            s.key("Return")
            sent = wait_until("the upload", lambda: requests_of(service, "upload"), 120)[-1]["fields"]
            self.assertEqual((sent["title"], sent["user"]), ("無題-1", "guest"))
            self.assertFalse(requests_of(service, "login"), "the free area asked for a sign-in")
            close_upload_end(s)
            s.wait_gone("the upload dialog", upload)
            # The free area's list: the seeded item deleted.
            s.focus(start)
            press(s, start, START_SIZE, MANAGE_BUTTON)
            listing = wait_until("the free area's list",
                                 lambda: find_window(s, "登録済み3Dデータの管理－オープンエリア（無料で使う）", quillet), 30)
            s.focus(listing)
            listed = screens.template_box(listing, FREE_SIZE, FREE_LIST)
            shown = s.wait_picture("the seeded item listed", "free-list",
                                   lambda p: colour_box(p, seeded["colour"], listed), 30)
            box = check_box_beside(shown, colour_box(shown, seeded["colour"], listed), listed)
            s.click(box)
            s.wait_picture("the item ticked", "free-ticked", lambda p: ticked(p, box), 10)
            press(s, listing, FREE_SIZE, FREE_DELETE)
            question = s.wait_window("the delete's question", lambda w: w.id not in (start.id, listing.id), 30)
            s.focus(question)
            s.key("Return")
            deleted = wait_until("the delete", lambda: requests_of(service, "deleteex"), 30)[-1]["fields"]
            self.assertEqual(deleted["fileid"].split("_")[0], "100")
            s.wait_picture("the list without the deleted item", "free-after-delete",
                           lambda p: not colour_box(p, seeded["colour"], listed), 30)
            for window in (listing, start):
                s.focus(window)
                s.key("Escape")
            quillet.wait(timeout=30)


if __name__ == "__main__":
    main()
