#!/usr/bin/python3
"""The sweep (see sweep.py): the buttons of the 床・壁 layer's palette."""

from sweep import SweepCase
from usersession import main


class SweepPalettes3(SweepCase):
    buttons = ((2, ("nothing",)),)

    def test_every_button_of_the_palettes(self):
        self.sweep()


if __name__ == "__main__":
    main()
