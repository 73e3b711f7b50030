#!/usr/bin/python3
"""The start menu and the wizard to a first plan, as a new user meets them; the start menu's and
the Help menu's web pages say that no page is set, and the About box shows and closes. A layout
named on the command line that cannot be read is said in a box over the splash picture: the first
key or click only takes the splash away, the next closes the box, and the program ends."""

import os

import screens
from usersession import UserCase, main


# The start menu's ユーザーサービス button, in the menu's pixels.
START_MENU_USER_SERVICE = (423, 248)
# The OK button of a message box with one line of text, from the box's lower right corner.
MESSAGE_BOX_OK = (-51, -23)


def close_box(s, what, others):
    """Waits for a box other than the given windows (and the menus) to be painted, keeps its
    picture and closes it with Return."""
    known = {w.id for w in others}
    box = s.wait_window(what, lambda w: w.id not in known and not screens.is_main(w) and not screens.passing(w)
                        and 100 < w.width < 700 and 40 < w.height < 400, 20)
    picture = s.wait_painted(what, what.replace(" ", "-"), box)
    s.focus(box)
    s.key("Return")
    s.wait_gone(f"{what} to close", box)
    return picture


class StartMenuAndWizard(UserCase):
    def test_web_pages_say_that_none_is_set_and_the_about_box_closes(self):
        with self.session() as s:
            s.start_program()
            menu = screens.wait_start_menu(s)
            screens.settle(s, 0.5)
            # The windows standing now (the menu itself) are no box either.
            shown = s.windows()
            s.click(menu.at(*START_MENU_USER_SERVICE))
            close_box(s, "the no-page box of the start menu", shown)
            # The closed box may leave the keyboard nowhere: the menu gets it back.
            s.focus(menu)
            s.key("Escape")
            s.wait_gone("the start menu to close", menu)
            main_window = screens.wait_main(s)
            # ヘルプ > パーツダウンロードページ, then ヘルプ > バージョン情報.
            screens.menu(s, main_window, "alt+h", "d")
            close_box(s, "the no-page box of the Help menu", [menu])
            screens.menu(s, main_window, "alt+h", "a")
            close_box(s, "the About box", [menu])
            self.assertTrue(s.program_running(), "the program ended with a box")

    def test_the_wizard_gives_a_room_in_the_plan(self):
        with self.session() as s:
            s.start_program()
            menu = screens.wait_start_menu(s)
            s.wait_painted("the start menu", "start-menu", menu, 100, 60)
            s.click(menu.at(*screens.START_MENU_WIZARD))
            for title in screens.WIZARD_PAGES:
                page = s.wait_window(f"the wizard page {title!r}", lambda w, t=title: w.name == t)
                s.wait_painted(f"the wizard page {title!r}", "wizard-page", page)
                screens.next_page(s, page)
            main_window = screens.wait_main(s)

            def room(picture):
                """The plan's box and the box of the walls inside it (None while none show)."""
                plan = screens.plan_box(picture, main_window)
                walls = screens.dark_box(picture, plan)
                inside = walls is not None and walls[2] < plan[2] - 8 and walls[3] < plan[3] - 8
                return plan, walls if inside else None

            shot = s.wait_picture("the plan shows no walls", "plan", lambda p: room(p)[1] is not None, 20)
            plan, walls = room(shot)
            self.assertGreater(plan[2] * plan[3], main_window.width * main_window.height // 4,
                               f"no plan view is seen (found {plan})")
            self.assertGreater(walls[2], plan[2] // 4, f"the wizard's room is not seen across the plan ({walls})")
            self.assertGreater(walls[3], plan[3] // 4, f"the wizard's room is not seen down the plan ({walls})")

    def test_the_shape_and_size_pages_show_the_shape(self):
        with self.session() as s:
            s.start_program()
            menu = screens.wait_start_menu(s)
            screens.settle(s, 0.5)
            s.click(menu.at(*screens.START_MENU_WIZARD))
            for title, picture_box in (screens.WIZARD_PAGES[0], (88, 9, 83, 80)), (screens.WIZARD_PAGES[1], (7, 7, 83, 80)):
                page = s.wait_window(f"the wizard page {title!r}", lambda w, t=title: w.name == t)
                box = screens.template_box(page, screens.WIZARD_SIZE, picture_box, inset=3)
                # The screen: the box is in screen pixels.
                s.wait_picture(f"the page {title!r} shows no picture of the shape", "wizard-page",
                               lambda p: p.colours(box) > 2, 20)
                screens.next_page(s, page)

    def test_the_start_menus_open_dialogs_say_what_they_open_and_cancel_back_to_the_menu(self):
        with self.session() as s:
            s.start_program()
            for button, title in ((screens.START_MENU_SAMPLE, "サンプルを開く"),
                                  (screens.START_MENU_OPEN, "既存ファイルを開く")):
                menu = screens.wait_start_menu(s)
                screens.settle(s, 0.5)
                s.click(menu.at(*button))
                dialog = s.wait_window(f"the file dialog {title!r}", lambda w, t=title: w.name == t, 30)
                screens.settle(s, 0.5)
                s.shot("open-dialog", dialog)
                s.key("Escape")
                s.wait_gone(f"the file dialog {title!r} to close", dialog, 30)
            # Cancelled dialogs lead back to the menu, which still starts a plan.
            menu = screens.wait_start_menu(s)
            screens.settle(s, 0.5)
            s.click(menu.at(*screens.START_MENU_NEW))
            screens.wait_main(s)

    def test_the_selected_tab_and_the_palette_agree_after_the_wizard(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            shown = s.shot("after-wizard")
            palette = screens.palette_box(shown, main_window)
            before = s.wait_still("the palette after the wizard", "after-wizard-still", palette)
            tab = screens.selected_tab(before, main_window)
            s.click(tab.centre())
            s.assert_unchanged("clicking the tab shown as selected changed the palette", "selected-tab-clicked",
                               before, palette, share=0.01)


class UnreadableLayoutAtStart(UserCase):
    def test_the_box_over_the_splash_closes_at_the_second_key_or_click_and_the_start_ends(self):
        for road in ("Return", "click"):
            with self.subTest(road=road), self.session() as s:
                path = os.path.join(s.profile, "home", "broken.q3d")
                os.makedirs(os.path.dirname(path), exist_ok=True)
                broken = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + bytes(300)
                with open(path, "wb") as f:
                    f.write(broken)
                s.start_program(path)
                box = s.wait_window("the box saying the layout cannot be read",
                                    lambda w: w.name == "テッサロ" and not screens.is_splash(s, w) and w.width < 700, 60)
                s.wait_painted("the box saying the layout cannot be read", "box", box)
                self.assertTrue(any(screens.is_splash(s, w) for w in s.windows()), "no splash shows behind the box")

                def press():
                    if road == "Return":
                        s.focus(box)
                        s.key("Return")
                    else:
                        s.click(box.at(*MESSAGE_BOX_OK))

                press()
                screens.wait_splash_gone(s)
                screens.settle(s)
                self.assertTrue(s.program_running(), f"the program ended at the first {road}")
                self.assertIn(box.id, [w.id for w in s.windows()], f"the first {road} closed the box, not the splash")
                press()
                status = s.wait_program_end(30)
                self.assertNotEqual(status, 0, "a start without its layout ended as a success")
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), broken, "the unreadable layout was changed")


if __name__ == "__main__":
    main()
