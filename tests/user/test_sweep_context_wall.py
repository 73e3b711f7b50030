#!/usr/bin/python3
"""The sweep (see sweep.py): the plan's right-click menu on one wall and on one text."""

from sweep import SweepCase
from usersession import main


class SweepContextWall(SweepCase):
    menus = ((518, None, ("wall", "text")),)

    def test_every_command_of_the_right_click_menu_on_a_wall_and_a_text(self):
        self.sweep()


if __name__ == "__main__":
    main()
