#!/usr/bin/python3
"""The sweep (see sweep.py), first half of the commands of the main window's Edit menu with
everything selected."""

from sweep import SweepCase
from usersession import main


class SweepEditAll1(SweepCase):
    menus = ((131, ("編集(&E)",), ("all",), (0, 2)),)

    def test_every_command_of_the_edit_menu_on_everything(self):
        self.sweep()


if __name__ == "__main__":
    main()
