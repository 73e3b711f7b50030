#!/usr/bin/python3
"""The sweep (see sweep.py): the buttons of the 下絵 and 図面枠 layers' palettes."""

from sweep import SweepCase
from usersession import main


class SweepPalettes1(SweepCase):
    buttons = ((0, ("nothing",)), (1, ("nothing",)))

    def test_every_button_of_the_palettes(self):
        self.sweep()


if __name__ == "__main__":
    main()
