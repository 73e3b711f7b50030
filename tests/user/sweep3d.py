"""The sweep of the 3D window's menu bar (see sweep.py): the window opened from the main window's
表示 menu on the sample, its commands chosen from its own menus.

In the 3D window Alt and a letter are the view's own keys (Alt+V moves the eye up, Alt+H across),
so a menu of its bar opens with a click on the bar's first title and the Right key once for each
title before it; the program answers when a click on that title opens its menu. Full screen
(表示 › フルスクリーン表示) is left by Esc before the next step.
"""

import screens
import script
import usersession
from sweep import FRAME_3D_MENU, SweepCase
from usersession import wait_until

# The middle of the bar's first title (ファイル), from the window's upper left corner.
FIRST_TITLE = (24, 9)


class Sweep3DCase(SweepCase):
    titles = script.menu_titles(FRAME_3D_MENU)

    def opened(self, sweep):
        s = sweep.s
        screens.menu(s, sweep.main, "alt+v", "h")
        frame = s.wait_window("the 3D window", lambda w: w.name.startswith(screens.WINDOW_3D), 60)
        view = screens.view_3d(s, frame)
        wait_until("the 3D window to draw the layout", lambda: screens.drawn_3d(sweep.look(), view.box()), 60)
        sweep.home = frame

    def probe(self, sweep):
        self.find_frame(sweep)
        sweep.s.click(sweep.home.at(*FIRST_TITLE))

    def found_again(self, sweep):
        found = self.frame(sweep)
        if found:
            sweep.home = found
        return found is not None

    @staticmethod
    def frame(sweep):
        """The newest window titled as the 3D window."""
        return next((w for w in reversed(sweep.s.windows()) if w.name.startswith(screens.WINDOW_3D)), None)

    def find_frame(self, sweep):
        """Finds the 3D window again by its title: going full screen and back makes its window
        anew. A full-screen window (no menu bar) is left first, by Esc in the view."""
        s = sweep.s

        def windowed():
            found = self.frame(sweep)
            return found if found and (found.width, found.height) != usersession.SCREEN else None
        found = self.frame(sweep)
        if found and (found.width, found.height) == usersession.SCREEN:
            s.focus(found)
            sweep.keys("Escape")
            found = wait_until("the 3D window to leave full screen", windowed, 20)
        if found:
            sweep.home = found

    def open_bar_menu(self, sweep, item):
        first = sweep.home.at(*FIRST_TITLE)
        screens.open_menu(sweep.s, lambda: sweep.s.click(first), "a click on the first menu's title", sweep.extra_windows)
        index = self.titles.index(item.path[0])
        if index:
            first = {w.id for w in sweep.extra_windows() if w.override}
            sweep.keys(*["Right"] * index)

            def moved():
                menus = [w.id for w in sweep.extra_windows() if w.override]
                return len(menus) == 1 and menus[0] not in first
            wait_until(f"the menu {item.path[0]} to open", moved, 20)

    def context_point(self, sweep, state):
        """The 3D view's right-click menu opens on what the view's middle shows."""
        return screens.view_3d(sweep.s, sweep.home).centre()
