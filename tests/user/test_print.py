#!/usr/bin/python3
"""Printing a new layout inside its drawing frame to a PDF file through the print dialog, and the
3D view printed to a PDF file from the 3D window; the files checked from outside with poppler's
tools."""

import os
import subprocess

import screens
from usersession import UserCase, main, wait_until

# The print dialog's template is 287 x 173 dialog units; its file name box stands at (72, 36), 200 x 12.
PRINT_DIALOG_SIZE, PRINT_FILE_BOX = (287, 173), (172, 42)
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


def dark_pixels(session, pdf, name):
    """The dark pixels of the PDF's page rendered grey at 50 dpi."""
    gray = os.path.join(session.shots, name)
    run("pdftoppm", "-gray", "-r", "50", "-singlefile", pdf, gray)
    with open(gray + ".pgm", "rb") as f:
        magic, width, height, _, pixels = f.read().split(maxsplit=4)
    assert magic == b"P5"
    page = pixels[:int(width) * int(height)]
    return sum(1 for p in page if p < 128), len(set(page))


class Printing(UserCase):
    def print_to(self, s, dialog, template_size, file_box, pdf, name):
        """Names the PDF file in the dialog and prints: one A4 landscape page is written."""
        type_file_name(s, dialog, template_size, file_box, pdf)
        s.shot(name, dialog)
        s.key("Return")
        s.wait_gone("the print dialog", dialog)
        wait_until(f"the printed file {pdf}", lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 1000, 60)
        info = run("pdfinfo", pdf)
        self.assertIn("Pages:           1", info)
        self.assertIn("842 x 595 pts", info, "the page is not A4 landscape")

    def test_print_the_new_layout_inside_its_frame_to_a_pdf_file(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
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
