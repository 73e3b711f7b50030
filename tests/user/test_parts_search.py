#!/usr/bin/python3
"""The drawing's parts search as a user runs it: a part placed and given a maker in its property
sheet, then 編集 > 図面内パーツ検索 (Ctrl+F) with the maker condition ticked and typed. A maker no part
has selects nothing and says so in a message; the part's own maker selects it on the plan."""

import screens
from usersession import UserCase, main

MAKER = "検索テスト社"


class PartsSearch(UserCase):
    def test_a_maker_search_selects_the_part(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            room = screens.room_of(s.shot("plan"), main_window)
            screens.choose_layer(s, main_window, screens.LAYER_PARTS)
            screens.choose_single_parts(s, main_window)
            at = (room[0] + room[2] // 2, room[1] + room[3] // 2)
            screens.place_part(s, main_window, screens.FOLDER_DESK, at, False, "desk")

            # The part picked and its maker typed on the sheet's first page.
            s.click(at)
            screens.settle(s, 0.5)
            s.key("alt+Return")
            # By its title: the part property window, which the thumbnail's pick brought up, may
            # still show a moment.
            sheet = s.wait_window("the part's property sheet", lambda w: w.name == "パーツのプロパティ", 30)
            screens.settle(s, 0.5)
            s.key("alt+k", "ctrl+a")
            s.type(MAKER)
            screens.settle(s, 0.5)
            s.shot("sheet-typed", sheet)
            s.click((sheet.x + sheet.width - 137, sheet.y + sheet.height - 22))  # OK
            s.wait_gone("the property sheet to close", sheet, 30)
            screens.settle(s, 0.5)
            part_box = (at[0] - 120, at[1] - 120, 241, 241)

            def search(maker, name):
                s.focus(main_window)
                s.key("ctrl+f")
                dialog = s.wait_window("the parts search sheet", lambda w: w.name == "図面内パーツ検索", 20)
                screens.settle(s, 0.5)
                s.key("alt+b", "Tab", "ctrl+a")  # メーカー ticked, then its condition
                s.type(maker)
                screens.settle(s, 0.3)
                s.shot(f"{name}-sheet", dialog)
                s.key("Return")
                s.wait_gone("the parts search sheet to close", dialog, 20)
                screens.settle(s)

            search("ほかの社", "missed")
            message = s.wait_window("the message that no part was found",
                                    lambda w: w.width < 600 and w.height < 300 and w.id != main_window.id
                                    and not screens.is_main(w), 20)
            s.shot("not-found-message", message)
            s.key("Return")
            s.wait_gone("the message to close", message, 20)
            screens.settle(s)
            missed = s.shot("missed")

            search(MAKER, "found")
            # Selected, the part is drawn in the pick's red.
            s.wait_picture("the part is not drawn selected after the search found it", "found",
                           lambda p: missed.changed(p, part_box)[1] is not None
                           and screens.pick_places(p, part_box), 20)


if __name__ == "__main__":
    main()
