#!/usr/bin/python3
"""DXF files through the File menu: the plan out to a DXF file that an independent reader takes,
and small DXF drawings, in the text and the binary form, read into the plan, where they show
until the DXF layer palette hides their layer. Right after an import its undo is offered by the
Edit menu and the tool bar alike."""

import json
import os
import struct
import subprocess
import time

import ezdxf

import screens
from usersession import UserCase, UserFailure, main, wait_until

# The name the start wizard gives its room's floor, as the plan shows it.
FLOOR_NAME = "フロア"

PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "dxf", "ezdxf_probe.py")

# A square of 40 by 40 metres crossed by its diagonals, on a layer named in Japanese: big enough
# to show at any zoom once the view fits it.
SQUARE = "".join(f"{code}\r\n{value}\r\n" for code, value in [
    (0, "SECTION"), (2, "ENTITIES"),
    (0, "LWPOLYLINE"), (8, "外周"), (70, 1), (10, 0), (20, 0), (10, 40000), (20, 0), (10, 40000), (20, 40000),
    (10, 0), (20, 40000),
    (0, "LINE"), (8, "外周"), (10, 0), (20, 0), (11, 40000), (21, 40000),
    (0, "LINE"), (8, "外周"), (10, 40000), (20, 0), (11, 0), (21, 40000),
    (0, "ENDSEC"), (0, "EOF")])


# The DXF layer palette's template size and its list's first row (dialog units).
PALETTE_SIZE = (131, 206)
PALETTE_FIRST_ROW = (4, 22, 123, 10)


def choose_file(session, main_window, keys, path, what):
    """Opens a File menu item by its key and types a path into the file dialog it shows."""
    screens.menu(session, main_window, "alt+f", keys)
    screens.type_into_file_dialog(session, what, path)


def write_binary_square(path):
    """The square with its diagonals as a binary R2000 drawing (ezdxf writes it)."""
    doc = ezdxf.new("R2000")
    doc.encoding = "cp932"
    msp = doc.modelspace()
    on_layer = {"layer": "外周"}
    msp.add_lwpolyline([(0, 0), (40000, 0), (40000, 40000), (0, 40000)], close=True, dxfattribs=on_layer)
    msp.add_line((0, 0), (40000, 40000), dxfattribs=on_layer)
    msp.add_line((40000, 0), (0, 40000), dxfattribs=on_layer)
    doc.saveas(path, fmt="bin")


# Two long crossing lines, then a line cut by a line whose group code is no number: the reading
# stops there, and the line it cut is left out.
CUT = "".join(f"{code}\r\n{value}\r\n" for code, value in [
    (0, "SECTION"), (2, "ENTITIES"),
    (0, "LINE"), (8, "途中"), (10, 0), (20, 0), (11, 40000), (21, 40000),
    (0, "LINE"), (8, "途中"), (10, 40000), (20, 0), (11, 0), (21, 40000),
    (0, "LINE"), (8, "途中"), (10, 20000)]) + "x1\r\nLINE\r\n0\r\nEOF\r\n"


# The square cut short inside its second diagonal's end point: no EOF, and the diagonal it was
# reading is left out while the outline and the first diagonal come in.
CUT_SHORT = SQUARE[:SQUARE.index("11\r\n0\r\n21")] + "11\r\n0\r\n21\r\n400"


def read_back(path):
    """What ezdxf finds in a written file: closed polylines with their vertex counts, and the texts."""
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    closed = [len(list(e.vertices)) for e in msp.query("POLYLINE") if e.is_closed]
    texts = [e.dxf.text for e in msp.query("TEXT")]
    return closed, texts


def independent_readers(case, path):
    """GDAL lists the file's features and LibreCAD draws it to a PDF."""
    listing = subprocess.run(["ogrinfo", "-ro", "-al", "-so", path], capture_output=True, timeout=120)
    case.assertEqual(listing.returncode, 0, listing.stderr.decode(errors="replace"))
    case.assertIn(b"Feature Count:", listing.stdout)
    pdf = os.path.splitext(path)[0] + ".pdf"
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run(["librecad", "dxf2pdf", path], capture_output=True, timeout=120, env=env,
                   cwd=os.path.dirname(path))
    case.assertTrue(os.path.exists(pdf) and os.path.getsize(pdf) > 0, "LibreCAD drew no PDF of the file")


def import_drawing(session, main_window, path, what, test):
    """Reads a drawing through ファイル > DXFファイルを読み込む and waits until test(before, after,
    plan) holds; the shots before and after, and the plan's box."""
    before = session.shot("before-import")
    plan = screens.plan_box(before, main_window)
    choose_file(session, main_window, "f", path, "the DXF input dialog")
    after = session.wait_picture(what, "after-import", lambda p: test(before, p, plan), 20)
    return before, after, plan


def diagonals_box(plan):
    """The view fits the square: its diagonals cross the plan's upper left quarter, away from the wizard's room."""
    return (plan[0] + plan[2] // 8, plan[1] + plan[3] // 8, plan[2] // 4, plan[3] // 4)


def crossed(without, picture, plan):
    """Whether the picture shows lines across the diagonals' box that the other one does not."""
    return without.changed(picture, diagonals_box(plan))[0] > 0.002


class Dxf(UserCase):
    def test_the_plan_leaves_as_dxf_and_drawings_come_in(self):
        with self.session() as s:
            # The wizard's floor shows its name on the plan.
            screens.write_settings(s, "Floor", {"DispFloorName": "dword:00000001"})
            main_window = screens.start_to_plan(s)
            s.shot("floor-name-shown")
            out = os.path.join(s.profile, "home", "plan.dxf")
            choose_file(s, main_window, "h", out, "the DXF output dialog")
            end = time.monotonic() + 30
            while not os.path.exists(out) and time.monotonic() < end:
                time.sleep(0.2)
            self.assertTrue(os.path.exists(out), "no DXF file was written")
            probe = subprocess.run(["/usr/bin/python3", PROBE, "read", out], capture_output=True, timeout=60)
            if probe.returncode != 0:
                raise UserFailure("ezdxf cannot read the file: " + probe.stderr.decode(errors="replace"))
            found = json.loads(probe.stdout)
            self.assertEqual(found["recover_errors"], 0)
            self.assertEqual(found["audit_errors"], 0)
            self.assertGreater(sum(found["counts"].values()), 0, "the file holds no entities")
            # The doors' and windows' frame boxes leave closed, and the floors' names as texts.
            closed, texts = read_back(out)
            self.assertIn(4, closed, "no closed four-corner outline (a door's box) in the file")
            self.assertTrue(any(FLOOR_NAME in t for t in texts), f"no floor name among the texts {texts}")
            independent_readers(self, out)

            # The output dialog proposes 無題.dxf in the folder used last: Return takes it.
            screens.menu(s, main_window, "alt+f", "h")
            dialog = screens.wait_dialog(s, "the DXF output dialog")
            screens.settle(s, 0.5)
            s.key("Return")
            s.wait_gone("the DXF output dialog to close", dialog, 30)
            proposed = os.path.join(s.profile, "home", "無題.dxf")
            wait_until("the file 無題.dxf", lambda: os.path.exists(proposed) and os.path.getsize(proposed) > 0, 30)

            drawing = os.path.join(s.profile, "home", "square.dxf")
            with open(drawing, "wb") as f:
                f.write(SQUARE.encode("cp932"))
            before, after, plan = import_drawing(
                s, main_window, drawing, "the plan did not change after the import",
                lambda before, p, plan: before.changed(p, plan)[0] > 0.01 and crossed(before, p, plan))
            s.focus(main_window)
            s.key("ctrl+z")
            # The view stays fitted after undo: the diagonals go with the undo.
            s.wait_picture("no imported line crosses the view, or undo left it there", "undone",
                           lambda p: crossed(p, after, plan), 20)

            # The same drawing in the binary form comes in where the text form was, in the fitted view.
            binary = os.path.join(s.profile, "home", "square-binary.dxf")
            write_binary_square(binary)
            before, again, plan = import_drawing(s, main_window, binary,
                                                 "no line of the binary drawing crosses the view", crossed)

            # 表示 > DXFレイヤパレット lists the drawing's layer; unticking it hides the drawing.
            screens.menu(s, main_window, "alt+v", "x")
            palette = s.wait_window("the DXF layer palette", lambda w: w.name == "DXFレイヤパレット", 20)
            screens.settle(s, 0.5)
            s.shot("dxf-layer-palette", palette)
            row = screens.template_box(palette, PALETTE_SIZE, PALETTE_FIRST_ROW)
            # The palette shows without the keyboard: it gets it as from a window manager.
            s.focus(palette)
            s.click((row[0] + row[2] // 2, row[1] + row[3] // 2))
            s.key("space")
            # Judged below the palette, which opens over the plan's middle.
            lower_left = (plan[0] + plan[2] // 8, plan[1] + 5 * plan[3] // 8, plan[2] // 4, plan[3] // 4)
            s.wait_picture("unticking the DXF layer left its lines in the plan", "layer-hidden",
                           lambda p: again.changed(p, lower_left)[0] > 0.002, 20)

            # A drawing with a bad line comes in up to that line, and a message says so.
            cut = os.path.join(s.profile, "home", "cut.dxf")
            with open(cut, "wb") as f:
                f.write(CUT.encode("cp932"))
            before = s.shot("before-cut")
            choose_file(s, main_window, "f", cut, "the DXF input dialog")
            message = s.wait_window("the message that the reading stopped",
                                    lambda w: w.width < 900 and w.height < 400 and not screens.is_main(w)
                                    and not screens.passing(w) and w.name != "DXFレイヤパレット", 30)
            s.shot("cut-message", message)
            s.key("Return")
            s.wait_gone("the message to close", message, 20)
            s.wait_picture("the lines before the bad line did not come in", "cut-imported",
                           lambda p: crossed(before, p, plan), 20)
            self.assertTrue(s.program_running(), "the program ended after the message")

            # Once the layout is saved as 事務所.q3d, the output dialog proposes 事務所.dxf.
            screens.save_layout(s, main_window, "事務所.q3d")
            screens.menu(s, main_window, "alt+f", "h")
            dialog = screens.wait_dialog(s, "the DXF output dialog after saving")
            screens.settle(s, 0.5)
            s.shot("dxf-output-named", dialog)
            s.key("Return")
            s.wait_gone("the DXF output dialog to close", dialog, 30)
            named = os.path.join(s.profile, "home", "事務所.dxf")
            wait_until("the file 事務所.dxf", lambda: os.path.exists(named) and os.path.getsize(named) > 0, 30)

    def test_undo_is_offered_by_menu_and_tool_bar_right_after_an_import(self):
        with self.session() as s:
            # A blank layout: nothing to undo before the import.
            s.start_program()
            start = screens.wait_start_menu(s)
            screens.settle(s, 0.5)
            s.click(start.at(*screens.START_MENU_NEW))
            main_window = screens.wait_main(s)
            screens.settle(s)
            drawing = os.path.join(s.profile, "home", "square.dxf")
            with open(drawing, "wb") as f:
                f.write(SQUARE.encode("cp932"))
            button = (main_window.x + UNDO_BUTTON[0], main_window.y + UNDO_BUTTON[1])
            # Nothing to undo yet: the button shows greyed.
            greyed = s.shot("undo-greyed")
            for name, undo in (("menu", lambda: screens.menu(s, main_window, "alt+e", "u")),
                               ("tool bar", lambda: s.click(button))):
                _, after, plan = import_drawing(s, main_window, drawing, "the drawing did not come in",
                                                lambda before, p, plan: crossed(before, p, plan))
                # No other input between: the button and the item are on as the import left them.
                s.wait_picture("the tool bar's 元に戻す stays greyed after the import", f"undo-offered-{name}",
                               lambda p: greyed.changed(p, screens.around(button, 9))[0] > 0.1, 10)
                undo()
                s.wait_picture(f"元に戻す of the {name} did not take the import back", f"undone-by-{name}",
                               lambda p: crossed(p, after, plan), 20)
                self.assertTrue(s.program_running(), f"the program ended after the {name}'s 元に戻す")


# The main tool bar's 元に戻す button (pixels from the main window's corner).
UNDO_BUTTON = (291, 36)


class DxfCutShort(UserCase):
    def test_a_drawing_that_ends_before_its_eof_says_so(self):
        with self.session() as s:
            # The daily log writes down every message box the program shows.
            screens.write_settings(s, "Environment", {"Logging": "dword:00000001"})
            main_window = screens.start_to_plan(s)
            cut = os.path.join(s.profile, "home", "cut-short.dxf")
            with open(cut, "wb") as f:
                f.write(CUT_SHORT.encode("cp932"))
            before = s.shot("before-cut-short")
            plan = screens.plan_box(before, main_window)
            choose_file(s, main_window, "f", cut, "the DXF input dialog")
            message = s.wait_window("the message that the file ended early",
                                    lambda w: w.width < 900 and w.height < 400 and not screens.is_main(w)
                                    and not screens.passing(w), 30)
            s.shot("cut-short-message", message)
            s.key("Return")
            s.wait_gone("the message to close", message, 20)
            text_cut = s.wait_picture("the lines before the cut did not come in", "cut-short-imported",
                                      lambda p: crossed(before, p, plan), 20)
            self.assertTrue(s.program_running(), "the program ended after the message")

            # The square as another program writes it in the binary form, cut inside its second
            # diagonal's end point: the same whole records come in, and the message names the byte
            # the file ends at.
            s.focus(main_window)
            s.key("ctrl+z")
            undone = s.wait_picture("undo left the cut drawing's lines", "cut-short-undone",
                                    lambda p: crossed(p, text_cut, plan), 20)
            square = os.path.join(s.profile, "home", "square-binary.dxf")
            write_binary_square(square)
            with open(square, "rb") as f:
                whole = f.read()
            end_y = whole.rindex(b"\x15\x00" + struct.pack("<d", 40000.0))  # group 21 of the last line
            cut = os.path.join(s.profile, "home", "cut-binary.dxf")
            with open(cut, "wb") as f:
                f.write(whole[:end_y + 6])
            choose_file(s, main_window, "f", cut, "the DXF input dialog")
            message = s.wait_window("the message that the binary file ended early",
                                    lambda w: w.width < 900 and w.height < 400 and not screens.is_main(w)
                                    and not screens.passing(w), 30)
            s.shot("cut-binary-message", message)
            ended = f"DXFファイルの {end_y + 6} バイト目: ファイルがここで終わっています (EOF がありません)"
            logged = wait_until("the message written down in the daily log",
                                lambda: [t for t in screens.logged_messages(s) if "cut-binary.dxf" in t], 20)
            self.assertTrue(any(ended in t for t in logged), logged)
            s.key("Return")
            s.wait_gone("the message to close", message, 20)
            s.wait_picture("the binary file's whole records did not come in as the text's did", "cut-binary-imported",
                           lambda p: crossed(undone, p, plan) and text_cut.changed(p, plan)[0] < 0.0005, 20)
            self.assertTrue(s.program_running(), "the program ended after the message")


if __name__ == "__main__":
    main()
