#!/usr/bin/python3
"""The sweep (see sweep.py): the 3D window's File, Edit and Settings menus."""

from sweep3d import Sweep3DCase
from usersession import main


class Sweep3DFile(Sweep3DCase):
    menus = ((176, ("ファイル(&F)", "編集(&E)", "設定(&S)"), ("nothing",)),)

    def test_every_command_of_the_3d_windows_file_edit_and_settings_menus(self):
        self.sweep()


if __name__ == "__main__":
    main()
