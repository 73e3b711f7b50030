#!/usr/bin/python3
"""The cabinet wizard started from the Tools menu: its own window shows the catalogue's pieces, a
piece dragged into its 3D view is drawn there and coloured on the colour page, and the cabinet
saved into the favourites shows in the parts palette of the running program; cancelling asks
first and ends the wizard; クリア and 元に戻す show whole above the wizard's own buttons. An empty
品名, or one with "/", is asked for again on the finish page and nothing is written; after
別のキャビネットを作成 the first cabinet's pieces stay to build on, in the view's own background, and
the next picture has the first one's background. The cabinet placed from the favourites is picked by
its symbol. While the wizard runs, the main window's close button is refused with a word."""

import glob
import os
import struct

import screens
import xclient
from usersession import UserCase, main, wait_until

WIZARD_TITLE = "キャビネット作成ウィザード"
PRODUCT = "UserCabinet"


def find_wizard(s):
    """The wizard's sheet: a window of its own process, found by its title."""
    ids = s.x("xdotool", "search", "--onlyvisible", "--name", WIZARD_TITLE, check=False).split()
    for wid in ids:
        window = s.window_info(int(wid))
        if window and window.width > 400 and window.height > 400:
            return window
    return None


def wizard_window(s, wizard, what, match, seconds=30):
    """Waits for another viewable window of the wizard's own process for which match(window) holds."""
    pid = s.x("xdotool", "getwindowpid", str(wizard.id)).strip()

    # Under a window manager the wizard's windows lie inside its frames, below the top level.
    depth = () if s.wm else ("--maxdepth", "1")

    def found():
        ids = s.x("xdotool", "search", "--onlyvisible", *depth, "--pid", pid, check=False).split()
        windows = [s.window_info(int(wid)) for wid in ids if int(wid) != wizard.id]
        return next((w for w in windows if w and match(w)), None)
    return wait_until(what, found, seconds)


def edges_down(picture, x, top):
    """The button edges a column of the picture crosses from row top down: runs of dark-grey rows."""
    runs, inside = 0, False
    for y in range(top, picture.height):
        edge = sum(picture.pixel(x, y)) < 3 * 190
        runs += edge and not inside
        inside = edge
    return runs


def picture_corner(path):
    """The colour (r, g, b) of the top left pixel of the picture that opens a part file."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:2] == b"BM", f"{path} does not open with a picture"
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    row = ((width * bits + 31) // 32) * 4
    top = offset + (height - 1) * row if height > 0 else offset
    b, g, r = data[top:top + 3]
    return r, g, b


class CabinetWizard(UserCase):
    def start_wizard_alone(self, s, data):
        """Carvelle as the main program starts it (its arguments, the program folder's settings),
        with the favourites folder that the main program makes."""
        os.makedirs(os.path.join(data, "parts", "FAVORITE"), exist_ok=True)
        s.executable = os.path.join(os.path.dirname(os.path.realpath(s.executable)), "Wizard", "Carvelle")
        s.start_program("-R:Software\\Korvath\\Tessaro", "-H:0")
        return wait_until("the cabinet wizard's window", lambda: find_wizard(s), 60)

    def to_finish_page(self, s, wizard, placed):
        """次へ twice, from the arrange page with a piece placed: the finish page's picture, its name
        field focused. The wizard's window shows without the keyboard: it gets it as from a window
        manager."""
        s.focus(wizard)
        s.key("alt+n")
        colours = s.wait_picture("the colour page", "colour-page", lambda p: p.changed(placed)[0] > 0.05, 20)
        s.key("alt+n")
        finish = s.wait_picture("the finish page", "finish-page-shown", lambda p: p.changed(colours)[0] > 0.05, 20)
        screens.settle(s, 0.5)
        return finish

    @staticmethod
    def press_save(s, wizard):
        """保存, at the lower right."""
        s.click((wizard.x + wizard.width * 81 // 100, wizard.y + wizard.height * 96 // 100))

    def save_into_favourites(self, s, wizard, data, name):
        """保存 asks for the file, proposing the name in the favourites folder, and Return takes it;
        answers the saved file's path and the question that follows the save."""
        self.press_save(s, wizard)
        dialog = wizard_window(s, wizard, "the save dialog", lambda w: not screens.passing(w) and w.width > 300)
        screens.settle(s, 1)
        s.shot("save-dialog", dialog)
        s.key("Return")
        saved = os.path.join(data, "parts", "FAVORITE", name + ".m3d")
        wait_until(f"the cabinet's part file {name}.m3d in the favourites", lambda: os.path.exists(saved), 30)
        # The question after the save (not the save dialog, which may still show a moment).
        question = wizard_window(s, wizard, "the end question", lambda w: w.width > 200 and w.id != dialog.id)
        screens.settle(s, 0.5)
        s.focus(question)
        return saved, question

    def open_wizard(self, s, main_window):
        # ツール > インスタント パーツ作成ウィザード > キャビネット作成ウィザード
        screens.menu(s, main_window, "alt+t", "j", "2")
        wizard = wait_until("the cabinet wizard's window", lambda: find_wizard(s), 60)
        screens.settle(s, 2)
        return wizard

    def place_piece(self, s, wizard):
        """Drags the first piece into the view; answers the view's box, the screenshot and the
        screenshot before the drag."""
        # The parts list on the left third, the 3D view on the right.
        tiles = (wizard.x + wizard.width * 3 // 100, wizard.y + wizard.height * 18 // 100,
                 wizard.width * 33 // 100, wizard.height * 45 // 100)
        view = (wizard.x + wizard.width * 42 // 100, wizard.y + wizard.height * 25 // 100,
                wizard.width * 52 // 100, wizard.height * 60 // 100)
        before = s.wait_picture("the parts list shows no pictures", "cabinet-wizard",
                                lambda p: p.colours(tiles) > 20, 20)
        s.drag(self.first_tile(wizard), (view[0] + view[2] // 2, view[1] + view[3] // 2))
        placed = s.wait_picture("the piece drawn in the 3D view", "cabinet-wizard-placed",
                                lambda p: p.changed(before, view)[0] > 0.02, 20)
        return view, placed, before

    @staticmethod
    def cancel_wizard(s, wizard):
        """Escape asks whether to end the wizard; Return answers yes. The wizard's window, of a
        process of its own, shows without the keyboard: it gets it as from a window manager."""
        s.focus(wizard)
        s.key("Escape")
        question = wizard_window(s, wizard, "the end question", lambda w: w.width > 200)
        screens.settle(s, 0.5)
        s.focus(question)
        s.key("Return")

    @staticmethod
    def first_tile(wizard):
        return (wizard.x + wizard.width * 11 // 100, wizard.y + wizard.height * 23 // 100)

    def test_a_piece_dragged_into_the_view_is_drawn_and_cancel_asks_first(self):
        with self.session() as s:
            # The wizard's favourites folder is made in the case's own catalogue.
            screens.own_catalogue(s)
            wizard = self.open_wizard(s, screens.start_to_plan(s))
            self.place_piece(s, wizard)
            self.cancel_wizard(s, wizard)
            wait_until("the cabinet wizard to end", lambda: find_wizard(s) is None, 20)
            self.assertTrue(s.program_running(), "the program ended with the wizard")

    def test_the_wizard_started_on_its_own_ends_cleanly(self):
        """Carvelle started on its own as the main program starts it: cancelled with Escape and
        はい, it exits with status 0."""
        with self.session() as s:
            wizard = self.start_wizard_alone(s, screens.own_catalogue(s))
            # A column near the right end of 元に戻す and キャンセル, from under the 3D view: the
            # top and bottom edges of both, none of them cut by the page's end.
            s.wait_picture("元に戻す is cut at the page's bottom", "cabinet-wizard-buttons",
                           lambda p: edges_down(p, p.width - 16, int(p.height * 0.895)) >= 4, 20, wizard)
            self.cancel_wizard(s, wizard)
            self.assertEqual(s.wait_program_end(30), 0, "the wizard did not end cleanly")

    def test_a_coloured_cabinet_saved_into_the_favourites_shows_in_the_parts_palette(self):
        with self.session() as s:
            data = screens.own_catalogue(s)
            main_window = screens.start_to_plan(s)
            # The parts palette before: its first folder's thumbnails (the catalogue has no favourites).
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            palette_before, _ = screens.wait_thumbnails(s, main_window, screens.PARTS_GRID, "parts-palette")
            grid = screens.grid_box(palette_before, main_window, screens.PARTS_GRID)
            # The wizard is started from another layer: its answer brings 備品 back.
            screens.choose_layer(s, main_window, screens.LAYER_FLOOR)
            wizard = self.open_wizard(s, main_window)
            view, placed, _ = self.place_piece(s, wizard)
            # 次へ: the colour page; a colour of the first tab colours the cabinet in its view. The
            # wizard's window shows without the keyboard: it gets it as from a window manager.
            s.focus(wizard)
            s.key("alt+n")
            colours = s.wait_picture("the colour page", "colour-page", lambda p: p.changed(placed)[0] > 0.05, 20)
            s.click(self.first_tile(wizard))
            coloured = s.wait_picture("the cabinet coloured", "cabinet-coloured",
                                      lambda p: p.changed(colours, view)[0] > 0.02, 20)
            # 次へ: the finish page with its name field focused; 保存 saves into the favourites.
            s.key("alt+n")
            s.wait_picture("the finish page", "finish-page-shown", lambda p: p.changed(coloured)[0] > 0.05, 20)
            screens.settle(s, 0.5)
            s.type(PRODUCT)
            s.shot("finish-page")
            saved, _ = self.save_into_favourites(s, wizard, data, PRODUCT)
            # はい ends the wizard.
            s.key("alt+y")
            wait_until("the cabinet wizard to end", lambda: find_wizard(s) is None, 60)
            self.assertGreater(os.path.getsize(saved), 1000)
            self.assertEqual(glob.glob(os.path.join(data, "parts", "FAVORITE", "*.m3d")), [saved],
                             "the favourites hold more than the new part")
            # The program shows the parts palette's favourites: the new part's thumbnail alone.
            s.focus(main_window)
            after = s.wait_picture("the favourites in the parts palette", "favourites",
                                   lambda p: p.changed(palette_before, grid)[0] > 0.003
                                   and len(screens.thumbnails(p, main_window, screens.PARTS_GRID)) == 1, 20)
            cells = screens.thumbnails(after, main_window, screens.PARTS_GRID)
            self.assertEqual(len(cells), 1)
            self.assertEqual(screens.selected_tab(after, main_window).index, screens.LAYER_PARTS)

            # The cabinet placed from the favourites lands on 備品, with its file, as the CBS file shows.
            room = screens.room_of(after, main_window)
            s.click(cells[0].centre())
            at = (room[0] + room[2] // 2, room[1] + room[3] // 2)
            s.move((at[0] - 40, at[1] - 40))
            s.move(at)
            s.click(at)
            s.key("Escape")
            screens.settle(s)
            cbs = os.path.join(s.profile, "home", "cabinet.cbs")
            screens.menu(s, main_window, "alt+f", "c")
            screens.type_into_file_dialog(s, "the CBS save dialog", cbs)
            wait_until(f"the CBS file {cbs}", lambda: os.path.exists(cbs) and os.path.getsize(cbs) > 0, 30)
            with open(cbs, "rb") as f:
                text = f.read().decode("cp932")
            part = text[text.index("[Part]"):]
            self.assertIn("\r\nLayer=3\r\n", part[:part.find("\r\n[", 2) + 2], "the cabinet is not on 備品")
            self.assertIn("Part0001Path=parts\\FAVORITE\\" + PRODUCT + ".m3d", text, "the cabinet's file is not named")

            # The cabinet is picked where its symbol is drawn, and nowhere else: a click a symbol's
            # depth above it picks nothing, a click on it picks it, and Delete takes it away.
            near = screens.around(at, 120)
            drawn = s.wait_picture("the cabinet's symbol drawn", "cabinet-symbol",
                                   lambda p: p.changed(after, near)[1] is not None, 20)
            symbol = drawn.changed(after, near)[1]
            centre = (symbol[0] + symbol[2] // 2, symbol[1] + symbol[3] // 2)
            s.click((centre[0], symbol[1] - symbol[3] // 2 - 2))
            s.assert_unchanged("a click above the cabinet picked it", "above-cabinet", drawn, near)
            s.click(centre)
            s.wait_picture("a click on the cabinet's symbol did not pick it", "cabinet-picked",
                           lambda p: screens.pick_places(p, near), 20)
            s.key("Delete")
            s.wait_picture("Delete left the cabinet's symbol", "cabinet-deleted",
                           lambda p: p.changed(after, near)[0] == 0, 20)

    def test_an_empty_or_slashed_name_is_asked_for_again_on_the_finish_page(self):
        """保存 with an empty 品名, then with "W900/D450": each time a box asks for another name, the
        wizard stays on the finish page and nothing is written; a good name then saves as usual."""
        with self.session() as s:
            data = screens.own_catalogue(s)
            favourites = os.path.join(data, "parts", "FAVORITE")
            wizard = self.start_wizard_alone(s, data)
            _, placed, _ = self.place_piece(s, wizard)
            finish = self.to_finish_page(s, wizard, placed)
            for name, shot in (("", "empty-name"), ("W900/D450", "slashed-name")):
                if name:
                    s.type(name)
                self.press_save(s, wizard)
                box = wizard_window(s, wizard, "the box asking for another name",
                                    lambda w: 150 < w.width < 600 and w.height < 250)
                s.wait_painted("the box asking for another name", shot, box, 4)
                s.focus(box)
                s.key("Return")
                s.wait_gone("the box to close", box)
                # The finish page stays (its header band as it was), and the wizard lives on;
                # nothing is in the favourites.
                s.wait_picture("the finish page to stay", f"{shot}-stays",
                               lambda p: p.changed(finish, (wizard.x, wizard.y, wizard.width, wizard.height // 10))[0]
                               == 0, 20)
                self.assertTrue(s.program_running(), "the wizard ended with the box")
                self.assertEqual(os.listdir(favourites), [], f"{name!r} wrote into the favourites")
                # The name field has the keyboard again, its text selected: typing replaces it.
                s.focus(wizard)
            s.type("Good")
            self.save_into_favourites(s, wizard, data, "Good")
            s.key("alt+y")
            self.assertEqual(s.wait_program_end(30), 0, "the wizard did not end cleanly")
            self.assertEqual(os.listdir(favourites), ["Good.m3d"])

    def test_another_cabinet_keeps_the_pieces_on_the_first_background_with_the_firsts_picture(self):
        """別のキャビネットを作成 after a save: the arrange page shows the first cabinet's pieces to build
        on, in the view's own background (not the picture's); the second cabinet saved has the first
        one's picture background."""
        with self.session() as s:
            data = screens.own_catalogue(s)
            wizard = self.start_wizard_alone(s, data)
            view, placed, empty = self.place_piece(s, wizard)
            self.assertEqual(empty.colours(view), 1, "the first cabinet's view was not empty")
            background = empty.pixel(view[0], view[1])
            self.to_finish_page(s, wizard, placed)
            s.type("First")
            first, _ = self.save_into_favourites(s, wizard, data, "First")
            s.key("alt+c")
            again = s.wait_picture("the arrange page, the first cabinet in the view's first background",
                                   "another-cabinet",
                                   lambda p: p.colours(view) > 1 and p.pixel(view[0], view[1]) == background, 20)
            self.assertGreater(again.changed(empty, view)[0], 0.02, "the first cabinet's pieces are gone")
            # The second cabinet, built on the first, under a name of its own.
            self.to_finish_page(s, wizard, again)
            # The page comes back with the first 品名 and the focus on no field: a click into it.
            s.click((wizard.x + wizard.width * 55 // 100, wizard.y + wizard.height * 21 // 100))
            s.key("ctrl+a")
            s.type("Second")
            second, _ = self.save_into_favourites(s, wizard, data, "Second")
            s.key("alt+y")
            self.assertEqual(s.wait_program_end(30), 0, "the wizard did not end cleanly")
            self.assertEqual(picture_corner(second), picture_corner(first))

    def test_closing_the_main_window_while_the_wizard_runs_is_refused(self):
        """Under a window manager, the main window's close button while the wizard runs: a box says
        the program cannot end now; the wizard lives on. Once the wizard is cancelled, the close
        button asks about the layout and ends the program."""
        with self.session(wm=True) as s:
            screens.own_catalogue(s)
            main_window = screens.start_to_plan(s)
            wizard = self.open_wizard(s, main_window)
            # The title bar's close box sends the close request.
            xclient.request_close(s.display, main_window.id)
            box = s.wait_window("the box refusing the close",
                                lambda w: w.id not in (main_window.id, wizard.id) and 150 < w.width < 700
                                and w.height < 300 and not screens.passing(w), 30)
            s.wait_painted("the box refusing the close", "close-refused", box, 4)
            s.focus(box)
            s.key("Return")
            s.wait_gone("the box to close", box)
            self.assertTrue(s.program_running(), "the program ended under the wizard")
            self.assertIsNotNone(find_wizard(s), "the wizard ended with the close")
            # The wizard cancelled as usual gives the window back, and the close box then asks
            # about the new layout as usual; いいえ ends the program.
            self.cancel_wizard(s, wizard)
            wait_until("the cabinet wizard to end", lambda: find_wizard(s) is None, 20)
            screens.settle(s, 1)
            xclient.request_close(s.display, main_window.id)
            question = s.wait_window("the save question", lambda w: w.id != main_window.id and w.height < 300
                                     and not screens.passing(w), 30)
            s.wait_painted("the save question", "save-question", question, 4)
            s.focus(question)
            s.key("alt+n")
            self.assertEqual(s.wait_program_end(30), 0, "the close box did not end the program")

if __name__ == "__main__":
    main()
