#!/usr/bin/python3
"""The sweep (see sweep.py): the plan's right-click menu on an empty place."""

from sweep import SweepCase
from usersession import main


class SweepContext(SweepCase):
    menus = ((316, None, ("nothing",)),)

    def test_every_command_of_the_right_click_menu_on_an_empty_place(self):
        self.sweep()


if __name__ == "__main__":
    main()
