#!/usr/bin/python3
"""Printing a new layout inside its drawing frame to a PDF file through the print dialog, and the
file checked from outside with poppler's tools."""

import os
import subprocess

import screens
from usersession import UserCase, main, wait_until

# The print dialog's template is 287 x 173 dialog units; its file name box stands at (72, 36), 200 x 12.
PRINT_DIALOG_SIZE, PRINT_FILE_BOX = (287, 173), (172, 42)


def run(*command):
    return subprocess.run(list(command), capture_output=True, text=True, timeout=60, check=True).stdout


class Printing(UserCase):
    def test_print_the_new_layout_inside_its_frame_to_a_pdf_file(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.menu(s, main_window, "alt+f", "p")
            dialog = s.wait_window("the print dialog", lambda w: w.name == "印刷", 20)
            screens.settle(s, 0.5)
            s.shot("print-dialog", dialog)
            ux = dialog.width / PRINT_DIALOG_SIZE[0]
            uy = dialog.height / PRINT_DIALOG_SIZE[1]
            s.click(dialog.at(int(PRINT_FILE_BOX[0] * ux), int(PRINT_FILE_BOX[1] * uy)))
            pdf = os.path.join(s.profile, "home", "plan.pdf")
            s.key("ctrl+a")
            s.type(pdf)
            s.shot("file-named", dialog)
            s.key("Return")
            s.wait_gone("the print dialog", dialog)
            wait_until(f"the printed file {pdf}", lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 1000, 30)
            info = run("pdfinfo", pdf)
            self.assertIn("Pages:           1", info)
            self.assertIn("842 x 595 pts", info, "the page is not A4 landscape")
            text = run("pdftotext", pdf, "-")
            self.assertIn("図面名", text, "the default frame's title block is not on the page")
            gray = os.path.join(s.shots, "page")
            run("pdftoppm", "-gray", "-r", "50", "-singlefile", pdf, gray)
            with open(gray + ".pgm", "rb") as f:
                magic, width, height, _, pixels = f.read().split(maxsplit=4)
            self.assertEqual(magic, b"P5")
            dark = sum(1 for p in pixels[:int(width) * int(height)] if p < 128)
            self.assertGreater(dark, 500, "the printed page is nearly blank")


if __name__ == "__main__":
    main()
