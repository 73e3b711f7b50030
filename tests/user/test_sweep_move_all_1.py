#!/usr/bin/python3
"""The sweep (see sweep.py): the main window's Move and Copy menus with everything selected, the first half of them."""

from sweep import SweepCase
from usersession import main


class SweepMoveAll1(SweepCase):
    menus = ((131, ("移動(&M)", "コピー(&C)"), ("all",), (0, 2)),)

    def test_every_command_of_the_move_and_copy_menus_on_everything(self):
        self.sweep()


if __name__ == "__main__":
    main()
