#!/usr/bin/python3
"""The sweep (see sweep.py): the 3D window's View menu, the first third of it."""

from sweep3d import Sweep3DCase
from usersession import main


class Sweep3DView1(Sweep3DCase):
    menus = ((176, ("表示(&V)",), ("nothing",), (0, 3)),)

    def test_every_command_of_the_3d_windows_view_menu(self):
        self.sweep()


if __name__ == "__main__":
    main()
