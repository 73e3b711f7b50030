#!/usr/bin/python3
"""The sweep (see sweep.py), second half of the commands of the main window's Edit and Help menus
with nothing selected."""

from sweep import SweepCase
from usersession import main


class SweepEdit2(SweepCase):
    menus = ((131, ("編集(&E)", "ヘルプ(&H)"), ("nothing",), (1, 2)),)

    def test_every_command_of_the_edit_and_help_menus(self):
        self.sweep()


if __name__ == "__main__":
    main()
