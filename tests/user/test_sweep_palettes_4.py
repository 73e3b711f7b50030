#!/usr/bin/python3
"""The sweep (see sweep.py): the buttons of the 建具, 備品, 小物 and 天井 layers' palettes."""

from sweep import SweepCase
from usersession import main


class SweepPalettes4(SweepCase):
    buttons = ((4, ("nothing",)), (5, ("nothing",)), (6, ("nothing",)), (7, ("nothing",)))

    def test_every_button_of_the_palettes(self):
        self.sweep()


if __name__ == "__main__":
    main()
