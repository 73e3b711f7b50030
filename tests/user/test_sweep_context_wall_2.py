#!/usr/bin/python3
"""The sweep (see sweep.py): the plan's right-click menu on one wall, the second half of it."""

from sweep import SweepCase
from usersession import main


class SweepContextWall2(SweepCase):
    menus = ((518, None, ("wall",), (1, 2)),)

    def test_every_command_of_the_right_click_menu_on_a_wall(self):
        self.sweep()


if __name__ == "__main__":
    main()
