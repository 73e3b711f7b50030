#!/usr/bin/python3
"""The sweep (see sweep.py): the plan's right-click menu on one part and on everything selected."""

from sweep import SweepCase
from usersession import main


class SweepContextParts(SweepCase):
    menus = ((518, None, ("part", "all")),)

    def test_every_command_of_the_right_click_menu_on_parts(self):
        self.sweep()


if __name__ == "__main__":
    main()
