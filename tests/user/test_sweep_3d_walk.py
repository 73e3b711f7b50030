#!/usr/bin/python3
"""The sweep (see sweep.py): the 3D window's Walk-through menu."""

from sweep3d import Sweep3DCase
from usersession import main


class Sweep3DWalk(Sweep3DCase):
    menus = ((176, ("ウォークスルー(&W)",), ("nothing",)),)

    def test_every_command_of_the_3d_windows_walk_through_menu(self):
        self.sweep()


if __name__ == "__main__":
    main()
