#!/usr/bin/python3
"""Quillet started as the 3D window starts it, on a saved layout, against the local HTTPS stand-in
of the service: the member signs in on the start dialog, uploads to the open member area, and
the service receives the converted archive; closing the start dialog ends Quillet, which leaves
the handed-over scene to its owner (only the main dialog's end removes it). Without a keyring the
remembered password goes to a file of the user's alone, and the user is told so. A new user's sign-up
wizard shows its header picture beside the page's title."""

import contextlib
import json
import os
import subprocess
import tempfile

import screens
import usersession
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
SIGN_UP_BUTTON = (290, 126, 70, 14)
# The two colours of the sign-up wizard's header picture (its figure and its badge).
HEADER_FIGURE, HEADER_BADGE = (0x3B, 0x6E, 0xA5), (0x3F, 0x9A, 0x3F)


class Service:
    """aerie_server.py on a free port of 127.0.0.1, with the CA it made."""

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="quillet-service-")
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


@contextlib.contextmanager
def quillet_at_start(case):
    """The service stand-in and Quillet started as the 3D window starts it, on a saved layout,
    with the service's settings; yields the service, the session, Quillet's process, its start
    dialog (focused) and the scene's path."""
    service = Service()
    try:
        with case.session() as s:
            env = s.env()  # makes the profile's folders
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)  # a desktop without a keyring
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
            shown = s.shot("start-dialog", start)
            self.assertGreater(shown.colours(), 8, "the start dialog shows nothing")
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
            s.shot("uploaded")
            s.key("Return")
            wait_until("the upload dialog to close",
                       lambda: find_window(s, "オープンエリアに登録する", quillet) is None, 30)
            s.focus(start)
            s.key("Escape")
            quillet.wait(timeout=30)
            self.assertTrue(os.path.exists(scene), "the start dialog's close removed the scene")

    def test_a_new_user_sees_the_sign_up_wizard_with_its_header_picture(self):
        with quillet_at_start(self) as (_, s, quillet, start, _):
            # A member area opens the sign-in and sign-up controls.
            s.key("Down")
            x, y, w, h = screens.template_box(start, START_SIZE, SIGN_UP_BUTTON)
            s.click((x + w // 2, y + h // 2))
            wizard = wait_until("the sign-up wizard", lambda: find_window(s, SIGN_UP_TITLE, quillet), 30)
            shown = s.shot("sign-up-wizard", wizard)
            # The header band: the page's title at its left, the picture at its right.
            band = (shown.width // 2, 0, shown.width // 2, shown.height // 4)
            self.assertGreater(count_near(shown, HEADER_FIGURE, band), 300, "no header picture's figure")
            self.assertGreater(count_near(shown, HEADER_BADGE, band), 60, "no header picture's badge")
            self.assertEqual(count_near(shown, HEADER_FIGURE, (0, 0, shown.width // 2, shown.height // 4)),
                             0, "the picture stands at the right of the title")
            s.focus(wizard)
            s.key("Escape")
            wait_until("the wizard to close", lambda: find_window(s, SIGN_UP_TITLE, quillet) is None, 30)
            s.focus(start)
            s.key("Escape")
            quillet.wait(timeout=30)


if __name__ == "__main__":
    main()
