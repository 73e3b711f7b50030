#!/usr/bin/python3
"""Edits of the shipped sample that must touch only what the user edits. A pillar placed with
Ctrl+K and given 03レッド in its dialog (色・模様) is red there, while the left wall's dialog and the
floor's dialog show no red; one Ctrl+Z gives the pillar its colour back. Two chairs grouped, copied
and pasted: the pasted group, picked, is drawn in the pick's red around the chairs only, a click on
the empty floor picks nothing, and a click on a chair picks as before. A wall of the wizard's room
switched to 手動 in its dialog keeps its height: キャンセル keeps the program running, and after OK the
saved layout holds the wall from 0 to the ceiling, not a wall of height zero."""

import re
import struct

import screens
import test_sample_layout as sample
import test_window3d as window3d
from usersession import UserCase, main

PILLAR_DIALOG = "柱のプロパティ"
WALL_DIALOG = "壁のプロパティ"
# The rectangular pillar's dialog (template 230 x 331): its 色・模様 button and OK.
PILLAR_TEMPLATE, PILLAR_COLOUR, PILLAR_OK = (230, 331), (80, 99, 40, 14), (106, 316, 50, 14)
# A free place of the sample's room (model millimetres) for the pillar, and the pillar's half size.
PILLAR, HALF = (5500, 1500), 300
# Points inside the two front chairs, and a spot of empty floor.
CHAIRS = ((1500, 2950), (2700, 2950))
FLOOR = (5500, 5200)


def pick_share(picture, box):
    """The share of the box drawn in the pick's red."""
    return 1.0 - picture.share_unlike(screens.PICK, box)


class SampleEdits(UserCase):
    def open_sample(self, s):
        s.start_program(sample.copy_of_the_sample(s))
        main_window = screens.wait_main(s)
        screens.settle(s)
        shot, room = sample.SampleLayout.walls(self, s, main_window, "opened")
        s.focus(main_window)
        return main_window, shot, room

    def open_dialog(self, s, main_window, point, what, match):
        s.focus(main_window)
        s.click(point)
        screens.settle(s, 0.5)
        s.key("alt+Return")
        dialog = s.wait_window(what, match, 20)
        screens.settle(s, 1)
        return dialog

    def pillar_swatch_red(self, s, main_window, pillar):
        """Opens the pillar's dialog, answers whether its 色・模様 button shows red, and closes it by
        キャンセル (Esc)."""
        dialog = self.open_dialog(s, main_window, pillar, "the pillar's dialog", lambda w: w.name == PILLAR_DIALOG)
        button = screens.template_box(dialog, PILLAR_TEMPLATE, PILLAR_COLOUR, inset=3)
        red = window3d.reddish(s.shot("pillar-dialog"), button) > 0.3
        s.key("Escape")
        s.wait_gone("the pillar's dialog to close by キャンセル", dialog)
        self.assertTrue(s.program_running(), "the program ended when the pillar's dialog closed")
        return red

    def test_a_pillar_given_red_leaves_the_walls_and_the_floor_as_they_were(self):
        with self.session() as s:
            main_window, _, room = self.open_sample(s)
            at = lambda point: sample.at_model(room, point)
            screens.choose_layer(s, main_window, screens.LAYER_FLOOR)
            s.focus(main_window)
            before = s.shot("floor-layer")
            s.key("ctrl+k")  # ツール > 入力 > 角柱: two corners
            s.click(at((PILLAR[0] - HALF, PILLAR[1] - HALF)))
            s.click(at((PILLAR[0] + HALF, PILLAR[1] + HALF)))
            s.key("Escape")
            pillar = at(PILLAR)
            s.wait_picture("the pillar to be drawn", "pillar-placed",
                           lambda p: p.changed(before, screens.around(pillar, 8))[0] > 0.5, 20)
            self.assertFalse(self.pillar_swatch_red(s, main_window, pillar), "a new pillar is red")

            dialog = self.open_dialog(s, main_window, pillar, "the pillar's dialog", lambda w: w.name == PILLAR_DIALOG)
            s.click(window3d.centre(screens.template_box(dialog, PILLAR_TEMPLATE, PILLAR_COLOUR)))
            colours = s.wait_window("the colour dialog", lambda w: w.name == "色・模様", 20)
            screens.settle(s, 1)
            s.click(colours.at(*window3d.RED_PICTURE))
            s.click(colours.at(*window3d.COLOURS_OK))
            s.wait_gone("the colour dialog to close on OK", colours)
            button = screens.template_box(dialog, PILLAR_TEMPLATE, PILLAR_COLOUR, inset=3)
            s.wait_picture("the pillar's 色・模様 button to show red", "pillar-red",
                           lambda p: window3d.reddish(p, button) > 0.3, 20)
            s.click(window3d.centre(screens.template_box(dialog, PILLAR_TEMPLATE, PILLAR_OK)))
            s.wait_gone("the pillar's dialog to close on OK", dialog)
            self.assertTrue(s.program_running(), "the program ended when the pillar's dialog closed")

            # The walls' and the floor's swatches are as they were: nothing red in their dialogs.
            picture = s.shot("plan-after")
            for what, point, match in (
                    ("the left wall's dialog", screens.wall_across(picture, room, "left"),
                     lambda w: w.name == WALL_DIALOG),
                    ("the floor's dialog", at(FLOOR),
                     lambda w: w.name.endswith("のプロパティ") and w.name not in (PILLAR_DIALOG, WALL_DIALOG))):
                dialog = self.open_dialog(s, main_window, point, what, match)
                shown = s.shot("dialog", dialog)
                self.assertLess(window3d.reddish(shown, None), 0.002, f"{what} shows red after the pillar's change")
                s.key("Escape")
                s.wait_gone(f"{what} to close", dialog)

            # One undo takes the pillar's colour back, and keeps the pillar.
            s.focus(main_window)
            s.click(at(FLOOR))
            s.key("ctrl+z")
            screens.settle(s)
            self.assertFalse(self.pillar_swatch_red(s, main_window, pillar), "one undo left the pillar red")

    def test_a_pasted_group_picks_and_draws_like_the_one_copied(self):
        with self.session() as s:
            main_window, shot, room = self.open_sample(s)
            at = lambda point: sample.at_model(room, point)
            plan = screens.plan_box(shot, main_window)
            first, second = (at(c) for c in CHAIRS)
            s.click(first)
            s.x("xdotool", "keydown", "shift")
            try:
                s.click(second)
            finally:
                s.x("xdotool", "keyup", "shift")
            s.wait_picture("both chairs to show as picked", "chairs-picked",
                           lambda p: all(len(screens.pick_places(p, sample.around(c))) > 20 for c in (first, second)),
                           20)
            screens.menu(s, main_window, "alt+e", "g")  # 編集 > グループ化
            screens.settle(s)
            s.focus(main_window)
            s.key("ctrl+c")
            screens.settle(s)
            s.key("ctrl+v")
            screens.settle(s)
            s.move((main_window.x + main_window.width - 5, main_window.y + main_window.height // 2))
            chairs = (first[0] - 60, min(first[1], second[1]) - 60, second[0] - first[0] + 120,
                      abs(second[1] - first[1]) + 120)
            pasted = s.wait_picture("the pasted group to show as picked", "pasted",
                                    lambda p: len(screens.pick_places(p, chairs)) > 20, 20)
            self.assertLess(pick_share(pasted, plan), 0.05, "the picked pasted group paints the plan red")

            # The empty floor picks nothing; a chair picks its group, drawn as before.
            s.click(at(FLOOR))
            s.wait_picture("a click on the empty floor to pick nothing", "nothing-picked",
                           lambda p: pick_share(p, plan) == 0.0, 20)
            s.click(second)
            picked = s.wait_picture("a click on a chair to pick its group", "chair-picked",
                                    lambda p: len(screens.pick_places(p, sample.around(second))) > 20, 20)
            self.assertLess(pick_share(picked, plan), 0.05, "the picked group paints the plan red")
            self.assertTrue(s.program_running())


def manual_wall_heights(path):
    """The (bottom, top) of each manual wall of a saved layout: a wall's body is its height method
    (int32), bottom, top and both side thicknesses (doubles)."""
    with open(path, "rb") as f:
        data = f.read()
    found = []
    for match in re.finditer(re.escape(struct.pack("<i", 1)), data):
        body = data[match.end():match.end() + 32]
        if len(body) == 32:
            bottom, top, left, right = struct.unpack("<4d", body)
            if 1 <= left <= 1000 and 1 <= right <= 1000 and 0 <= bottom < top and 1 <= top <= 10000:
                found.append((bottom, top))
    return found


class WallHeight(UserCase):
    def test_a_wall_made_manual_keeps_its_height(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            before = s.shot("plan")
            room = screens.room_of(before, main_window)
            wall = screens.wall_across(before, room, "top")
            for close in ("Escape", "Return"):
                s.focus(main_window)
                s.click(wall)
                screens.settle(s)
                s.key("alt+Return")
                dialog = s.wait_window("the wall's property dialog", lambda w: w.name == WALL_DIALOG, 20)
                screens.settle(s, 0.5)
                s.key("alt+m", "Down")  # 高さ設定方法: 手動
                screens.settle(s, 0.5)
                s.shot("manual", dialog)
                s.key(close)
                s.wait_gone(f"the wall's dialog to close by {close}", dialog, 20)
                self.assertTrue(s.program_running(), f"the program ended when the wall's dialog closed by {close}")
            saved = screens.save_layout(s, main_window, "manual-wall.q3d")
            heights = manual_wall_heights(saved)
            self.assertEqual(len(heights), 1, f"the saved layout holds manual walls {heights}, not the one made so")
            self.assertGreaterEqual(heights[0][1] - heights[0][0], 2000, f"the manual wall stands {heights[0]}")


if __name__ == "__main__":
    main()
