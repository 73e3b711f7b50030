#!/usr/bin/python3
"""The program's windows under a window manager (openbox), as a user on a desktop meets them: a table
window opens over the main window, also after the main window was clicked and raised;
表示 > 3Dウィンドウ brings a 3D window that the main window covers forward; the 3D window comes back
where it stood, frame and all, however often it is closed and opened again; and after a restart the
main window and the 3D window stand where they stood before. A click on the parts detail window
beside its buttons sends it away from the plan under it."""

import os

import screens
import usersession
from usersession import UserCase, main, wait_until

SAMPLE = os.path.join(os.path.dirname(usersession.PROGRAM), "data", "sample", "サンプル.q3d")


def stacking(s):
    """The ids of the program's framed windows, the uppermost last."""
    return [w.id for w in s.windows() if not w.override]


def uppermost(s, window):
    return stacking(s)[-1:] == [window.id]


def frame_of(s, window):
    """The window's frame box (x, y, width, height) as the window manager draws it now."""
    shown = s.window_info(window.id)
    if not shown or not shown.frame:
        raise AssertionError(f"{window.name!r} has no frame of the window manager")
    return shown.frame


def raise_main(s, main_window, beside):
    """A click on the main window's plan outside the window beside it: the window manager raises the
    main window over it."""
    box = frame_of(s, beside)
    point = (main_window.x + main_window.width - 60, main_window.y + main_window.height - 80)
    if box[0] <= point[0] < box[0] + box[2] and box[1] <= point[1] < box[1] + box[3]:
        point = (main_window.x + 60, main_window.y + main_window.height - 80)
    s.click(point)
    wait_until("the main window to come over the window beside it",
               lambda: stacking(s).index(main_window.id) > stacking(s).index(beside.id), 20)


def close_3d(s, frame):
    """ファイル > 3Dウィンドウを閉じる in the 3D window."""
    s.focus(frame)
    screens.open_menu(s, lambda: s.key("alt+f"), "the 3D window's key alt+f")
    screens.settle(s, 0.3)
    s.key("x")
    s.wait_gone("the 3D window to close", frame, 30)


class Windows(UserCase):
    def test_table_windows_open_on_top(self):
        with self.session(wm=True) as s:
            s.start_program(SAMPLE)
            main_window = screens.wait_main(s)
            screens.settle(s)
            # ツール > 備品集計表: its dialog first, then the table.
            screens.menu(s, main_window, "alt+t", "p")
            dialog = screens.wait_dialog(s, "the 備品集計表 dialog", [main_window])
            screens.settle(s, 0.5)
            s.key("Return")
            s.wait_gone("the 備品集計表 dialog to close", dialog, 20)
            table = s.wait_window("the 備品集計表 window", lambda w: w.id not in (main_window.id, dialog.id)
                                  and w.name != "テッサロ" and w.width > 300 and not screens.passing(w), 30)
            wait_until("the table window to stand over the main window", lambda: uppermost(s, table), 20)
            s.shot("equipment-table")

            # The main window clicked comes over the table; the next table opens on top again.
            raise_main(s, main_window, table)
            screens.menu(s, main_window, "alt+t", "q", "f")  # その他の表 > フロア一覧表
            floors = s.wait_window("the floor list window", lambda w: w.name == "フロア一覧表", 30)
            wait_until("the floor list to stand over the main window", lambda: uppermost(s, floors), 20)
            s.shot("floor-list")
            self.assertTrue(s.program_running(), "the program ended with the tables open")

    def test_the_3d_window_command_brings_a_covered_3d_window_forward(self):
        with self.session(wm=True) as s:
            main_window = screens.start_to_plan(s)
            frame, _, _ = screens.open_3d(s, main_window)
            wait_until("the 3D window to open over the main window", lambda: uppermost(s, frame), 20)
            raise_main(s, main_window, frame)
            s.shot("3d-covered")
            screens.menu(s, main_window, "alt+v", "h")
            wait_until("the covered 3D window to come forward", lambda: uppermost(s, frame), 20)
            s.shot("3d-forward")
            self.assertIsNotNone(s.window_info(frame.id), "表示 > 3Dウィンドウ closed the covered 3D window")

    def test_the_3d_window_reopens_where_it_stood(self):
        with self.session(wm=True) as s:
            main_window = screens.start_to_plan(s)
            frame, _, _ = screens.open_3d(s, main_window)
            first = frame_of(s, frame)
            self.assertGreaterEqual(first[1], 0, f"the 3D window's title bar is above the screen: {first}")
            for round in (1, 2):
                close_3d(s, frame)
                frame, _, _ = screens.open_3d(s, main_window)
                again = frame_of(s, frame)
                self.assertEqual(again, first, f"the 3D window reopened {round} time(s) elsewhere")

    def test_a_restart_keeps_the_windows_places(self):
        with self.session(wm=True) as s:
            # A main window the user had un-maximised and moved.
            screens.write_settings(s, "MainFrm", {"firstboot": "dword:00000000", "maximized": "dword:00000000",
                                                  "x": "dword:00000050", "y": "dword:0000003c",
                                                  "cx": "dword:000004b0", "cy": "dword:000002f8"})
            places = []
            for start in (1, 2):
                s.start_program()
                menu = screens.wait_start_menu(s)
                screens.settle(s, 0.5)
                s.focus(menu)
                s.key("Escape")
                s.wait_gone("the start menu to close", menu)
                main_window = s.wait_window("the main window", lambda w: w.width >= 1000 and w.height >= 600, 60)
                screens.wait_splash_gone(s)
                screens.settle(s)
                main_frame = frame_of(s, main_window)
                self.assertGreaterEqual(main_frame[1], 0, f"start {start}: the main window's title bar is above "
                                        f"the screen: {main_frame}")
                frame, _, _ = screens.open_3d(s, main_window)
                frame_3d = frame_of(s, frame)
                self.assertGreaterEqual(frame_3d[1], 0, f"start {start}: the 3D window's title bar is above the "
                                        f"screen: {frame_3d}")
                places.append((main_frame, frame_3d))
                s.shot(f"start-{start}")
                screens.menu(s, main_window, "alt+f", "x")  # テッサロの終了
                self.assertEqual(s.wait_program_end(30), 0, f"start {start}: the program did not end cleanly")
            self.assertEqual(places[0][0][:2], (80, 60), "the main window is not where the settings put it")
            self.assertEqual(places[1], places[0], "the restart moved the windows")

    def test_a_click_on_the_detail_window_gives_the_plan_back(self):
        with self.session(wm=True) as s:
            main_window = screens.start_to_plan(s)
            cells = screens.desk_thumbnails(s, main_window)
            blank = s.shot("plan-before")
            plan = screens.plan_box(blank, main_window)
            s.focus(main_window)
            s.click(cells[0].centre())
            detail = s.wait_window("the parts detail window", lambda w: w.name == screens.PROPERTY_WINDOW, 20)
            # A point of the window over the plan, among its texts, away from its buttons.
            at = (max(detail.x + 420, plan[0] + 80), detail.y + 70)
            self.assertTrue(plan[0] <= at[0] < plan[0] + plan[2] and plan[1] <= at[1] < plan[1] + plan[3],
                            f"the detail window {detail} stands over no part of the plan {plan}")
            # Once shown in full (a pointer coming into it while it fades in sends it away).
            screens.settle(s, 1.5)
            s.move((at[0] - 30, at[1] - 20))
            s.move(at)
            s.shot("detail-window")
            self.assertIsNotNone(s.window_info(detail.id), "the detail window went as the pointer came over it")
            s.click(at)
            s.wait_gone("the detail window to go with the click", detail, 20)
            # The plan under it is the user's again: the desk goes where the pointer stands.
            s.move((at[0] - 30, at[1] - 20))
            s.move(at)
            s.click(at)
            s.wait_picture(f"the desk to be placed at {at}, where the detail window stood", "desk-placed",
                           lambda p: blank.changed(p, screens.around(at, 60))[0] > 0.01, 20)
            self.assertTrue(s.program_running(), "the program ended")


if __name__ == "__main__":
    main()
