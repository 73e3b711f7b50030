#!/usr/bin/python3
"""The sweep (see sweep.py): the plan's right-click menu on a door."""

from sweep import SweepCase
from usersession import main


class SweepContextDoor(SweepCase):
    menus = ((409, None, ("door",)),)

    def test_every_command_of_the_right_click_menu_on_a_door(self):
        self.sweep()


if __name__ == "__main__":
    main()
