#!/usr/bin/python3
"""The sweep (see sweep.py): the plan's right-click menu on one text, the second half of it."""

from sweep import SweepCase
from usersession import main


class SweepContextText2(SweepCase):
    menus = ((518, None, ("text",), (1, 2)),)

    def test_every_command_of_the_right_click_menu_on_a_text(self):
        self.sweep()


if __name__ == "__main__":
    main()
