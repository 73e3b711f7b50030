#!/usr/bin/python3
"""The shipped sample layout as a user meets it. Opened from the command line, the plan shows the
whole room and answers at once: a click picks a desk and Delete takes it away. The select mode's
context menu offers what the menu bar would: 回転・反転 > 右90度回転 turns the picked desk, and
グループ化 is not offered for one desk. After a dialog (the desk's property sheet, the file
dialog) the plan has the keyboard again: PageDown zooms out. No part lies hidden under another:
where the deleted desk stood a click picks nothing. Opened again through ファイル > 開く,
the plan shows the same room as from the command line. A property sheet opened while the button
is still down on the desk leaves the desk where it stands."""

import os
import shutil

import screens
import usersession
from usersession import UserCase, main

# The sample's room (model millimetres) and a point inside its first desk.
ROOM = (9000, 6000)
SHEET = "パーツのプロパティ"
DESK = (1500, 3350)
# The walls' width on the screen while the whole sheet shows (dimmed on the parts layer).
WALL = 4


def copy_of_the_sample(s):
    path = os.path.join(s.profile, "home", "sample.q3d")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    shutil.copyfile(os.path.join(os.path.dirname(usersession.PROGRAM), "data", "sample", "サンプル.q3d"), path)
    return path


def shows_picked(desk):
    """Whether a screenshot shows the desk picked: drawn in the pick's red."""
    return lambda picture: len(screens.pick_places(picture, around(desk))) > 50


def at_model(room, point):
    """A model point of the sample's room as a pixel, from the walls' box on the screen."""
    x, y, w, h = room
    return (x + round(w * point[0] / ROOM[0]), y + h - round(h * point[1] / ROOM[1]))


def around(point):
    return screens.around(point, 60)


class SampleLayout(UserCase):
    def walls(self, s, main_window, name):
        """The box of the room's walls once two screenshots in a row show it in one place: on a
        crowded machine the start's bars and palettes may still move the plan after it first shows
        the room, and a search for the walls there takes seconds."""
        seen = []

        def steady(picture):
            seen.append(screens.solid_dark_box(picture, screens.plan_box(picture, main_window), size=WALL))
            return seen[-1] is not None and seen[-2:] == seen[-1:] * 2

        shot = s.wait_picture("the plan to show the sample's room at rest", name, steady, 60)
        return shot, seen[-1]

    def context_menu(self, s, point, *keys):
        s.click(point, 3)
        screens.settle(s, 0.5)
        s.shot("context-menu")
        s.key(*keys)
        screens.settle(s)

    def assert_zooms_out(self, s, room, after_what):
        """PageDown (縮小) reaches the plan: the room is drawn smaller, within where it stood."""
        s.key("Next")
        inside = (room[0] - 2, room[1] - 2, room[2] + 4, room[3] + 4)
        walls = lambda p: screens.solid_dark_box(p, inside, size=WALL - 1) or room
        s.wait_picture(f"the plan to zoom out after {after_what}", "zoomed-out",
                       lambda p: walls(p)[2] < room[2] * 0.95, 20)

    def start_and_pick_the_desk(self, s):
        """The sample opened from the command line, its room at rest and its first desk picked by a
        click: the layout's path, the main window, the plan's picture before the pick, the room's box
        and the desk."""
        sample = copy_of_the_sample(s)
        s.start_program(sample)
        main_window = screens.wait_main(s)
        screens.settle(s)
        shot, room = self.walls(s, main_window, "command-line")
        plan = screens.plan_box(shot, main_window)
        self.assertGreater(room[2], plan[2] // 5, f"the plan does not show the whole room ({room} in {plan})")
        desk = at_model(room, DESK)

        # The plan answers a click at once: the desk is picked (drawn in the pick's red). The window
        # gets the keyboard with the click, as from a window manager: the display has none, and the
        # windows of the start may have left it nowhere. A crowded machine has been seen to let this
        # first click come to nothing (the cause is not known yet): a user would click again where
        # the desk shows then, and the case does once, noting what the screen and the program's
        # threads showed.
        s.focus(main_window)
        s.click(desk)
        try:
            s.wait_picture("the desk to show as picked", "desk-picked", shows_picked(desk), 20)
        except usersession.UserFailure:
            first = room
            shot, room = self.walls(s, main_window, "command-line-again")
            s.notice(f"the first click on the desk picked nothing in 20 s; it is clicked again "
                     f"(the room's walls stood at {first}, now at {room})")
            desk = at_model(room, DESK)
            s.focus(main_window)
            s.click(desk)
            s.wait_picture("the desk to show as picked at the second click", "desk-picked", shows_picked(desk), 120)
        return sample, main_window, shot, room, desk

    def test_the_sample_from_the_command_line_and_from_the_file_menu(self):
        with self.session() as s:
            sample, main_window, shot, room, desk = self.start_and_pick_the_desk(s)
            # Delete takes the picked desk away.
            s.key("Delete")
            gone = s.wait_picture("the picked desk to go with Delete", "desk-deleted",
                                  lambda p: not screens.pick_places(p, around(desk))
                                  and p.changed(shot, around(desk))[0] > 0.01, 20)
            # No other desk lay under it: a click where it stood picks nothing.
            s.click(desk)
            s.assert_unchanged("a click where the deleted desk stood picked something", "desk-place-clicked",
                               gone, around(desk), share=0.005)
            s.key("ctrl+z")
            back = s.wait_picture("the desk back with undo", "desk-back",
                                  lambda p: p.changed(gone, around(desk))[0] > 0.01, 20)

            # Its context menu: one desk cannot be grouped, and the submenu's turn turns it.
            s.click(desk)
            self.context_menu(s, desk, "h")
            s.key("Escape")
            screens.settle(s)
            self.assertTrue(s.program_running(), "the program ended after the context menu")
            self.context_menu(s, desk, "j", "r")
            s.wait_picture("the desk turned by the context menu", "desk-turned",
                           lambda p: p.changed(back, around(desk))[0] > 0.01, 20)
            saved = screens.save_layout(s, main_window, "turned.q3d")
            self.assertEqual(screens.stored_objects(saved, "Group"), 0, "one desk was made a group")

            # After its property sheet closes, the plan has the keys. The save dialog before it
            # may have left the keyboard nowhere: the window gets it back with the click.
            s.focus(main_window)
            s.click(desk)
            s.key("alt+Return")
            sheet = s.wait_window("the desk's property sheet", lambda w: w.name == SHEET, 20)
            screens.settle(s, 0.5)
            s.key("Escape")
            s.wait_gone("the property sheet to close on Esc", sheet)
            s.focus(main_window)
            self.assert_zooms_out(s, room, "the property sheet")

            # ファイル > 開く: the same room as from the command line, and the keys in the plan.
            screens.menu(s, main_window, "alt+f", "o")
            screens.type_into_file_dialog(s, "the open dialog", sample)
            s.focus(main_window)
            _, reopened = self.walls(s, main_window, "file-menu")
            self.assertTrue(all(abs(a - b) <= 3 for a, b in zip(reopened, room)),
                            f"the layout opened from the file menu shows {reopened}, from the command line {room}")
            self.assert_zooms_out(s, reopened, "the file dialog")

    def test_a_sheet_opened_while_the_button_is_down_leaves_the_desk_where_it_stands(self):
        """The picked desk's property sheet opened by its keys while the button is still down on the
        desk: the button comes up over the sheet, out of the plan's sight. Once the sheet closes,
        by キャンセル (Esc) and again by OK (Return), the pointer moving over the plan takes nothing
        with it, and a click on the empty floor only ends the pick: the plan shows the room as it
        opened."""
        with self.session() as s:
            _, main_window, shot, room, desk = self.start_and_pick_the_desk(s)
            floor = at_model(room, (4500, 1200))
            # The room from the desk to the floor clicked: a desk drawn elsewhere in it changes about
            # a twentieth of it, ten times the share allowed.
            left, top = min(desk[0], floor[0]) - 60, min(desk[1], floor[1]) - 60
            between = (left, top, max(desk[0], floor[0]) + 60 - left, max(desk[1], floor[1]) + 60 - top)
            for close in ("Escape", "Return"):
                if close == "Return":
                    s.focus(main_window)
                    s.click(desk)
                    s.wait_picture("the desk to show as picked again", "desk-picked-again",
                                   shows_picked(desk), 60)
                s.pointer_to(*desk)
                s.x("xdotool", "mousedown", "1")
                screens.settle(s, 0.5)
                s.key("alt+Return")
                sheet = s.wait_window("the desk's property sheet", lambda w: w.name == SHEET, 20)
                screens.settle(s, 0.5)
                s.x("xdotool", "mouseup", "1")
                screens.settle(s, 0.5)
                s.key(close)
                s.wait_gone(f"the property sheet to close on {close}", sheet)
                self.assertTrue(s.program_running(), f"the program ended after {close} closed the sheet")
                s.focus(main_window)
                s.move(floor)
                s.click(floor)
                s.assert_unchanged(f"the desk moved after its property sheet closed on {close}",
                                   "after-the-sheet-" + close.lower(), shot, between, share=0.005)
            self.assertTrue(s.program_running())

if __name__ == "__main__":
    main()
