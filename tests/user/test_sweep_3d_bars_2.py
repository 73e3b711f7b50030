#!/usr/bin/python3
"""The sweep (see sweep.py): the 3D window's tool bar buttons, the second half of them."""

from sweep import TOOL_BARS_3D
from sweep3d import Sweep3DCase
from usersession import main


class Sweep3DBars2(Sweep3DCase):
    buttons = ((TOOL_BARS_3D, ("nothing",), (1, 2)),)

    def test_every_button_of_the_3d_windows_tool_bars(self):
        self.sweep()


if __name__ == "__main__":
    main()
