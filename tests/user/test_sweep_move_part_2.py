#!/usr/bin/python3
"""The sweep (see sweep.py): the main window's Move and Copy menus with one part selected, the second half of them."""

from sweep import SweepCase
from usersession import main


class SweepMovePart2(SweepCase):
    menus = ((131, ("移動(&M)", "コピー(&C)"), ("part",), (1, 2)),)

    def test_every_command_of_the_move_and_copy_menus_on_a_part(self):
        self.sweep()


if __name__ == "__main__":
    main()
