#!/usr/bin/python3
"""The plan saved as a bitmap, a JPEG and an enhanced metafile through ファイル > イメージ保存, and the
3D view saved as a JPEG through the 3D window's ファイル > イメージ保存; each file checked from outside.
A picture read as the underlay through the menu is turned and erased from the 下絵 palette."""

import os
import struct

import screens
from usersession import Picture, UserCase, main, wait_until


def save_picture(session, window, path, what):
    """Opens イメージ保存 of the window's file menu and types the path into the file dialog."""
    screens.menu(session, window, "alt+f", "g")
    dialog = session.wait_window(f"the picture dialog of {what}",
                                 lambda w: w.name == "イメージ保存" and w.width > 300, 30)
    screens.settle(session, 0.5)
    session.shot("picture-dialog", dialog)
    session.key("ctrl+a")
    session.type(path)
    session.key("Return")
    session.wait_gone("the picture dialog to close", dialog, 30)


def written(path, seconds=60):
    wait_until(f"the picture {path}", lambda: os.path.exists(path) and os.path.getsize(path) > 0, seconds)
    with open(path, "rb") as f:
        return f.read()


class Pictures(UserCase):
    def test_the_plan_as_bitmap_jpeg_and_metafile_and_the_3d_view_as_jpeg(self):
        with self.session() as s:
            # SANE with only its own test scanner, a colour pattern at 100 dpi.
            sane = os.path.join(s.profile, "sane")
            os.makedirs(sane, exist_ok=True)
            with open(os.path.join(sane, "dll.conf"), "w") as f:
                f.write("test\n")
            with open(os.path.join(sane, "test.conf"), "w") as f:
                f.write('number_of_devices 1\nmode Color\nresolution 100\nbr_x 200\nbr_y 150\n'
                        'test-picture "Color pattern"\n')
            os.environ["SANE_CONFIG_DIR"] = sane
            main_window = screens.start_to_plan(s)
            shown = s.shot("plan")
            plan = screens.plan_box(shown, main_window)
            folder = os.path.join(s.profile, "home")

            bmp = os.path.join(folder, "plan.bmp")
            save_picture(s, main_window, bmp, "the plan")
            data = written(bmp)
            self.assertEqual(data[:2], b"BM")
            size, offset = struct.unpack_from("<I4xI", data, 2)
            width, height, bits = struct.unpack_from("<iixxH", data, 18)
            self.assertEqual((size, offset, bits), (len(data), 54, 24))
            # The picture is the plan view: its size, within the scroll bars and frame lines.
            self.assertLessEqual(abs(width - plan[2]), 40, f"{width} x {height} for a plan of {plan}")
            self.assertLessEqual(abs(height - plan[3]), 40, f"{width} x {height} for a plan of {plan}")
            picture = Picture(bmp)
            self.assertIsNotNone(screens.dark_box(picture, (0, 0, width, height)), "the bitmap shows no walls")

            jpeg = os.path.join(folder, "plan.jpg")
            save_picture(s, main_window, jpeg, "the plan")
            data = written(jpeg)
            self.assertEqual(data[:2], b"\xff\xd8")
            self.assertEqual((Picture(jpeg).width, Picture(jpeg).height), (width, height))

            emf = os.path.join(folder, "plan.emf")
            save_picture(s, main_window, emf, "the plan")
            data = written(emf)
            kind, _, signature, _, nbytes = struct.unpack_from("<II32xIII", data, 0)
            self.assertEqual((kind, signature, nbytes), (1, 0x464D4520, len(data)))

            # ファイル > 下絵 > イメージスキャナから読み込む shows the scanner's settings first: Cancel
            # takes nothing, the scan button takes the test scanner's picture as the underlay.
            # Without a window manager a closed dialog stays on the screen until the program paints
            # over it, which a loaded machine may put off: the plan is compared once it is painted
            # again as it showed before the picture dialogs.
            before = s.wait_picture("the plan to be painted again after the picture dialogs", "before-scan",
                                    lambda p: shown.changed(p, plan)[0] <= 0.002, 30)
            for scan in (False, True):
                screens.menu(s, main_window, "alt+f", "u", "e")
                settings = s.wait_window("the scanner's settings", lambda w: w.name == "スキャン設定", 30)
                screens.settle(s, 0.5)
                s.shot("scan-settings", settings)
                s.key("Return" if scan else "Escape")
                s.wait_gone("the scanner's settings to close", settings, 30)
                if scan:
                    s.wait_picture("the scanned picture does not show in the plan", "after-scan",
                                   lambda p: before.changed(p, plan)[0] > 0.02, 30)
                else:
                    s.assert_unchanged("cancelling the scanner's settings changed the plan", "scan-cancelled",
                                       before, plan, share=0.002)
                self.assertTrue(s.program_running())

            screens.menu(s, main_window, "alt+v", "h")
            frame = s.wait_window("the 3D window", lambda w: w.name.startswith(screens.WINDOW_3D), 60)
            view = screens.view_3d(s, frame)
            s.wait_picture("the 3D window to draw the layout", "3d-window",
                           lambda p: screens.drawn_3d(p, view.box()), 30)
            view_jpeg = os.path.join(folder, "view.jpg")
            save_picture(s, frame, view_jpeg, "the 3D view")
            data = written(view_jpeg)
            done = s.wait_window("the message that the picture is saved",
                                 lambda w: w.width < 600 and w.height < 300 and w.id != frame.id
                                 and not screens.is_main(w) and not screens.passing(w), 60)
            s.shot("saved-message", done)
            s.key("Return")
            self.assertEqual(data[:2], b"\xff\xd8")
            saved = Picture(view_jpeg)
            # The long side at the size the dialog starts with (2000 pixels), the view's proportions.
            self.assertEqual(max(saved.width, saved.height), 2000)
            self.assertLessEqual(abs(saved.width * view.height - saved.height * view.width), 2 * 2000,
                                 f"{saved.width} x {saved.height} for a view of {view.width} x {view.height}")
            self.assertGreater(saved.colours(limit=200), 50, "the saved 3D picture shows nothing")


    def test_the_underlay_palette_acts_on_a_picture_read_from_the_menu(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            picture = os.path.join(s.profile, "home", "underlay.bmp")
            write_bitmap(picture, 320, 160)
            screens.choose_layer(s, main_window, LAYER_UNDERLAY)
            before = s.shot("underlay-palette")
            plan = screens.plan_box(before, main_window)
            # ファイル > 下絵 > ファイルから読み込む, not the palette's own button.
            screens.menu(s, main_window, "alt+f", "u", "t")
            screens.type_into_file_dialog(s, "the underlay file dialog", picture)
            read = s.wait_picture("the picture read does not show in the plan", "underlay-read",
                                  lambda p: before.changed(p, plan)[0] > 0.02, 30)
            origin = screens.palette_origin(read, main_window)
            # 左90度回転 turns the picture at once.
            s.click((origin[0] + UNDERLAY_TURN_LEFT[0], origin[1] + UNDERLAY_TURN_LEFT[1]))
            s.wait_picture("左90度回転 of the 下絵 palette did not turn the picture", "underlay-turned",
                           lambda p: read.changed(p, plan)[0] > 0.02, 30)
            # 下絵を消去 asks first; its question box shows and No keeps the picture.
            s.click((origin[0] + UNDERLAY_ERASE[0], origin[1] + UNDERLAY_ERASE[1]))
            question = s.wait_window("the question of 下絵を消去",
                                     lambda w: w.width < 600 and w.height < 300 and not screens.is_main(w)
                                     and not screens.passing(w), 30)
            s.shot("erase-question", question)
            s.key("Escape")
            s.wait_gone("the question to close", question, 20)
            self.assertTrue(s.program_running(), "the program ended after the question")


# The 下絵 layer's tab, and its palette's 下絵を消去 and 左90度回転 buttons (pixels from the palette's corner).
LAYER_UNDERLAY = 0
UNDERLAY_ERASE, UNDERLAY_TURN_LEFT = (124, 181), (124, 226)


def write_bitmap(path, width, height):
    """A 24-bit bitmap of dark stripes on white, which shows tinted as an underlay."""
    row = bytearray()
    for x in range(width):
        row += b"\x20\x20\x20" if (x // 20) % 2 else b"\xff\xff\xff"
    row += b"\0" * (-len(row) % 4)
    data = bytes(row) * height
    header = struct.pack("<2sI4xI", b"BM", 54 + len(data), 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
