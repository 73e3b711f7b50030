#!/usr/bin/python3
"""The shipped oak material picture (texture/01木目/オーク.mtb) used as a colour of the cabinet
wizard's catalogue: chosen on the colour page for the cabinet's body, the body shows the oak's
boards, drawn and not see-through, with the board joints of its 900 mm pictures (at most one
across a 600 mm unit), and the wizard keeps running. ホワイト chosen there shows the body light,
as light as its swatch, not dark grey."""

import os
import shutil

import screens
import usersession
import test_cabinet_wizard as cabinet
from test_materials import joints, oak_at
from usersession import UserCase, main

OAK = os.path.join("texture", "01木目", "オーク.mtb")
# The catalogue's colour picture that the shipped oak stands in for (ナチュラルオーク).
CATALOGUE_OAK = os.path.join("Wizard", "Cabinet", "Color", "oak.bmp")


def wood(colour):
    """Whether a pixel shows the oak in the wizard's view: warm brown, red above green above blue."""
    r, g, b = colour[:3]
    return r >= 35 and 0.45 * r < g < 0.85 * r and b < 0.6 * r


def oak_box(picture, box):
    """The box of the oak pixels in the box, or None when there are few."""
    x0, y0, w, h = box
    found = [(x, y) for y in range(y0, y0 + h, 2) for x in range(x0, x0 + w, 2) if wood(picture.pixel(x, y))]
    if len(found) < 200:
        return None
    xs, ys = [p[0] for p in found], [p[1] for p in found]
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


# ホワイト's swatch in the colour list, as the catalogue writes its colour.
WHITE = (0xF4, 0xF4, 0xF0)


def white_at(picture, window, view):
    """The centre of ホワイト's swatch (a 9 x 9 block of its colour) left of the view, or None."""
    x0, y0, _, h = window.box()
    for y in range(y0 + 4, y0 + h - 4, 2):
        for x in range(x0 + 4, view[0] - 4, 2):
            if all(picture.pixel(x + dx, y + dy) == WHITE for dx in (-4, 0, 4) for dy in (-4, 0, 4)):
                return (x, y)
    return None


class CabinetMaterials(UserCase):
    # The wizard's steps of the cabinet wizard's own cases, which use this one.
    first_tile = staticmethod(cabinet.CabinetWizard.first_tile)

    def test_the_shipped_oak_on_a_cabinets_body_shows_its_boards(self):
        with self.session() as s:
            data = screens.own_catalogue(s)
            shutil.copyfile(os.path.join(data, OAK), os.path.join(data, CATALOGUE_OAK))
            main_window = screens.start_to_plan(s)
            wizard = cabinet.CabinetWizard.open_wizard(self, s, main_window)
            view, placed, _ = cabinet.CabinetWizard.place_piece(self, s, wizard)
            self.assertIsNone(oak_box(placed, view), "the cabinet shows oak before any colour")
            # 次へ: the colour page, its first tab the body's; the oak's entry of the list.
            s.focus(wizard)
            s.key("alt+n")
            colours = s.wait_picture("the colour page to list the oak", "colour-page-oak",
                                     lambda p: oak_at(p, wizard) is not None, 20)
            entry = oak_at(colours, wizard)
            if entry[0] >= view[0]:
                raise usersession.UserFailure("the oak found in the view, not in the colour list")
            s.click(entry)
            coloured = s.wait_picture("the cabinet's body to show the oak", "cabinet-oak",
                                      lambda p: oak_box(p, view) is not None, 20)
            body = oak_box(coloured, view)
            x, y, w, h = body
            self.assertGreater(w, 30, f"the oak covers no body: {body}")
            # Along rows through the body's middle: the joints of the 900 mm pictures, at most one
            # (a picture of 300 mm, or one taken as millimetres of a metre's count, shows more).
            most = 0
            for row in range(y + h // 3, y + h * 2 // 3, max(1, h // 12)):
                values = [coloured.pixel(px, row)[0] for px in range(x + 2, x + w - 2)]
                most = max(most, len(joints(values)))
            self.assertLessEqual(most, 1, "the body shows the oak's joints closer than 900 mm apart")
            self.assertTrue(s.program_running(), "the program ended with the oak chosen")
            self.assertIsNotNone(cabinet.find_wizard(s), "the wizard ended with the oak chosen")


    def test_white_shows_light_on_the_colour_page(self):
        with self.session() as s:
            screens.own_catalogue(s)
            wizard = cabinet.CabinetWizard.open_wizard(self, s, screens.start_to_plan(s))
            view, placed, _ = cabinet.CabinetWizard.place_piece(self, s, wizard)
            # 次へ: the colour page, its first tab the body's; ホワイト's entry of the list.
            s.focus(wizard)
            s.key("alt+n")
            colours = s.wait_picture("the colour page to list ホワイト", "colour-page",
                                     lambda p: white_at(p, wizard, view) is not None, 20)
            s.click(white_at(colours, wizard, view))
            coloured = s.wait_picture("the cabinet's body to turn white", "cabinet-white",
                                      lambda p: p.changed(colours, view)[0] > 0.02, 20)
            # The pixels of the view that the colour changed: the body as the user sees it now.
            body = [coloured.pixel(x, y) for y in range(view[1], view[1] + view[3], 2)
                    for x in range(view[0], view[0] + view[2], 2) if coloured.pixel(x, y) != colours.pixel(x, y)]
            self.assertGreater(len(body), 200, "the body changed in too few pixels")
            lightness = sum(sum(p) for p in body) / (3 * 255 * len(body))
            # Dark grey (0.26) where the view looked at the cabinet's unlit underside.
            self.assertGreater(lightness, 0.75, f"ホワイト shows dark on the colour page: mean lightness {lightness:.2f}")


if __name__ == "__main__":
    main()
