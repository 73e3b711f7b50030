#!/usr/bin/python3
"""The sweep (see sweep.py): the buttons of the 下絵 layer's palette."""

from sweep import SweepCase
from usersession import main


class SweepPalettes1(SweepCase):
    buttons = ((0, ("nothing",)),)

    def test_every_button_of_the_palettes(self):
        self.sweep()


if __name__ == "__main__":
    main()
