#!/usr/bin/python3
"""The plan's right-click menu with one wall selected: on empty space beside the room it is the
shorter menu of one selected object (no プロパティ), on the wall the full one. Both close by Esc with
the program running, and 削除 chosen from the shorter one deletes the wall, as the saved layout
shows. With one floor selected the menu on empty space stays the full one, which holds
床を内法分広げる."""

import screens
from usersession import UserCase, main



def right_click_menu(s, point, name):
    """The menu a right click at the point opens: its window, after its picture is kept."""
    screens.open_menu(s, lambda: s.click(point, button=3), f"a right click for {name}")
    screens.settle(s, 0.5)
    popup = next(w for w in s.windows() if w.override)
    s.shot(name, popup)
    return popup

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


            beside = right_click_menu(s, empty, "menu-beside-the-wall")
            s.key("Escape")
            s.wait_gone("the menu beside the wall to close by Esc", beside)
            self.assertTrue(s.program_running(), "the program ended after the menu closed")
            on_wall = right_click_menu(s, wall, "menu-on-the-wall")
            s.key("Escape")
            s.wait_gone("the menu on the wall to close by Esc", on_wall)
            self.assertLess(beside.height + 40, on_wall.height,
                            "the menu beside the selected wall is not the shorter one-object menu")

            beside = right_click_menu(s, empty, "menu-beside-the-wall-again")
            s.key("d")  # 削除
            s.wait_gone("the menu to close by 削除", beside)
            screens.settle(s)
            after = screens.stored_objects(screens.save_layout(s, main_window, "after.q3d"), "Wall")
            self.assertEqual(after, walls - 1, "削除 of the one-object menu did not delete the selected wall")

    def test_one_selected_floor_keeps_the_full_menu_on_empty_space(self):
        """With the floor selected, a right click on empty space opens the full menu, which holds
        床を内法分広げる, as tall as the menu on the floor; both close by Esc."""
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            screens.choose_layer(s, main_window, screens.LAYER_FLOOR)
            before = s.shot("plan")
            room = screens.room_of(before, main_window)
            plan = screens.plan_box(before, main_window)
            # Inside the wizard's room, clear of its walls: the floor.
            floor = (room[0] + room[2] // 3, room[1] + room[3] // 3)
            empty = ((plan[0] + room[0]) // 2, room[1] + room[3] // 2)
            s.focus(main_window)
            s.click(floor)
            screens.settle(s)

            def menu_at(point, name):
                popup = right_click_menu(s, point, name)
                s.key("Escape")
                s.wait_gone(f"the {name} to close by Esc", popup)
                self.assertTrue(s.program_running(), "the program ended after the menu closed")
                return popup

            on_floor = menu_at(floor, "menu-on-the-floor")
            beside = menu_at(empty, "menu-beside-the-floor")
            self.assertEqual(beside.height, on_floor.height,
                             "the menu beside the selected floor is not the full one with 床を内法分広げる")


if __name__ == "__main__":
    main()
