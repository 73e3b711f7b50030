#!/usr/bin/python3
"""The sample material picture of the texture folder (木目 > オーク, a .mtb picture with its material
table) is listed by the 3D window's colour palette under 模様(テクスチャ), and dragged onto the view
it shows its oak boards there; the layout saved then names it. Chosen for the floor in the floor's
property dialog (色・模様 > 模様), it shows on the floor in the 3D window; the colour dialog closed
by キャンセル keeps the program running and the floor as it was. Seen from straight above in
parallel projection (表示 > 望遠/広角 > 0°, プリセット視点 > 真上), the oak floor shows its boards
900 mm long, as the material's table says."""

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


# The wizard's room when its sizes are left as proposed (mm).
ROOM_LONG, ROOM_SHORT = 15000, 10000
# The length of one picture of the shipped oak on a face, which its table gives (mm).
OAK_TILE = 900


def choose_floor_oak(s, main_window, close):
    """The floor's property dialog (色・模様 > 模様 > the oak), the colour dialog closed by `close`,
    the floor's dialog by OK."""
    room = screens.room_of(s.shot("plan"), main_window)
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
    s.click(window3d.centre(screens.template_box(floor, window3d.FLOOR_TEMPLATE, window3d.FLOOR_OK)))
    s.wait_gone("the floor's property dialog to close on OK", floor)


def view_menu_keys(s, frame, *keys):
    """The 3D window's 表示 menu, opened by a click on its title, then keys in it."""
    s.click(frame.at(*window3d.VIEW_MENU_TITLE))
    screens.settle(s, 0.5)
    s.key(*keys)
    screens.settle(s, 0.5)


def joints(values):
    """The middles of the runs of values well below their neighbourhood: the dark joints where one
    picture of the oak meets the next."""
    middles, run = [], []
    for i, v in enumerate(values):
        around = sorted(values[max(0, i - 20):i + 21])
        if v < 0.75 * around[len(around) // 2]:
            run.append(i)
        elif run:
            middles.append((run[0] + run[-1]) / 2)
            run = []
    return middles


def board_length(picture, box):
    """The length in mm of the oak's pictures on a floor seen from straight above, or None while the
    view does not show the whole floor in oak: the steady spacing of the joints along the floor's
    rows or columns, scaled by the floor's extent against the room's size."""
    x0, y0, w, h = box
    xs = [x for x in range(x0 + 2, x0 + w - 2, 2) if oak(picture.pixel(x, y0 + h // 2), 60)]
    ys = [y for y in range(y0 + 2, y0 + h - 2, 2) if oak(picture.pixel(x0 + w // 2, y), 60)]
    if len(xs) < 40 or len(ys) < 40:
        return None
    left, right, top, bottom = xs[0], xs[-1], ys[0], ys[-1]
    if left <= x0 + 4 or right >= x0 + w - 5 or top <= y0 + 4 or bottom >= y0 + h - 5:
        return None  # the floor runs past the view
    across, down = right - left, bottom - top
    mm_across = (ROOM_LONG if across >= down else ROOM_SHORT) / across
    mm_down = (ROOM_SHORT if across >= down else ROOM_LONG) / down
    lengths = []
    inner = lambda a, b: range(a + (b - a) // 4, b - (b - a) // 4, max(1, (b - a) // 12))
    for row in inner(top, bottom):
        lengths.append((joints([picture.pixel(x, row)[0] for x in range(left + 3, right - 3)]), mm_across))
    for column in inner(left, right):
        lengths.append((joints([picture.pixel(column, y)[0] for y in range(top + 3, bottom - 3)]), mm_down))
    spacings = [(b - a) * scale for found, scale in lengths for a, b in zip(found, found[1:]) if len(found) >= 4]
    if len(spacings) < 8:
        return None
    spacings.sort()
    return spacings[len(spacings) // 2]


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
            for close in ("キャンセル", "OK"):
                choose_floor_oak(s, main_window, close)
                self.assertTrue(s.program_running(), f"the program ended on the colour dialog's {close}")
                frame, view, shown = window3d.Window3D.open_3d(self, s, main_window)
                if close == "OK":
                    s.wait_picture("the floor in the 3D view to show the oak boards", "3d-window-oak-floor",
                                   lambda p: oak_share(p, view.box()) > 0.02)
                    break
                self.assertLess(oak_share(shown, view.box()), 0.002,
                                "the floor took the material that the colour dialog's キャンセル dropped")
                screens.menu(s, main_window, "alt+v", "h")  # 表示 > 3Dウィンドウ closes it
                s.wait_gone("the 3D window to close", frame)

    def test_the_oak_floor_seen_from_above_shows_boards_900_mm_long(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            choose_floor_oak(s, main_window, "OK")
            frame, view, shown = window3d.Window3D.open_3d(self, s, main_window)
            view_menu_keys(s, frame, "n", "Home", "Return")  # 望遠/広角 > 0°(平行投影)
            self.assertTrue(s.program_running(), "the program ended on the parallel projection")
            view_menu_keys(s, frame, "p", "t")  # プリセット視点 > 真上
            above = s.wait_picture("the whole oak floor seen from straight above", "3d-window-oak-above",
                                   lambda p: board_length(p, view.box()) is not None, 30)
            length = board_length(above, view.box())
            self.assertTrue(0.85 * OAK_TILE < length < 1.15 * OAK_TILE,
                            f"the oak's boards are {length:.0f} mm long on the floor, not {OAK_TILE} mm")
            self.assertTrue(s.program_running(), "the program ended on the top view")

if __name__ == "__main__":
    main()
