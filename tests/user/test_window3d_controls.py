#!/usr/bin/python3
"""The 3D window's own controls: its view point list names the preset view points and keeps the
chosen one's name in its box; full screen, left by Esc, brings the walk playback bar back with its
menu item still ticked; its colour palette colours a wall's outer and inner face, each its own,
and the saved layout keeps both samples; under a window manager the palette's title shows whole."""

import screens
import test_window3d as w3d
import xclient
from usersession import UserCase, main, wait_until

# Text is drawn dark on light rows: ink is a pixel this dark.
INK = 300


def ink_columns(picture, box):
    """The columns of the box holding dark ink."""
    x0, y0, w, h = box
    return [x for x in range(x0, x0 + w) if any(sum(picture.pixel(x, y)) < INK for y in range(y0, y0 + h))]


def ink_rows(picture, box):
    """The bands of rows of the box holding dark ink, each as (top, bottom)."""
    x0, y0, w, h = box
    bands = []
    for y in range(y0, y0 + h):
        if any(sum(picture.pixel(x, y)) < INK for x in range(x0, x0 + w)):
            if bands and bands[-1][1] >= y - 1:
                bands[-1] = (bands[-1][0], y)
            else:
                bands.append((y, y))
    return bands


def view_list_box(picture, frame):
    """The text box of the 3D tool bar's view point list: in the bar (the window's top rows), the
    white top of a list's field (60 to 140 pixels wide, its arrow aside) standing on the most rows,
    and the rows of text below it."""
    x0, y0, w, _ = frame.box()
    fields = {}
    for y in range(y0 + 20, y0 + 90):
        run = 0
        for x in range(x0, x0 + w + 1):
            if x < x0 + w and sum(picture.pixel(x, y)) > 735:
                run += 1
                continue
            if 60 <= run <= 140:
                fields.setdefault((x - run, run), []).append(y)
            run = 0
    if not fields:
        return None
    (left, width), ys = max(fields.items(), key=lambda item: len(item[1]))
    return (left + 1, ys[0], width - 2, 20)


def painted_bar(s, frame):
    """Waits until the 3D window shows its tool bar with the view point list's text (the screen
    may show what lay there before a while); answers that picture and the list's text box."""
    found = []

    def shows(picture):
        box = view_list_box(picture, frame)
        found[:] = [box]
        return box is not None and ink_columns(picture, box)

    return s.wait_picture("the 3D tool bar to show its view point list, named", "3d-tool-bar", shows, 30), found[0]


class Window3DControls(UserCase):
    def test_the_view_point_list_names_the_presets_and_keeps_the_chosen_name(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            frame, view, shown = screens.open_3d(s, main_window)
            shown, box = painted_bar(s, frame)
            before = ink_columns(shown, box)
            known = {w.id for w in s.windows()}
            s.click((box[0] + box[2] // 2, box[1] + box[3] // 2))
            # Its drop-down list: a new window placing itself, taller than a tip.
            popup = s.wait_window("the view point list to drop",
                                  lambda w: w.override and w.id not in known and w.height > 100, 20)
            screens.settle(s, 0.5)
            listed = s.shot("view-point-list", popup)
            inside = (2, 2, popup.width - 4, popup.height - 4)
            rows = ink_rows(listed, inside)
            # "(視点を選択)" and the ten presets at least (the eleventh, 内観, not in every edition).
            self.assertGreaterEqual(len(rows), 11, f"the list shows {len(rows)} named rows: preset names are empty")
            # The third row (真上, then 左側から) is not the highlighted first: its ink is the list's own text.
            top, bottom = rows[2]
            chosen = ink_columns(listed, (2, top, popup.width - 4, bottom - top + 1))
            s.click((popup.x + popup.width // 3, popup.y + (top + bottom) // 2))
            s.wait_gone("the view point list to close", popup)
            after = s.wait_picture("the view to turn to the chosen view point", "view-point-chosen",
                                   lambda p: p.changed(shown, view.box())[0] > 0.05, 30)
            named = ink_columns(after, box)
            self.assertTrue(named, "the view point list's box is empty after the choice")
            self.assertNotEqual(named, before, "the box still shows (視点を選択) after a preset was chosen")
            self.assertLessEqual(abs((named[-1] - named[0]) - (chosen[-1] - chosen[0])), 2,
                                 "the box does not show the chosen row's name")
            self.assertTrue(s.program_running(), "the program ended after the choice")

    def test_leaving_full_screen_by_esc_keeps_the_walk_bar(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            frame, view, _ = screens.open_3d(s, main_window)
            shown, _ = painted_bar(s, frame)
            # The walk playback bar: the strip between the view and the window's bottom.
            bar = (frame.x, view.y + view.height, frame.width, frame.y + frame.height - view.y - view.height)
            self.assertGreater(bar[3], 30, "the walk playback bar does not show below the 3D view")
            menu_before, _ = w3d.view_menu(s, frame)
            s.click(frame.at(*w3d.VIEW_MENU_TITLE))
            screens.settle(s, 0.5)
            s.key("a")  # 表示 > フルスクリーン表示
            settings = s.wait_window("the full-screen settings", lambda w: w.name == w3d.FULL_SCREEN, 20)
            screens.settle(s, 0.5)
            s.key("Return")
            s.wait_gone("the full-screen settings to close on OK", settings)
            wait_until("the 3D window to cover the screen",
                       lambda: (lambda w: w and w.width >= 1000 and w.x <= 0 and w.y <= 0)(s.window_info(frame.id)), 30)
            screens.settle(s)
            full = s.window_info(frame.id)
            s.focus(full)
            s.click(full.centre())
            s.key("Escape")
            back = wait_until("the 3D window to leave full screen", lambda: (lambda w: w and (w.width, w.height) == (
                frame.width, frame.height) and w)(s.window_info(frame.id)), 30)
            screens.settle(s)
            self.assertEqual(screens.view_3d(s, back).box(), view.box(),
                             "the 3D view does not leave the walk playback bar its place after full screen")
            s.wait_picture("the walk playback bar to show again after full screen", "walk-bar-back",
                           lambda p: p.changed(shown, bar)[0] < 0.02, 20)
            menu_after, popup = w3d.view_menu(s, back)
            self.assertEqual(w3d.check_changes(menu_before, menu_after, popup), [],
                             "a check mark of the 表示 menu (動線再生パレット表示) changed with full screen")
            self.assertTrue(s.program_running(), "the program ended after full screen")

    def test_the_colour_palette_colours_a_walls_outer_and_inner_face(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            frame, view, shown = screens.open_3d(s, main_window)
            s.focus(frame)
            s.key("alt+c")  # 表示 > 柱・壁・床の色・模様変更 by its key
            palette = s.wait_window("the colour palette", lambda w: w.name == w3d.PALETTE, 60)
            listed = s.wait_picture("the palette to list its samples", "colour-palette",
                                    lambda p: all(w3d.sample_at(p, palette, c) for c in w3d.SAMPLES.values()))

            def preset(key, name):
                """表示 > プリセット視点 by its access key; answers the view's picture once drawn."""
                last = s.shot("before-" + name)
                s.click(frame.at(*w3d.VIEW_MENU_TITLE))
                screens.settle(s, 0.5)
                s.key("p")
                screens.settle(s, 0.5)
                s.key(key)
                return s.wait_picture(f"the view {name}", name,
                                      lambda p: p.changed(last, view.box())[0] > 0.02, 30)

            def drop(colour, what, measure):
                before = s.shot("before-" + what)
                s.drag(w3d.sample_at(listed, palette, w3d.SAMPLES[colour]), view.centre())
                return s.wait_picture(f"the {what} to take the {colour} sample", what,
                                      lambda p: measure(p) > measure(before) + 0.05, 30)

            # From the front, level: the middle of the view is the front wall's outer face.
            front = preset("f", "front")
            self.assertLess(w3d.reddish(front, view.box()), 0.01, "the wall is red before any drop")
            drop("red", "outer-face", lambda p: w3d.reddish(p, view.box()))
            # From inside: the middle of the view is a wall's inner face.
            inside = preset("i", "interior")
            self.assertLess(w3d.reddish(inside, view.box()), 0.05, "the inner face took the outer face's red")
            drop("blue", "inner-face", lambda p: bluish(p, view.box()))
            # The outer face kept its red, not the inner face's blue.
            again = preset("f", "front-again")
            self.assertGreater(w3d.reddish(again, view.box()), 0.05, "the outer face lost its red")
            self.assertLess(bluish(again, view.box()), 0.01,
                            "the inner face's blue shows from outside, where only outer faces show")
            s.focus(palette)
            s.key("Escape")
            s.wait_gone("the colour palette to close", palette)
            self.assertTrue(s.program_running(), "the program ended after the palette closed")
            path = screens.save_layout(s, main_window, "faces.q3d")
            for name in ("03レッド", "04ブルー"):
                self.assertTrue(screens.stored_text(path, name), f"the saved layout lost the sample {name}")

    def test_the_colour_palettes_title_shows_whole_under_a_window_manager(self):
        with self.session(wm=True) as s:
            main_window = screens.start_to_plan(s)
            frame, view, _ = screens.open_3d(s, main_window)
            s.focus(frame)
            s.key("alt+c")
            palette = s.wait_window("the colour palette", lambda w: w.name == w3d.PALETTE and w.frame, 60)
            screens.settle(s)
            palette = s.window_info(palette.id)
            drawn = title_width(s, palette, "palette-title")
            # The same title on the main window's wide frame: the whole text as the manager draws it.
            original = main_window.name
            retitle(s, main_window, w3d.PALETTE)
            try:
                screens.settle(s)
                whole = title_width(s, s.window_info(main_window.id), "whole-title")
            finally:
                retitle(s, main_window, original)
            self.assertGreaterEqual(drawn, whole - 4, f"the palette's title shows {drawn} of the {whole} pixels "
                                                      "its text is wide: it is cut")
            xclient.request_close(s.display, palette.id)  # the title bar's close button
            s.wait_gone("the colour palette to close by its title bar", palette)
            self.assertTrue(s.program_running(), "the program ended after the palette closed")


def bluish(picture, box):
    """The share of the box's pixels that are clearly blue, lit or shaded."""
    return picture.share(lambda c: c[2] > 90 and c[2] > 2 * c[0] and c[2] > 1.5 * c[1], box)


def retitle(s, window, title):
    """Gives a window another title, as the manager reads it (UTF-8)."""
    s.x("xprop", "-id", str(window.id), "-f", "_NET_WM_NAME", "8u", "-set", "_NET_WM_NAME", title)


def title_width(s, window, name):
    """How wide the text of a framed window's title shows: the columns of the title bar's label
    (between the icon on its left and the buttons on its right) holding pixels unlike the bar."""
    fx, fy, fw, _ = window.frame
    bar = (fx + 22, fy + 2, fw - 22 - 50, window.y - fy - 4)
    picture = s.shot(name)
    counts = {}
    for _, row in picture.rows(bar):
        for i in range(0, len(row), 3):
            counts[row[i:i + 3]] = counts.get(row[i:i + 3], 0) + 1
    background = max(counts, key=counts.get)
    columns = [x for x in range(bar[0], bar[0] + bar[2]) if any(
        sum(abs(a - b) for a, b in zip(picture.pixel(x, y), background)) > 90 for y in range(bar[1], bar[1] + bar[3]))]
    return columns[-1] - columns[0] + 1 if columns else 0


if __name__ == "__main__":
    main()
