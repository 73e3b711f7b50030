#!/usr/bin/python3
"""The cabinet wizard started from the Tools menu: its own window shows the catalogue's pieces, a
piece dragged into its 3D view is drawn there, and cancelling asks first and ends the wizard."""

import screens
from usersession import UserCase, main, wait_until

WIZARD_TITLE = "キャビネット作成ウィザード"


def find_wizard(s):
    """The wizard's sheet: a window of its own process, found by its title."""
    ids = s.x("xdotool", "search", "--onlyvisible", "--name", WIZARD_TITLE, check=False).split()
    for wid in ids:
        window = s.window_info(int(wid))
        if window and window.width > 400 and window.height > 400:
            return window
    return None


class CabinetWizard(UserCase):
    def test_a_piece_dragged_into_the_view_is_drawn_and_cancel_asks_first(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            # ツール > インスタント パーツ作成ウィザード > キャビネット作成ウィザード
            screens.menu(s, main_window, "alt+t", "j")
            s.key("2")
            wizard = wait_until("the cabinet wizard's window", lambda: find_wizard(s), 60)
            screens.settle(s, 2)
            # The parts list on the left third, the 3D view on the right.
            tiles = (wizard.x + wizard.width * 3 // 100, wizard.y + wizard.height * 18 // 100,
                     wizard.width * 33 // 100, wizard.height * 45 // 100)
            view = (wizard.x + wizard.width * 42 // 100, wizard.y + wizard.height * 25 // 100,
                    wizard.width * 52 // 100, wizard.height * 60 // 100)
            before = s.shot("cabinet-wizard")
            self.assertGreater(before.colours(tiles), 20, "the parts list shows no pictures")
            tile = (wizard.x + wizard.width * 11 // 100, wizard.y + wizard.height * 23 // 100)
            s.drag(tile, (view[0] + view[2] // 2, view[1] + view[3] // 2))
            s.wait_picture("the piece drawn in the 3D view", "cabinet-wizard-placed",
                           lambda p: p.changed(before, view)[0] > 0.02, 20)
            # Escape asks whether to end the wizard; Return answers yes.
            s.key("Escape")
            screens.settle(s, 1)
            s.key("Return")
            wait_until("the cabinet wizard to end", lambda: find_wizard(s) is None, 20)
            self.assertTrue(s.program_running(), "the program ended with the wizard")


if __name__ == "__main__":
    main()
