#!/usr/bin/python3
"""The sweep (see sweep.py): the main window's tool bar buttons with nothing selected, the first half of them."""

from sweep import TOOL_BARS, SweepCase
from usersession import main


class SweepBars1(SweepCase):
    buttons = ((TOOL_BARS, ("nothing",), (0, 2)),)

    def test_every_button_of_the_tool_bars(self):
        self.sweep()


if __name__ == "__main__":
    main()
