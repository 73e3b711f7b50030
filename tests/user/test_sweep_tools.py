#!/usr/bin/python3
"""The sweep (see sweep.py): the main window's Tools and Help menus on the sample with nothing selected."""

from sweep import SweepCase
from usersession import main


class SweepTools(SweepCase):
    menus = ((131, ("ツール(&T)", "ヘルプ(&H)"), ("nothing",)),)

    def test_every_command_of_the_tools_and_help_menus(self):
        self.sweep()


if __name__ == "__main__":
    main()
