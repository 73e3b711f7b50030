#!/usr/bin/python3
"""The sweep (see sweep.py): the plan's right-click menu with everything selected."""

from sweep import SweepCase
from usersession import main


class SweepContextAll(SweepCase):
    menus = ((518, None, ("all",)),)

    def test_every_command_of_the_right_click_menu_on_everything(self):
        self.sweep()


if __name__ == "__main__":
    main()
