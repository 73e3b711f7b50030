#!/usr/bin/python3
"""View points and walks: a view point given by two clicks on the plan, named and shown in the
3D window; a walk-through track clicked through the room; the 3D scene saved from the 3D window;
and the saved layout holding the view point and the track."""

import os

import screens
from usersession import UserCase, main, wait_until


class ViewPoints(UserCase):
    def test_a_view_point_and_a_track_are_made_on_the_plan_and_the_scene_is_saved(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            plan = s.shot("plan")
            room = screens.dark_box(plan, screens.plan_box(plan, main_window))
            self.assertIsNotNone(room, "the plan shows no room")
            left = (room[0] + room[2] // 4, room[1] + room[3] // 2)
            right = (room[0] + room[2] * 3 // 4, room[1] + room[3] // 2)

            # ツール > ２点指示視点設定: the explanation, the eye and a point towards the view, the name.
            screens.menu(s, main_window, "alt+t", "r")
            explained = s.wait_window("the view point explanation", lambda w: w.name == "２点指示視点設定", 20)
            screens.settle(s, 0.5)
            s.shot("view-point-explained", explained)
            s.key("Return")
            s.wait_gone("the explanation to close", explained)
            s.click(left)
            s.click(right)
            named = s.wait_window("the view point dialog", lambda w: w.name == "視点設定", 20)
            screens.settle(s, 0.5)
            s.shot("view-point-named", named)
            s.key("Return")
            s.wait_gone("the view point dialog to close", named)
            frame = s.wait_window("the 3D window", lambda w: w.name.startswith(screens.WINDOW_3D), 60)
            view = screens.view_3d(s, frame)
            s.wait_picture("the 3D window to show the view point", "view-point-3d",
                           lambda p: screens.drawn_3d(p, view.box()), 30)

            # ファイル > 3Dハースワイズ形式で保存 of the 3D window: the scene in a file of its own.
            scene = os.path.join(s.profile, "home", "scene.m3d")
            s.focus(frame)
            s.key("alt+f")
            screens.settle(s, 0.5)
            s.key("a")
            dialog = s.wait_window("the scene save dialog", lambda w: w.width > 300 and w.id != frame.id
                                   and not screens.is_main(w) and not screens.passing(w)
                                   and not w.name.startswith(screens.WINDOW_3D), 30)
            screens.settle(s, 0.5)
            s.shot("scene-save-dialog", dialog)
            s.key("ctrl+a")
            s.type(scene)
            s.key("Return")
            s.wait_gone("the scene save dialog to close", dialog, 30)
            written = wait_until("the scene file", lambda: os.path.exists(scene) and os.path.getsize(scene) > 1000, 60)
            self.assertTrue(written)

            # ツール > ウォークスルー動線登録: three clicks, a right click, the track dialog. The 3D
            # window stays over the plan's left part (no window manager raises the main window), so
            # the track is clicked where the plan shows.
            screens.menu(s, main_window, "alt+t", "w")
            shown = frame.x + frame.width
            self.assertLess(shown + 40, right[0], f"the 3D window {frame.box()} covers the room {room}")
            low = room[1] + room[3] * 3 // 4
            s.click((shown + 20, low))
            s.click((right[0], low))
            s.click(right)
            s.click(right, button=3)
            track = s.wait_window("the track dialog", lambda w: w.name == "ウォークスルー動線のプロパティ", 20)
            screens.settle(s, 0.5)
            s.shot("track-dialog", track)
            s.key("Return")
            s.wait_gone("the track dialog to close", track)
            screens.settle(s)
            s.shot("tracked", main_window)

            path = os.path.join(s.profile, "home", "walk.q3d")
            screens.save_as(s, main_window, path)
            data = wait_until("the layout to be saved", lambda: os.path.exists(path) and open(path, "rb").read(), 20)
            self.assertTrue("新規視点".encode("utf-16-le") in data, "the saved layout holds no view point")
            self.assertEqual(screens.stored_objects(path, "Track"), 1, "the saved layout holds no track")


if __name__ == "__main__":
    main()
