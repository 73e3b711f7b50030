#!/usr/bin/python3
"""The sample material picture of the texture folder (木目 > オーク, a .mtb picture with its material
table) is listed by the 3D window's colour palette under 模様(テクスチャ), and dragged onto the view
it shows its oak boards there; the layout saved then names it. Chosen for the floor in the floor's
property dialog (色・模様 > 模様), it shows on the floor in the 3D window; the colour dialog closed
by キャンセル keeps the program running and the floor as it was."""

import screens
import test_window3d as window3d
from usersession import UserCase, main

# The colour palette (template 108 x 287) and its kind box: colours, then 模様(テクスチャ).
PALETTE_SIZE, PALETTE_KIND = (108, 287), (5, 24, 98, 12)
SAMPLE = "01木目\\オーク.mtb"
# The colour dialog (template 413 x 255) and its buttons.
COLOURS_SIZE, COLOURS_BUTTONS = (413, 255), {"OK": (302, 234, 50, 14), "キャンセル": (356, 234, 50, 14)}


def oak(colour, lowest=150):
    """Whether a pixel shows the oak boards: warm brown, lit or shaded (at least `lowest` red)."""
    r, g, b = colour[:3]
    return r >= lowest and 0.45 * r < g < 0.8 * r and b < 0.4 * r


def oak_at(picture, window):
    """The centre of an oak picture in the window (a 13 x 13 block of oak pixels at least), or None."""
    x0, y0, w, h = window.box()
    for y in range(y0 + 8, y0 + h - 8, 3):
        for x in range(x0 + 8, x0 + w - 8, 3):
            if all(oak(picture.pixel(x + dx, y + dy)) for dx in (-6, 0, 6) for dy in (-6, 0, 6)):
                return (x, y)
    return None


def oak_share(picture, box):
    """The share of the box's pixels that show the oak boards in the 3D view."""
    return picture.share(lambda colour: oak(colour, 60), box)


class Materials(UserCase):
    def test_the_palette_lists_the_oak_material_and_it_shows_where_it_is_dropped(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            frame, view, shown = window3d.Window3D.open_3d(self, s, main_window)
            self.assertLess(oak_share(shown, view.box()), 0.002, "the room shows oak before any material")
            window3d.Window3D.keyboard_to_view(s, frame, view)
            s.key("alt+c")  # 表示 > 柱・壁・床の色・模様変更 by its key
            palette = s.wait_window("the colour palette", lambda w: w.name == window3d.PALETTE, 60)
            screens.settle(s, 0.5)
            kind = screens.template_box(palette, PALETTE_SIZE, PALETTE_KIND)
            s.click((kind[0] + kind[2] // 2, kind[1] + kind[3] // 2))
            screens.settle(s, 0.5)
            s.key("Down", "Return")  # 模様(テクスチャ)
            listed = s.wait_picture("the palette to list the oak material", "material-palette",
                                    lambda p: oak_at(p, palette) is not None)
            s.drag(oak_at(listed, palette), view.centre())
            s.focus(frame)
            s.wait_picture("the face under the drop to show the oak boards", "3d-window-oak",
                           lambda p: oak_share(p, view.box()) > 0.01)
            self.assertTrue(s.program_running(), "the program ended on the material's drop")
            saved = screens.save_layout(s, main_window, "oak.q3d")
            self.assertTrue(screens.stored_text(saved, SAMPLE), "the saved layout does not name the material")

    def test_the_oak_material_chosen_for_the_floor_shows_on_the_floor_in_3d(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            room = screens.room_of(s.shot("plan"), main_window)
            for close in ("キャンセル", "OK"):
                s.click((room[0] + room[2] // 2, room[1] + room[3] * 3 // 4))  # the floor, away from the walls
                s.focus(main_window)
                s.key("alt+Return")
                floor = s.wait_window("the floor's property dialog", lambda w: w.name == window3d.FLOOR_DIALOG, 20)
                screens.settle(s, 0.5)
                s.click(window3d.centre(screens.template_box(floor, window3d.FLOOR_TEMPLATE, window3d.FLOOR_COLOUR)))
                colours = s.wait_window("the colour dialog", lambda w: w.name == "色・模様", 20)
                screens.settle(s, 0.5)
                s.key("alt+t")  # 模様
                listed = s.wait_picture("the colour dialog to show the oak material", "colour-dialog-materials",
                                        lambda p: oak_at(p, colours) is not None)
                s.click(oak_at(listed, colours))
                s.click(window3d.centre(screens.template_box(colours, COLOURS_SIZE, COLOURS_BUTTONS[close])))
                s.wait_gone(f"the colour dialog to close by {close}", colours)
                screens.settle(s)
                self.assertTrue(s.program_running(), f"the program ended on the colour dialog's {close}")
                s.click(window3d.centre(screens.template_box(floor, window3d.FLOOR_TEMPLATE, window3d.FLOOR_OK)))
                s.wait_gone("the floor's property dialog to close on OK", floor)
                frame, view, shown = window3d.Window3D.open_3d(self, s, main_window)
                if close == "OK":
                    s.wait_picture("the floor in the 3D view to show the oak boards", "3d-window-oak-floor",
                                   lambda p: oak_share(p, view.box()) > 0.02)
                    break
                self.assertLess(oak_share(shown, view.box()), 0.002,
                                "the floor took the material that the colour dialog's キャンセル dropped")
                screens.menu(s, main_window, "alt+v", "h")  # 表示 > 3Dウィンドウ closes it
                s.wait_gone("the 3D window to close", frame)

if __name__ == "__main__":
    main()
