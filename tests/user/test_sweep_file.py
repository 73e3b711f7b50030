#!/usr/bin/python3
"""The sweep (see sweep.py): the main window's File menu on the sample layout with nothing selected."""

from sweep import SweepCase
from usersession import main


class SweepFile(SweepCase):
    menus = ((131, ("ファイル(&F)",), ("nothing",)),)

    def test_every_command_of_the_file_menu(self):
        self.sweep()


if __name__ == "__main__":
    main()
