#!/usr/bin/python3
"""Printing a new layout inside its drawing frame to a PDF file through the print dialog, the title
block showing the drawing's properties typed into 図面のプロパティ (作成 and 日付 among them) beside
their labels, each label clear of its rules; the 3D view printed to a PDF file from the
3D window; the files checked from outside with poppler's tools. The print preview takes the whole
window, shows the walls black as they print, and closes by its two buttons back to the plan as it
was. A3 landscape at 1:50 set in 用紙設定 prints the layout the frame surrounds, the title block on
white over the grid and the frame closed on its four sides. The sample opened shows its frame closed
in the plan, the title block keeping the plan's grid out."""

import os
import re
import subprocess
from collections import Counter

import screens
import test_sample_layout as sample
from usersession import UserCase, main, wait_until

# The print dialog's template is 287 x 173 dialog units; its file name box stands at (72, 36), 200 x 12.
PRINT_DIALOG_SIZE, PRINT_FILE_BOX = (287, 173), (172, 42)
# The title block's labels, with the box in 図面のプロパティ of the drawing property each shows
# (物件名, 図面名, 製図者 and 日付; the template is 397 x 201 dialog units) and the text typed there.
PROPERTIES_SIZE = (397, 201)
PROPERTIES = {"物件名": ((68, 24, 125, 12), "本社ビル"), "図面名": ((68, 39, 125, 12), "事務所レイアウト図"),
              "作成": ((264, 84, 125, 12), "山田太郎"), "日付": ((264, 99, 125, 12), "2026/12/17")}
# The paper setup's template is 302 x 211 dialog units; its scale box stands at (88, 172), 60 x 12.
PAPER_SETUP_SIZE, PAPER_SETUP_SCALE = (302, 211), (88, 172, 60, 12)
# The plan's grid as printed: a mid grey.
GRID_GREY = range(80, 200)
# The default frame's border stands 10 mm inside the paper; its title block is 100 mm wide and four
# rows of 8 mm high in the border's lower right corner.
BORDER_MM, TITLE_BLOCK_MM = 10, (100, 32)
# The 3D print setup's template is 231 x 278 dialog units; its file name box stands at (68, 30), 150 x 12.
SETUP_3D_SIZE, SETUP_3D_FILE_BOX = (231, 278), (143, 36)


def run(*command):
    return subprocess.run(list(command), capture_output=True, text=True, timeout=60, check=True).stdout


def type_file_name(session, dialog, template_size, box, path):
    """Clicks the dialog's file name box (a place of its template) and types the path."""
    ux = dialog.width / template_size[0]
    uy = dialog.height / template_size[1]
    session.click(dialog.at(int(box[0] * ux), int(box[1] * uy)))
    session.key("ctrl+a")
    session.type(path)


def rendered(session, pdf, name, dpi):
    """The PDF's page rendered grey: its width and its pixels, row by row."""
    gray = os.path.join(session.shots, name)
    run("pdftoppm", "-gray", "-r", str(dpi), "-singlefile", pdf, gray)
    with open(gray + ".pgm", "rb") as f:
        magic, width, height, _, pixels = f.read().split(maxsplit=4)
    assert magic == b"P5"
    return int(width), pixels[:int(width) * int(height)]


def dark_pixels(session, pdf, name):
    """The dark pixels of the PDF's page rendered at 50 dpi, and its number of shades."""
    _, page = rendered(session, pdf, name, 50)
    return sum(1 for p in page if p < 128), len(set(page))


def word_boxes(pdf, word):
    """Where the word stands on the page: its boxes in points from the top left (x0, y0, x1, y1)."""
    html = run("pdftotext", "-bbox", pdf, "-")
    return [tuple(float(v) for v in m.groups()[:4])
            for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                                 html) if m.group(5) == word]


def struck_through(width, page, box, scale):
    """Whether a rule runs across the middle of the box: a row of its middle band that is black just
    left of the box and just right of it, as no letter of the word itself is. The plan's grid, drawn
    grey under the frame, does not count."""
    x0, y0, x1, y1 = (round(v * scale) for v in box)
    middle = (y0 + y1) // 2
    band = max((y1 - y0) // 5, 1)
    for y in range(middle - band, middle + band + 1):
        row = page[y * width:(y + 1) * width]
        beside = [row[x] for x in list(range(x0 - 10, x0 - 2)) + list(range(x1 + 3, x1 + 11))]
        if sum(1 for p in beside if p < 64) >= len(beside) - 2:
            return True
    return False


def dark_runs(row, level):
    """The runs of pixels darker than the level along a row of grey bytes, across gaps of up to three
    pixels (where a line of another colour crosses): (start, end) each."""
    marks = row.translate(bytes(ord("1") if v < level else ord("0") for v in range(256)))
    return [m.span() for m in re.finditer(b"1(?:0{0,3}1)*", marks)]


def frame_sides(width, grey, box, level):
    """The drawing frame's border in a grey picture (rows of width bytes): its top side is the
    longest dark run across a row of the box (x, y, w, h), its left side runs down from the top
    side's left end (both across gaps of a few pixels). The border's box (left, top, right, bottom) and how much of each side is drawn
    (0 to 1) within two pixels of where it belongs, top, right, bottom and left."""
    x, y, w, h = box
    dark = lambda px, py: 0 <= py < len(grey) // width and grey[py * width + px] < level
    near = lambda px, py, across: any(dark(px + d, py) if across else dark(px, py + d) for d in range(-2, 3))
    top, left, right = max(((row, *span) for row in range(y, y + h)
                            for span in dark_runs(grey[row * width + x:row * width + x + w], level)),
                           key=lambda r: r[2] - r[1], default=(y, x, x))
    left, right = left + x, right + x - 1
    bottom = top
    while step := next((k for k in range(1, 5) if bottom + k < y + h and near(left, bottom + k, True)), 0):
        bottom += step
    share = lambda places: sum(1 for p in places if p) / max(1, len(places))
    sides = (share([near(px, top, False) for px in range(left, right + 1)]),
             share([near(right, py, True) for py in range(top, bottom + 1)]),
             share([near(px, bottom, False) for px in range(left, right + 1)]),
             share([near(left, py, True) for py in range(top, bottom + 1)]))
    return (left, top, right, bottom), sides


def grid_runs(width, page, box):
    """The columns of the box (pixels) that a grey line runs down, through all but a letter's
    height of it: the printed grid, which letters and rules (black) never make."""
    x0, y0, x1, y1 = box
    return [x for x in range(x0, x1)
            if sum(1 for y in range(y0, y1) if page[y * width + x] in GRID_GREY) >= 0.8 * (y1 - y0)]


def white_box(picture, main):
    """The page of the print preview: the white run across a row near the window's middle (the one
    in the middle itself may run along a grid line of the page), and down the middle of that run."""
    middle = main.y + main.height // 2
    for y in sorted(range(middle - 40, middle + 41), key=lambda yy: abs(yy - middle)):
        white = [x for x in range(main.x, main.x + main.width) if bytes(picture.pixel(x, y)) == b"\xff\xff\xff"]
        if len(white) >= main.width // 4:
            break
    else:
        return None
    left, right = white[0], white[-1]
    x = (left + right) // 2
    column = [yy for yy in range(main.y, main.y + main.height) if bytes(picture.pixel(x, yy)) == b"\xff\xff\xff"]
    return (left, column[0], right - left + 1, column[-1] - column[0] + 1)


def black_pixels(picture, box):
    """The pixels in the box that are black (the plan's walls and lines as printed)."""
    count = 0
    for _, row in picture.rows(box):
        for i in range(0, len(row), 3):
            count += row[i] < 40 and row[i + 1] < 40 and row[i + 2] < 40
    return count


class Printing(UserCase):
    def print_to(self, s, dialog, template_size, file_box, pdf, name, size=("842 x 595 pts", "A4 landscape")):
        """Names the PDF file in the dialog and prints: one page of the size is written."""
        type_file_name(s, dialog, template_size, file_box, pdf)
        s.shot(name, dialog)
        s.key("Return")
        s.wait_gone("the print dialog", dialog)
        wait_until(f"the printed file {pdf}", lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 1000, 60)
        info = run("pdfinfo", pdf)
        self.assertIn("Pages:           1", info)
        self.assertIn(size[0], info, f"the page is not {size[1]}")

    def test_a3_landscape_at_1_to_50_prints_the_layout_inside_its_frame(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            # ファイル > 用紙設定: A3 (the next paper after A4), 横, 数値で指定 1:50.
            screens.menu(s, main_window, "alt+f", "r")
            setup = s.wait_window("the paper setup", lambda w: w.name == "用紙設定", 20)
            screens.settle(s, 0.5)
            s.key("alt+z", "Home", "Down")
            s.key("alt+a")
            s.key("alt+s")
            x, y, w, h = screens.template_box(setup, PAPER_SETUP_SIZE, PAPER_SETUP_SCALE)
            s.click((x + w // 3, y + h // 2))
            s.key("ctrl+a")
            s.type("50")
            s.shot("paper-setup", setup)
            s.key("Return")
            s.wait_gone("the paper setup to close", setup, 20)
            screens.settle(s)
            s.focus(main_window)
            s.shot("plan-a3")

            screens.menu(s, main_window, "alt+f", "p")
            dialog = s.wait_window("the print dialog", lambda w: w.name == "印刷", 20)
            screens.settle(s, 0.5)
            pdf = os.path.join(s.profile, "home", "a3.pdf")
            self.print_to(s, dialog, PRINT_DIALOG_SIZE, PRINT_FILE_BOX, pdf, "a3-file-named",
                          ("1191 x 842 pts", "A3 landscape"))
            self.assertIn("図面名", run("pdftotext", pdf, "-"), "the frame's title block is not on the page")
            # The room's walls print black inside the frame's border, clear of the title block in
            # the lower right corner: the layout the frame surrounds, not the grid alone.
            width, page = rendered(s, pdf, "a3-page", 36)
            height = len(page) // width
            inside = [page[y * width + x] for y in range(height * 8 // 100, height * 80 // 100)
                      for x in range(width * 8 // 100, width * 72 // 100)]
            self.assertGreater(sum(1 for p in inside if p < 64), 300, "the page shows no walls inside the frame")
            # The title block stands on white: no grid line runs down the label's cell or the
            # empty cell beside it (the label column is 25 mm wide, the block 100 mm).
            scale = 2
            width, page = rendered(s, pdf, "a3-title-block", 72 * scale)
            label = word_boxes(pdf, "図面名")[0]
            for left, right in ((-4, 60), (70, 250)):
                cell = (round((label[0] + left) * scale), round((label[1] - 4) * scale),
                        round((label[0] + right) * scale), round((label[3] + 4) * scale))
                self.assertEqual(grid_runs(width, page, cell), [], f"the grid runs through the title block at {cell}")
            # The frame is closed: its border 10 mm inside the page, drawn black along each side,
            # the right one down beside the title block and the bottom one under its 日付 row.
            dpi = 100
            width, page = rendered(s, pdf, "a3-frame", dpi)
            border, sides = frame_sides(width, page, (0, 0, width, len(page) // width), 64)
            inset = BORDER_MM / 25.4 * dpi
            expected = (inset, inset, width - 1 - inset, len(page) // width - 1 - inset)
            self.assertTrue(all(abs(a - b) < 3 for a, b in zip(border, expected)),
                            f"the frame's border stands at {border}, not 10 mm inside the page at {expected}")
            self.assertTrue(all(side > 0.98 for side in sides),
                            f"the frame is open: its sides (top, right, bottom, left) are drawn {sides}")

    def test_the_sample_shows_its_frame_closed_in_the_plan(self):
        """The sample (A4 横 at 1:100) opened from the command line: the plan shows the frame's four
        sides whole, the right one down the whole height beside the title block, and no grid line
        through the title block."""
        with self.session() as s:
            s.start_program(sample.copy_of_the_sample(s))
            main_window = screens.wait_main(s)
            screens.settle(s)
            found = {}

            def frame_shown(picture):
                plan = screens.plan_box(picture, main_window)
                # The plan's greys in one channel: the frame (dimmed, as the parts layer is current)
                # is darker than the grid.
                found["grey"] = picture.data[0::3]
                found["border"], found["sides"] = frame_sides(picture.width, found["grey"], plan, 0xb0)
                left, top, right, bottom = found["border"]
                return right - left > plan[2] // 2 and bottom - top > plan[3] // 2

            shot = s.wait_picture("the plan to show the sample's frame", "sample-frame", frame_shown, 60)
            left, top, right, bottom = found["border"]
            self.assertTrue(all(side > 0.98 for side in found["sides"]),
                            f"the frame is open: its sides (top, right, bottom, left) are drawn {found['sides']} "
                            f"around {found['border']}")
            # The title block keeps the plan's grid out: no row or column of its cells is mostly
            # the grid's grey (the commonest colour of the plan but its white).
            grey, width = found["grey"], shot.width
            plan_greys = Counter(grey[y * width + x] for y in range(top, bottom, 7) for x in range(left, right, 7))
            grid = next(v for v, _ in plan_greys.most_common() if v != 255)
            bw, bh = right - left, bottom - top
            block = (right - bw * TITLE_BLOCK_MM[0] // (297 - 2 * BORDER_MM) + 4,
                     bottom - bh * TITLE_BLOCK_MM[1] // (210 - 2 * BORDER_MM) + 4, right - 4, bottom - 4)
            columns = [x for x in range(block[0], block[2])
                       if sum(grey[y * width + x] == grid for y in range(block[1], block[3])) > 0.3 * (block[3] - block[1])]
            rows = [y for y in range(block[1], block[3])
                    if sum(grey[y * width + x] == grid for x in range(block[0], block[2])) > 0.3 * (block[2] - block[0])]
            self.assertEqual((columns, rows), ([], []), f"the grid runs through the title block {block}")

    def test_print_the_new_layout_inside_its_frame_to_a_pdf_file(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            # ファイル > 図面のプロパティ: each property typed into its box.
            screens.menu(s, main_window, "alt+f", "y")
            properties = s.wait_window("the drawing properties", lambda w: w.name == "図面のプロパティ", 20)
            screens.settle(s, 0.5)
            for box, value in PROPERTIES.values():
                x, y, w, h = screens.template_box(properties, PROPERTIES_SIZE, box)
                s.click((x + w // 2, y + h // 2))
                s.key("ctrl+a")
                s.type(value)
            s.shot("properties", properties)
            s.key("Return")
            s.wait_gone("the drawing properties to close", properties)
            screens.menu(s, main_window, "alt+f", "p")
            dialog = s.wait_window("the print dialog", lambda w: w.name == "印刷", 20)
            screens.settle(s, 0.5)
            s.shot("print-dialog", dialog)
            pdf = os.path.join(s.profile, "home", "plan.pdf")
            self.print_to(s, dialog, PRINT_DIALOG_SIZE, PRINT_FILE_BOX, pdf, "file-named")
            text = run("pdftotext", pdf, "-")
            self.assertIn("図面名", text, "the default frame's title block is not on the page")
            dark, _ = dark_pixels(s, pdf, "page")
            self.assertGreater(dark, 500, "the printed page is nearly blank")
            # Each label of the title block stands in its row, with no rule through it, and the
            # property typed for it beside it in the same row.
            width, page = rendered(s, pdf, "title-block", 144)
            for label, (_, value) in PROPERTIES.items():
                boxes = word_boxes(pdf, label)
                self.assertEqual(len(boxes), 1, f"the title block shows {label!r} {len(boxes)} times")
                self.assertFalse(struck_through(width, page, boxes[0], 2), f"a rule runs through {label!r}")
                shown = word_boxes(pdf, value)
                self.assertEqual(len(shown), 1, f"the title block shows {value!r} {len(shown)} times: {text!r}")
                middle = (shown[0][1] + shown[0][3]) / 2
                self.assertTrue(boxes[0][1] < middle < boxes[0][3] and shown[0][0] > boxes[0][2],
                                f"{value!r} does not stand beside {label!r}: {shown[0]} against {boxes[0]}")

    def test_the_print_preview_takes_the_window_and_closes_by_its_buttons(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            before = s.shot("plan")
            tabs = screens.layer_tabs(before, main_window)
            self.assertTrue(tabs, "no layer tabs before the preview")
            palette = screens.palette_box(before, main_window)
            for button, after_close in (("alt+c", None), ("Escape", None), ("alt+p", "印刷")):
                screens.menu(s, main_window, "alt+f", "v")
                shown = s.wait_picture("the print preview in the plan's place", "preview",
                                       lambda p: not screens.layer_tabs(p, main_window), 20)
                # The page stands in the middle of the whole window, palettes and tabs gone.
                white = white_box(shown, main_window)
                self.assertIsNotNone(white, "the preview shows no page")
                middle = white[0] + white[2] // 2
                self.assertLess(abs(middle - (main_window.x + main_window.width // 2)), main_window.width // 10,
                                f"the page is not in the middle of the window ({white})")
                # The walls of the room print black: the preview shows them black.
                self.assertGreater(black_pixels(shown, white), 200, "the preview shows no black walls")
                s.focus(main_window)
                s.key(button)
                if after_close:
                    dialog = s.wait_window("the print dialog", lambda w: w.name == after_close, 20)
                    s.key("Escape")
                    s.wait_gone("the print dialog", dialog)
                back = s.wait_picture("the plan back with its tabs", "preview-closed",
                                      lambda p: len(screens.layer_tabs(p, main_window)) == len(tabs), 20)
                self.assertEqual(screens.palette_box(back, main_window), palette,
                                 "the palette does not stand where it stood before the preview")

    def test_print_the_3d_view_to_a_pdf_file(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.menu(s, main_window, "alt+v", "h")
            frame = s.wait_window("the 3D window", lambda w: w.name.startswith(screens.WINDOW_3D), 60)
            view = screens.view_3d(s, frame)
            s.wait_picture("the 3D window to draw the layout", "3d-window",
                           lambda p: screens.drawn_3d(p, view.box()), 30)
            screens.menu(s, frame, "alt+f", "p")
            dialog = s.wait_window("the 3D print setup", lambda w: w.name == "プリンタの設定", 20)
            screens.settle(s, 0.5)
            pdf = os.path.join(s.profile, "home", "view.pdf")
            self.print_to(s, dialog, SETUP_3D_SIZE, SETUP_3D_FILE_BOX, pdf, "3d-print-setup")
            images = run("pdfimages", "-list", pdf).splitlines()[2:]
            self.assertEqual(len(images), 1, f"the page holds no single picture: {images}")
            width, height = (int(v) for v in images[0].split()[3:5])
            # The view's proportions, at most 2048 pixels a side at the fine resolution it starts with.
            self.assertLessEqual(max(width, height), 2048)
            self.assertLessEqual(abs(width * view.height - height * view.width), 2 * max(view.width, view.height),
                                 f"{width} x {height} for a view of {view.width} x {view.height}")
            _, shades = dark_pixels(s, pdf, "3d-page")
            self.assertGreater(shades, 20, "the printed 3D page shows no picture")


if __name__ == "__main__":
    main()
