#!/usr/bin/python3
"""The sweep (see sweep.py): the main window's Move and Copy menus with nothing selected, the first half of them."""

from sweep import SweepCase
from usersession import main


class SweepMove1(SweepCase):
    menus = ((131, ("移動(&M)", "コピー(&C)"), ("nothing",), (0, 2)),)

    def test_every_command_of_the_move_and_copy_menus(self):
        self.sweep()


if __name__ == "__main__":
    main()
