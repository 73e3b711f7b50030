#!/usr/bin/python3
"""The sweep (see sweep.py): the main window's Edit menu with nothing and with everything selected."""

from sweep import SweepCase
from usersession import main


class SweepEdit(SweepCase):
    menus = ((131, ("編集(&E)",), ("nothing", "all")),)

    def test_every_command_of_the_edit_menu(self):
        self.sweep()


if __name__ == "__main__":
    main()
