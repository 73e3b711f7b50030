#!/usr/bin/python3
"""The sweep (see sweep.py): the main window's Edit menu with one wall, one part, one door selected."""

from sweep import SweepCase
from usersession import main


class SweepEditObjects(SweepCase):
    menus = ((131, ("編集(&E)",), ("wall", "part", "door", "text")),)

    def test_every_command_of_the_edit_menu_on_one_object(self):
        self.sweep()


if __name__ == "__main__":
    main()
