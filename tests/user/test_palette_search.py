#!/usr/bin/python3
"""The parts palette's keyword search as a user runs it: the search button under the folder lists,
a keyword typed into the search dialog, the three chairs found side by side in the grid (the folder
shown before held two) and the results kept in the catalogue's SEARCH/SEARCH.TXT."""

import os

import screens
from usersession import UserCase, main, wait_until

KEYWORD = "chair"
FOUND = ["Chair.m3d", "ChairArm.m3d", "ChairStacking.m3d"]
# The search button's centre in the parts palette (pixels from the palette's corner).
SEARCH_BUTTON = (11 + 34, 163 + 13)


def search_files(roots):
    """Every SEARCH/SEARCH.TXT below the roots."""
    found = []
    for root in roots:
        for folder, _, files in os.walk(root):
            if os.path.basename(folder) == "SEARCH" and "SEARCH.TXT" in files:
                found.append(os.path.join(folder, "SEARCH.TXT"))
    return found


def columns(cells):
    """The distinct left edges of the drawn blocks (a picture and its title share one)."""
    lefts = []
    for cell in sorted(cells, key=lambda c: c.x):
        if not lefts or cell.x - lefts[-1] > 20:
            lefts.append(cell.x)
    return lefts


class PaletteSearch(UserCase):
    def test_a_keyword_search_shows_the_found_part(self):
        with self.session() as s:
            data = screens.own_catalogue(s)
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            screens.choose_single_parts(s, main_window)
            x, y = screens.palette_origin(s.shot("parts-palette"), main_window)
            s.click((x + SEARCH_BUTTON[0], y + SEARCH_BUTTON[1]))
            dialog = s.wait_window("the keyword dialog", lambda w: w.name.endswith("のパーツファイル検索"), 20)
            screens.settle(s, 0.5)
            s.type(KEYWORD)
            s.shot("keyword-typed", dialog)
            s.key("Return")
            s.wait_gone("the keyword dialog to close", dialog, 20)

            path = wait_until("SEARCH.TXT to be written in the case's catalogue",
                              lambda: next(iter(search_files([data])), None), 60)
            with open(path, encoding="cp932") as f:
                lines = f.read().splitlines()
            self.assertEqual(lines[:2], [KEYWORD, "3"], f"unexpected search file {lines}")
            self.assertEqual(sorted(line.split("\\")[-1] for line in lines[2:]), FOUND, f"unexpected results {lines}")
            # Each found part is a column of picture and title.
            s.wait_picture("the grid to show the three parts found", "found",
                           lambda p: len(columns(screens.thumbnails(p, main_window, screens.PARTS_GRID))) == 3, 20)


if __name__ == "__main__":
    main()
