#!/usr/bin/python3
"""The sweep (see sweep.py): the 3D view's right-click menu."""

from sweep3d import Sweep3DCase
from usersession import main


class Sweep3DContext(Sweep3DCase):
    menus = ((870, None, ("nothing",)),)

    def test_every_command_of_the_3d_views_right_click_menu(self):
        self.sweep()


if __name__ == "__main__":
    main()
