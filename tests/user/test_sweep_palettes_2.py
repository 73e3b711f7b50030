#!/usr/bin/python3
"""The sweep (see sweep.py): the buttons of the 図面枠 and ゾーン layers' palettes."""

from sweep import SweepCase
from usersession import main


class SweepPalettes2(SweepCase):
    buttons = ((1, ("nothing",)), (3, ("nothing",)))

    def test_every_button_of_the_palettes(self):
        self.sweep()


if __name__ == "__main__":
    main()
