#!/usr/bin/python3
"""The sweep (see sweep.py): the main window's Move and Copy menus with nothing selected."""

from sweep import SweepCase
from usersession import main


class SweepMove(SweepCase):
    menus = ((131, ("移動(&M)", "コピー(&C)"), ("nothing",)),)

    def test_every_command_of_the_move_and_copy_menus(self):
        self.sweep()


if __name__ == "__main__":
    main()
