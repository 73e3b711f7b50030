#!/usr/bin/python3
"""The sweep (see sweep.py): the buttons of the TEL, LAN and 電源 layers' palettes."""

from sweep import SweepCase
from usersession import main


class SweepPalettes5(SweepCase):
    buttons = ((8, ("nothing",)), (9, ("nothing",)), (10, ("nothing",)))

    def test_every_button_of_the_palettes(self):
        self.sweep()


if __name__ == "__main__":
    main()
