#!/usr/bin/python3
"""The sweep (see sweep.py): the plan's right-click menus on an empty place and on a door."""

from sweep import SweepCase
from usersession import main


class SweepContext(SweepCase):
    menus = ((316, None, ("nothing",)), (409, None, ("door",)),)

    def test_every_command_of_the_right_click_menus(self):
        self.sweep()


if __name__ == "__main__":
    main()
