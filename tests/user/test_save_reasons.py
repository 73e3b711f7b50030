#!/usr/bin/python3
"""A layout saved by 名前を付けて保存 into a folder that does not exist: a message says the file
cannot be made and why, Return closes it, the program lives on, the layout is still untitled, and
the same layout then saves where the folder exists."""

import os

import screens
from usersession import UserCase, main, wait_until


class SaveReasons(UserCase):
    def test_a_save_into_a_missing_folder_says_why_and_the_program_goes_on(self):
        with self.session() as s:
            main_window = screens.start_to_plan(s)
            missing = os.path.join(s.profile, "home", "なし", "plan.q3d")
            screens.save_as(s, main_window, missing)
            message = s.wait_window("the message that the file cannot be made",
                                    lambda w: w.width < 900 and w.height < 400 and not screens.is_main(w)
                                    and not screens.passing(w), 30)
            s.shot("missing-folder-message", message)
            s.key("Return")
            s.wait_gone("the message to close", message, 20)
            self.assertTrue(s.program_running(), "the program ended after the message")
            self.assertFalse(os.path.exists(os.path.dirname(missing)), "the save made the missing folder")
            wait_until("the title to stay untitled",
                       lambda: (s.window_info(main_window.id) or main_window).name == "無題 - テッサロ", 20)

            path = screens.save_layout(s, main_window, "after-message.q3d")
            self.assertGreater(os.path.getsize(path), 1000, "the layout saved after the message is nearly empty")


if __name__ == "__main__":
    main()
