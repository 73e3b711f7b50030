#!/usr/bin/python3
"""The sweep (see sweep.py): the buttons of the 注記, 間仕切り and 文字 layers' palettes, whose tabs
show once the tab strip is scrolled."""

from sweep import SweepCase
from usersession import main


class SweepPalettes6(SweepCase):
    buttons = ((11, ("nothing",)), (12, ("nothing",)), (13, ("nothing",)))

    def test_every_button_of_the_palettes(self):
        self.sweep()


if __name__ == "__main__":
    main()
