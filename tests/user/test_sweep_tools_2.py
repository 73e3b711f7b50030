#!/usr/bin/python3
"""The sweep (see sweep.py): the main window's Tools menu on the sample with nothing selected, the second quarter of it."""

from sweep import SweepCase
from usersession import main


class SweepTools2(SweepCase):
    menus = ((131, ("ツール(&T)",), ("nothing",), (1, 4)),)

    def test_every_command_of_the_tools_menu(self):
        self.sweep()


if __name__ == "__main__":
    main()
