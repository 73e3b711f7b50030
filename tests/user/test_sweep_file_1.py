#!/usr/bin/python3
"""The sweep (see sweep.py), first half of the commands of the main window's File menu on the
sample layout with nothing selected."""

from sweep import SweepCase
from usersession import main


class SweepFile1(SweepCase):
    menus = ((131, ("ファイル(&F)",), ("nothing",), (0, 2)),)

    def test_every_command_of_the_file_menu(self):
        self.sweep()


if __name__ == "__main__":
    main()
