#!/usr/bin/python3
"""The plan's right-click menu with one wall selected: on empty space beside the room it is the
shorter menu of one selected object (no プロパティ), on the wall the full one. Both close by Esc with
the program running, and 削除 chosen from the shorter one deletes the wall, as the saved layout
shows."""

import screens
from usersession import UserCase, main


class SelectMenu(UserCase):
    def test_one_selected_wall_gets_its_own_menu_on_empty_space(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            before = s.shot("plan")
            room = screens.room_of(before, main_window)
            plan = screens.plan_box(before, main_window)
            walls = screens.stored_objects(screens.save_layout(s, main_window, "before.q3d"), "Wall")
            self.assertGreater(walls, 0, "the wizard's layout holds no walls")
            wall = screens.wall_across(before, room, "left")
            # Left of the room, where nothing is drawn but the plan's grid.
            empty = ((plan[0] + room[0]) // 2, room[1] + room[3] // 2)
            s.focus(main_window)
            s.click(wall)
            screens.settle(s)

            def menu_at(point, name):
                """The menu a right click at the point opens: its window, after its picture is kept."""
                screens.open_menu(s, lambda: s.click(point, button=3), f"a right click for {name}")
                screens.settle(s, 0.5)
                popup = next(w for w in s.windows() if w.override)
                s.shot(name, popup)
                return popup

            beside = menu_at(empty, "menu-beside-the-wall")
            s.key("Escape")
            s.wait_gone("the menu beside the wall to close by Esc", beside)
            self.assertTrue(s.program_running(), "the program ended after the menu closed")
            on_wall = menu_at(wall, "menu-on-the-wall")
            s.key("Escape")
            s.wait_gone("the menu on the wall to close by Esc", on_wall)
            self.assertLess(beside.height + 40, on_wall.height,
                            "the menu beside the selected wall is not the shorter one-object menu")

            beside = menu_at(empty, "menu-beside-the-wall-again")
            s.key("d")  # 削除
            s.wait_gone("the menu to close by 削除", beside)
            screens.settle(s)
            after = screens.stored_objects(screens.save_layout(s, main_window, "after.q3d"), "Wall")
            self.assertEqual(after, walls - 1, "削除 of the one-object menu did not delete the selected wall")


if __name__ == "__main__":
    main()
