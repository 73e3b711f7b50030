#!/usr/bin/python3
"""The 3D window opened from the View menu, its wait window shown while it starts and gone once it
has drawn, shows the layout and turns with a drag; its 表示 menu
shows the display switches checked as they are, whether switched from the menu or by their keys,
and switching the ceilings off there takes the plan off the ceiling layer; while a walk-through
runs its ファイル menu says why its commands are greyed; a walk-through stands at
the eye height of the settings, as a view point registered there and saved shows; its diagnostic menu
(Ctrl+Alt+Shift+W) opens the object tree, which lists the scene's objects with the shapes each
one holds under it, and loads a model file alone; its colour palette lists the colour samples, and a sample dragged onto the
view colours the face it lands on. After the window was closed by its own menu, opened again and
closed from the main menu, a colour chosen for the floor in its property dialog keeps the program
running and reaches the saved layout. An object hidden from the view's right-click menu stays hidden
after an edit in the plan, and comes back by 表示's すべて元に戻す and by the right-click menu's."""

import os
import struct
import threading

import screens
import usersession
import xclient
from usersession import UserCase, main, wait_until


class Window3D(UserCase):
    @staticmethod
    def keyboard_to_view(s, frame, view):
        """Gives the 3D window the keyboard and its view the focus, as a user's click there would
        under a window manager."""
        s.focus(frame)
        s.click(view.centre())
        screens.settle(s, 0.5)

    def open_3d(self, s, main_window):
        return screens.open_3d(s, main_window)

    def test_the_3d_window_shows_the_room_and_turns_with_a_drag(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            # The wait window shows while the 3D window starts (frameless, so noted by its map) and
            # is gone once the 3D window has drawn.
            mapped, ready, watching = [], threading.Event(), [True]
            threading.Thread(target=xclient.watch_maps, daemon=True,
                             args=(s.display, mapped, lambda: watching[0], True, ready)).start()
            self.assertTrue(ready.wait(30), "the watch of the mapped windows did not start")
            frame, view, shown = self.open_3d(s, main_window)
            watching[0] = False
            waits = [wid for wid, _ in mapped if wid != frame.id]
            self.assertTrue(waits, "no wait window showed while the 3D window started")
            self.assertTrue(all(s.window_info(wid) is None for wid in waits),
                            "the wait window stayed after the 3D window drew")
            middle = view.centre()
            s.drag(middle, (middle[0] + view.width // 6, middle[1]))
            s.wait_picture("a drag in the 3D window did not turn the view", "3d-window-turned",
                           lambda p: shown.changed(p, view.box())[0] > 0.05, 20)
            # 表示 > フルスクリーン表示: the help page of its settings shows and closes by its button
            # (Return) and by Esc, and the settings and the 3D window stay.
            # Alt+V is the view's vertical move: the menu opens by a click on its title.
            s.click(frame.at(*VIEW_MENU_TITLE))
            screens.settle(s, 0.5)
            s.key("a")
            settings = s.wait_window("the full-screen settings", lambda w: w.name == FULL_SCREEN, 20)
            for close in ("Return", "Escape"):
                screens.settle(s, 0.5)
                s.click(screens.template_box(settings, FULL_SCREEN_SIZE, FULL_SCREEN_HELP)[:2])
                page = s.wait_window("the help page", lambda w: w.name == HELP_PAGE, 20)
                s.wait_picture("the help page to show its text", "help-page",
                               lambda p: screens.dark_box(p, (page.x, page.y, page.width, page.height // 2)) is not None,
                               20)
                s.key(close)
                s.wait_gone(f"the help page to close by {close}", page, 20)
            # The closed help page may leave the keyboard nowhere: the settings get it back.
            s.focus(settings)
            s.key("Escape")
            s.wait_gone("the full-screen settings to close", settings, 20)
            self.assertIsNotNone(s.window_info(frame.id), "the 3D window is gone after the settings closed")

    def test_an_object_hidden_in_the_3d_window_stays_hidden_after_an_edit_in_the_plan(self):
        with self.session() as s:
            # The 3D window low and to the right, leaving the plan's upper left corner in sight.
            write_settings(s, f'[{KEY}\\3DWin]\n"x"=dword:00000190\n"y"=dword:0000012c\n')
            main_window = screens.start_to_plan(s)
            plan = screens.plan_box(s.shot("plan"), main_window)
            frame, view, shown = self.open_3d(s, main_window)
            box = view.box()
            wall = wall_point(shown, view)
            no_menu = lambda: not any(w.override for w in s.windows())
            # 表示 > 壁・パーツの透明化: its hint closes by OK (Return), and a click then picks.
            s.click(frame.at(*VIEW_MENU_TITLE))
            screens.settle(s, 0.5)
            s.key("q")
            hint = s.wait_window("the hint of the selection mode", lambda w: w.name == WALL_SELECT, 20)
            s.key("Return")
            s.wait_gone("the hint to close by OK", hint)

            def hide():
                """A click on the wall in the selection mode opens the view's menu: 非表示."""
                s.focus(frame)
                screens.open_menu(s, lambda: s.click(wall), "a click on a wall in the selection mode")
                s.key("h")
                return s.wait_picture("the wall to go from the 3D view", "3d-hidden",
                                      lambda p: no_menu() and shown.changed(p, box)[0] > 0.002, 20)

            def shown_again(hidden, how):
                gone = shown.changed(hidden, box)[0]
                s.wait_picture(f"the wall to come back by {how}", "3d-shown-again",
                               lambda p: no_menu() and hidden.changed(p, box)[0] > gone / 2, 20)
                self.assertTrue(s.program_running(), f"the program ended after {how}")

            hidden = hide()
            # An edit in the plan (a text placed) redraws the 3D window with every object's state.
            screens.place_text(s, main_window, "EDIT", (plan[0] + 60, plan[1] + 60))
            edited = s.shot("3d-after-edit")
            self.assertLess(hidden.changed(edited, box)[0], 0.001,
                            "the wall hidden in the 3D view showed again after an edit in the plan")
            # Back by the 3D window's 表示 menu; hidden again and back by the view's right-click menu.
            s.click(frame.at(*VIEW_MENU_TITLE))
            screens.settle(s, 0.5)
            s.key("b")
            shown_again(hidden, "表示 > 透明化した壁・パーツをすべて元に戻す")
            hidden = hide()
            s.focus(frame)
            screens.open_menu(s, lambda: s.click(view.centre(), button=3), "a right click in the 3D view")
            s.key("b")
            shown_again(hidden, "the right-click menu's すべて元に戻す")
            self.assertIsNotNone(s.window_info(frame.id), "the 3D window is gone")

    def test_the_view_menu_shows_each_display_switch_as_it_is(self):
        with self.session() as s:
            # The 3D window low enough to leave the layer tabs in sight.
            write_settings(s, f'[{KEY}\\3DWin]\n"x"=dword:00000190\n"y"=dword:0000012c\n')
            main_window = screens.start_to_plan(s)
            frame, view, _ = self.open_3d(s, main_window)
            screens.choose_layer(s, main_window, LAYER_CEILING)
            before, _ = view_menu(s, frame)
            self.keyboard_to_view(s, frame, view)
            s.key("alt+t")  # 天井レイヤ表示 by its key
            s.wait_picture("the plan stays on the ceiling layer after the ceilings went", "plan-tabs",
                           lambda p: [t.index for t in screens.layer_tabs(p, main_window) if t.selected]
                           == [screens.LAYER_FLOOR], 20)
            for item in ("g", "y"):  # 輪郭線, 線画表示 by their access keys
                s.click(frame.at(*VIEW_MENU_TITLE))
                s.key(item)
                screens.settle(s)
            # 天井レイヤ表示 goes off; 影 goes off as 輪郭線 comes on; 線画表示 comes on.
            view_menu(s, frame, "the switches' rows (checked before) did not change as [True, True, False, False]: "
                      "a row's check mark does not follow its switch",
                      lambda p: check_changes(before, p, p) == [True, True, False, False])


    def test_a_walk_through_stands_at_the_eye_height_of_the_settings(self):
        """A walk started over no floor stands at the eye height; a view point registered there keeps it."""
        with self.session() as s:
            write_settings(s, f'[{KEY}\\Parameter]\n"WalkthroughTall"=dword:{EYE_HEIGHT:08x}\n')
            main_window = screens.start_to_plan(s)
            frame, view, shown = self.open_3d(s, main_window)
            s.click(frame.at(*WALK_MENU_TITLE))
            s.key("w")  # ウォークスルー > 開始
            last = [shown]

            def landed(picture):
                still = picture.changed(last[0], view.box())[0] < 0.001 and picture.changed(shown, view.box())[0] > 0.05
                last[0] = picture
                return still

            s.wait_picture("the walk to land and stand still", "walk-landed", landed, 30)
            s.click(frame.at(*VIEW_MENU_TITLE))
            s.key("m")  # 表示 > 視点登録
            named = s.wait_window("the view point's name", lambda w: w.name == "視点名称", 20)
            screens.settle(s, 0.5)
            s.key("Return")
            s.wait_gone("the view point's name to close", named)
            path = screens.save_layout(s, main_window, "walk.q3d")
            self.assertTrue(screens.stored_text(path, "新規視点001"), "the view point was not kept")
            self.assertTrue(screens.stored_bytes(path, struct.pack("<d", EYE_HEIGHT)),
                            f"the view point's eye does not stand at {EYE_HEIGHT} mm")

    def test_the_file_menu_says_why_it_is_greyed_while_a_walk_runs(self):
        """While the walk-through runs the ファイル menu opens with a line more, the one that says to stop first."""
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            frame, view, shown = self.open_3d(s, main_window)
            idle = open_menu(s, frame, FILE_MENU_TITLE, "file-menu-idle")
            s.click(frame.at(*WALK_MENU_TITLE))
            s.key("w")  # ウォークスルー > 開始
            s.wait_picture("the walk to move the view", "walk-started",
                           lambda p: p.changed(shown, view.box())[0] > 0.05, 30)
            walking = open_menu(s, frame, FILE_MENU_TITLE, "file-menu-walking")
            self.assertGreater(walking.height, idle.height + 10,
                               "the ファイル menu shows nothing more while the walk-through greys it")
            self.assertTrue(s.program_running(), "the program ended after the menu closed")

    def test_the_first_session_in_the_plan_and_in_the_3d_window(self):
        """The README's pictures: the plan after a first session and the same layout in 3D, whose
        walls turned different ways show different greys."""
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.first_session_layout(s, main_window)
            s.keep_picture(s.shot("first-session-plan", main_window), "first-session-plan.png")
            frame, view, _ = self.open_3d(s, main_window)
            box = (view.x - frame.x, view.y - frame.y, view.width, view.height)

            def wall_shades(picture):
                """How far apart the lightest and the darkest grey of the walls are."""
                walls = [t for t, share in grey_tones(picture, box).items() if t >= WALL_GREY and share > 0.01]
                return max(walls, default=0) - min(walls, default=0)

            shown = s.wait_picture("the walls show one shade whichever way they face", "first-session-3d",
                                   lambda p: wall_shades(p) >= 16, 30, frame)
            s.keep_picture(shown, "first-session-3d.png")
            # 表示 > 影 (on from the start) off: the floor under the desks and the chair gets lighter.
            s.click(frame.at(*VIEW_MENU_TITLE))
            screens.settle(s, 0.5)
            s.key("k")
            last = [shown]

            def redrawn(picture):
                still = picture.changed(last[0], box)[0] == 0 and picture.changed(shown, box)[0] > 0
                last[0] = picture
                return still

            unshaded = s.wait_picture("the 3D window to draw the furniture without its shadows",
                                      "first-session-3d-no-shadows", redrawn, 30, frame)
            self.assertGreater(darker_share(shown, unshaded, box), 0.0002,
                               "no shadow under the furniture: the picture is no darker with 影 on")
            self.assertIsNotNone(s.window_info(frame.id), "the 3D window is gone after 影 was switched off")

    def test_the_object_tree_lists_objects_and_their_shapes(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            frame, view, _ = self.open_3d(s, main_window)
            self.keyboard_to_view(s, frame, view)
            s.key("ctrl+alt+shift+w")
            screens.settle(s, 0.5)
            s.key("Down", "Return")  # オブジェクト階層図, the menu's one item
            tree = s.wait_window("the object tree", lambda w: w.name == TREE, 20)
            screens.settle(s, 0.5)
            # The tree shows without the keyboard: it gets it as from a window manager.
            s.focus(tree)
            s.click(tree.at(40, 14))  # the root, then the whole tree opened below it
            s.key("asterisk")
            s.wait_picture("the tree shows no objects below the root, or no shapes under them", "object-tree",
                           lambda p: (lambda objects, shapes: objects > 1 and shapes > 0)(*tree_rows(p)), 20, tree)

    def test_the_diagnostic_menu_loads_a_model_file_alone(self):
        """M3Dファイル読込 of the diagnostic menu: キャンセル in its file dialog keeps the program; a part
        model file chosen there is all the view shows."""
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            frame, view, shown = self.open_3d(s, main_window)
            catalogue = os.path.join(os.path.dirname(usersession.PROGRAM), "data", "parts")
            model = next(os.path.join(folder, name) for folder, _, names in sorted(os.walk(catalogue))
                         for name in sorted(names) if name.lower().endswith(".m3d"))
            for answer in ("Escape", model):
                self.keyboard_to_view(s, frame, view)
                known = set(top_level_ids(s))
                s.key("ctrl+alt+shift+w")
                screens.settle(s, 0.5)
                s.key("Down", "Down", "Return")  # M3Dファイル読込, the menu's second item
                dialog = wait_until("the model file dialog", lambda: next(
                    (w for w in map(s.window_info, top_level_ids(s))
                     if w and w.id not in known and not screens.passing(w) and w.width > 300),
                    None), 20)
                screens.settle(s, 0.5)
                s.shot("model-file-dialog", dialog)
                if answer == "Escape":
                    s.key("Escape")
                else:
                    s.key("ctrl+a")
                    s.type(answer)
                    s.key("Return")
                s.wait_gone("the model file dialog to close", dialog, 20)
                screens.settle(s)
                self.assertTrue(s.program_running(), f"the program ended after the file dialog closed by {answer}")
            s.wait_picture("the view to show the model alone", "model-alone",
                           lambda p: p.changed(shown, view.box())[0] > 0.05, 30)

    def test_the_colour_palette_lists_the_samples_and_one_colours_a_face(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            frame, view, shown = self.open_3d(s, main_window)
            self.keyboard_to_view(s, frame, view)
            s.key("alt+c")  # 表示 > 柱・壁・床の色・模様変更 by its key
            palette = s.wait_window("the colour palette", lambda w: w.name == PALETTE, 60)
            listed = s.wait_picture("the palette to list its samples", "colour-palette",
                                    lambda p: all(sample_at(p, palette, c) for c in SAMPLES.values()))
            red = sample_at(listed, palette, SAMPLES["red"])
            self.assertLess(reddish(shown, view.box()), 0.002, "the room is red before any sample")
            s.drag(red, view.centre())
            s.focus(frame)
            coloured = s.wait_picture("the face under the drop to turn red", "3d-window-red",
                                      lambda p: reddish(p, view.box()) > 0.01)
            self.assertGreater(reddish(coloured, view.box()), 0.01)

    def test_a_floor_colour_chosen_after_the_3d_window_closed_reaches_the_file(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            room = screens.room_of(s.shot("plan"), main_window)
            frame, _, _ = self.open_3d(s, main_window)
            s.focus(frame)
            s.key("alt+f", "x")  # ファイル > 3Dウィンドウを閉じる
            s.wait_gone("the 3D window to close by its own menu", frame)
            frame, _, _ = self.open_3d(s, main_window)
            screens.menu(s, main_window, "alt+v", "h")  # 表示 > 3Dウィンドウ closes it again
            s.wait_gone("the 3D window to close from the main menu", frame)

            s.click((room[0] + room[2] // 2, room[1] + room[3] * 3 // 4))  # the floor, away from the walls
            s.focus(main_window)
            s.key("alt+Return")
            floor = s.wait_window("the floor's property dialog", lambda w: w.name == FLOOR_DIALOG, 20)
            screens.settle(s, 0.5)
            s.click(centre(screens.template_box(floor, FLOOR_TEMPLATE, FLOOR_COLOUR)))
            colours = s.wait_window("the colour dialog", lambda w: w.name == "色・模様", 20)
            screens.settle(s, 1)
            s.shot("colour-dialog", colours)
            s.click(colours.at(*RED_PICTURE))
            s.click(colours.at(*COLOURS_OK))
            s.wait_gone("the colour dialog to close on OK", colours)
            screens.settle(s)
            self.assertTrue(s.program_running(), "the program ended on the colour dialog's OK")
            s.click(centre(screens.template_box(floor, FLOOR_TEMPLATE, FLOOR_OK)))
            s.wait_gone("the floor's property dialog to close on OK", floor)
            saved = screens.save_layout(s, main_window, "red-floor.q3d")
            self.assertTrue(screens.stored_text(saved, "03レッド"), "the saved layout lost the floor's colour")


def wall_point(picture, view):
    """A point on the wall that the 3D view's middle row meets first from the left: the middle of
    the first grey run (the sky is blue, the floor dark)."""
    x, y = view.centre()
    grey = lambda c: max(c) - min(c) < 12 and 120 < c[0] < 240
    run = []
    for px in range(view.x + 2, x):
        if grey(picture.pixel(px, y)):
            run.append(px)
        elif run:
            break
    if not run:
        raise usersession.UserFailure("the 3D view's middle row meets no wall")
    return (run[len(run) // 2], y)


def centre(box):
    return (box[0] + box[2] // 2, box[1] + box[3] // 2)


# The wizard's floor is a rectangle: its dialog's template, the colour button and OK (dialog units).
FLOOR_DIALOG = "床のプロパティ"
# The hint that 表示 > 壁・パーツの透明化 shows before its selection mode.
WALL_SELECT = "壁・パーツの透明化"
FLOOR_TEMPLATE, FLOOR_COLOUR, FLOOR_OK = (207, 311), (80, 265, 40, 14), (94, 290, 50, 14)
# In the colour dialog (pixels from its corner; negative from its far edges): the third picture of
# the first tab, 03レッド, and OK.
RED_PICTURE, COLOURS_OK = (187, 95), (-130, -24)

KEY = "Software\\Korvath\\Tessaro"
EYE_HEIGHT = 1234


def write_settings(s, text):
    """The user's settings before the program starts."""
    config = os.path.join(s.profile, "config", "tessaro")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "registry.ini"), "w", encoding="utf-8") as f:
        f.write(text)


# The ceiling layer's tab; the 3D window's 表示 and ウォークスルー in its menu bar.
LAYER_CEILING = 7
FILE_MENU_TITLE, VIEW_MENU_TITLE, WALK_MENU_TITLE = (30, 9), (164, 9), (255, 9)


def view_menu(s, frame, what=None, shows=None):
    """Opens the 3D window's 表示 menu by a click on its title (Alt+V is 垂直移動 there); answers
    the menu's picture (once shows(picture) holds, when given; what says what it lacks) and its
    window, and closes it."""
    known = set(top_level_ids(s))
    s.click(frame.at(*VIEW_MENU_TITLE))
    # Qt's menus carry no process id: the new top-level window.
    popup = wait_until("the 表示 menu", lambda: next(
        (w for w in map(s.window_info, top_level_ids(s)) if w and w.id not in known and w.height > 100), None), 10)
    if shows:
        picture = s.wait_picture(what, "view-menu", shows, 20, popup)
    else:
        screens.settle(s, 0.5)
        picture = s.shot("view-menu", popup)
    s.key("Escape", "Escape")
    s.wait_gone("the 表示 menu to close", popup)
    return picture, popup


def open_menu(s, frame, title, name):
    """Opens a menu of the 3D window by a click on its title, keeps its picture and closes it by a
    click on the title again; answers its window."""
    known = set(top_level_ids(s))
    s.click(frame.at(*title))
    popup = wait_until(f"the menu of {name}", lambda: next(
        (w for w in map(s.window_info, top_level_ids(s)) if w and w.id not in known and w.height > 50), None), 10)
    screens.settle(s, 0.5)
    s.shot(name, popup)
    s.click(frame.at(*title))
    s.wait_gone(f"the menu of {name} to close", popup)
    return popup


def top_level_ids(s):
    return [int(w) for w in s.x("xdotool", "search", "--onlyvisible", "--maxdepth", "1", "--name", "").split()]


def check_changes(before, after, popup):
    """The rows of the menu whose check column changed between two pictures, top to bottom: for
    each, whether it was the checked one before (more ink in the check column)."""
    column = range(0, min(40, popup.width))
    changed = [y for y in range(popup.height)
               if any(before.pixel(x, y) != after.pixel(x, y) for x in column)]
    bands = []
    for y in changed:
        if bands and y - bands[-1][-1] <= 3:
            bands[-1].append(y)
        else:
            bands.append([y])
    ink = lambda picture, band: sum(1 for y in band for x in column if sum(picture.pixel(x, y)) < 300)
    return [ink(before, band) > ink(after, band) for band in bands]


# The full-screen settings (template 292 x 209) and the inside of its help button (7, 160, 130 x 14).
FULL_SCREEN, HELP_PAGE = "フルスクリーン表示 / 3Dテレビ出力", "使い方"
FULL_SCREEN_SIZE, FULL_SCREEN_HELP = (292, 209), (12, 163, 120, 8)

# The colour palette and the pictures of three of its basic samples in the list.
PALETTE = "色・模様パレット"
SAMPLES = {"red": bytes.fromhex("c02020"), "blue": bytes.fromhex("2040c0"), "green": bytes.fromhex("309030")}


def sample_at(picture, window, colour):
    """The centre of a sample picture of the colour in the window (a 16 x 16 block at least), or None."""
    x0, y0, w, h = window.box()
    for y in range(y0 + 8, y0 + h - 8, 4):
        for x in range(x0 + 8, x0 + w - 8, 4):
            if bytes(picture.pixel(x, y)) == colour and all(
                    bytes(picture.pixel(x + dx, y + dy)) == colour for dx in (-8, 8) for dy in (-8, 8)):
                return (x, y)
    return None


def reddish(picture, box):
    """The share of the box's pixels that are clearly red, lit or shaded."""
    red = total = 0
    for _, row in picture.rows(box):
        for i in range(0, len(row), 3):
            r, g, b = row[i], row[i + 1], row[i + 2]
            total += 1
            red += r > 90 and r > 2 * g and r > 2 * b
    return red / total if total else 0.0


# Greys at least this light are walls' and furniture's, darker ones the floor's.
WALL_GREY = 120


def grey_tones(picture, box):
    """The box's greys by tone, eight levels a step: the share of the box each covers."""
    counts, total = {}, 0
    for _, row in picture.rows(box):
        for i in range(0, len(row), 3):
            r, g, b = row[i], row[i + 1], row[i + 2]
            total += 1
            if max(r, g, b) - min(r, g, b) < 8:
                counts[g // 8 * 8] = counts.get(g // 8 * 8, 0) + 1
    return {t: n / total for t, n in counts.items()}


def darker_share(picture, other, box, by=5):
    """The share of the box whose grey is darker than in the other picture by more than `by`."""
    darker = total = 0
    for (_, mine), (_, theirs) in zip(picture.rows(box), other.rows(box)):
        for i in range(0, len(mine), 3):
            total += 1
            darker += sum(mine[i:i + 3]) + 3 * by < sum(theirs[i:i + 3])
    return darker / total if total else 0.0


# The object tree's icons: only the object's cube has its shaded side; both have the pale face.
TREE = "オブジェクト階層図"
CUBE_SIDE, PALE_FACE = bytes.fromhex("b7cdea"), bytes.fromhex("d7e6fa")


def tree_rows(picture):
    """The rows of the tree by their icons: (objects, shapes)."""
    rows, run = [], None
    for y in range(picture.height):
        colours = {bytes(picture.pixel(x, y)) for x in range(min(picture.width, 400))}
        if PALE_FACE in colours or CUBE_SIDE in colours:
            run = run or set()
            run |= colours
        elif run is not None:
            rows.append(run)
            run = None
    objects = sum(1 for r in rows if CUBE_SIDE in r)
    return objects, len(rows) - objects


if __name__ == "__main__":
    main()
