#!/usr/bin/python3
"""The sweep (see sweep.py): the main window's View and underlay menus on the sample with nothing selected."""

from sweep import SweepCase
from usersession import main


class SweepView(SweepCase):
    menus = ((131, ("表示(&V)", "下絵・図面枠(&R)"), ("nothing",)),)

    def test_every_command_of_the_view_and_underlay_menus(self):
        self.sweep()


if __name__ == "__main__":
    main()
