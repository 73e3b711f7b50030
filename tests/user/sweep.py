"""The sweep: every command a user can reach, tried in the real program on the shipped sample layout.

A sweep case names menus (from the resource script, so that a command added later is swept
without a new case) or button rows (the main window's tool bars, a layer tab's palette: their
buttons found on the screen by the pictures the program draws them with, so that a button added
later is swept too) and the selection states to try them in. Each step chooses one command with
the user's keys or presses one button with a click; every window it opens is closed, a dialog
once by each of its buttons (OK, キャンセル, 閉じる), once by the close box's request and once by
Esc; a window's title and a message box must be Japanese (the windows of the programs it starts
count too, and every framed window mapped meanwhile, however briefly, such as a print's progress
window). After each step the program must live, answer (its Help menu opens on Alt+H, or the
swept window's first menu on a click) and have written nothing into the program folder. A failing
step keeps its screenshot, and steps.log in the case's screenshot folder lists every step that
led there; the case goes on (starting the program again after a crash) and fails at its end
naming every failing step.
"""

import glob
import math
import os
import re
import shutil
import sys
import threading
import time

import faces
import screens
import script
import usersession
import xclient
from usersession import UserCase, UserFailure, wait_until

MAIN_MENU, FRAME_3D_MENU = 131, 176
# The menus of a window's menu bar; the others open with a right click.
BAR_MENUS = (MAIN_MENU, FRAME_3D_MENU)
SAMPLE = os.path.join(os.path.dirname(usersession.PROGRAM), "data", "sample", "サンプル.q3d")

# Commands the sweep does not choose, each with the reason.
SKIPS = {
    57616: "the recent-files list's place holder: test_recent walks the list",
    57665: "ends the program: test_options and test_start quit it and answer the save question",
    40102: "starts the cabinet wizard, a program of its own with its own windows: test_cabinet_wizard",
    32863: "closes the 3D window: the 3D case closes it this way at its end",
    32911: "closes the right-click menu it stands in, nothing else",
}
# What the sweep leaves out as a whole, with the reason.
NOT_SWEPT = {
    "the tool bars' combos (snap kind, search text)": "they choose a setting, they run no command",
    "the palettes' lists, check boxes and thumbnails": "test_parts, test_fittings, test_walls and the palette "
                                                        "cases use them",
    "menu 205": "the table windows' menu: test_tables walks it",
    "menus 440, 508, 517": "the parts palette's thumbnail menus: test_part_attributes and test_propwin open them",
    "menus 543, 545": "the island and drawing-frame palettes' menus: test_island and test_frame_palette",
    "menus 544, 865": "menus no user reaches (the plan's and the 3D view's diagnostics)",
    "menu 905": "lists of command numbers, never shown as a menu",
    "menu 906": "the select mode's menu of the other edition (menu 518 in this one)",
    "menus 410, 411, 317": "the door menus of other door symbols: 410 and 411 hold 409's commands less one or two, "
                           "317 those of menu 518 that move and turn",
    "one object selected in the Edit, Move and Copy menus": "their one-object commands are the right-click "
                                                            "menu's, swept on a wall, a part, a door and a text",
    "a message box's buttons": "each is closed by Escape and by its close box: its buttons answer the "
                               "command's question, which the command's own case answers",
}
# Commands (by number, buttons by face) after which the sweep starts the program afresh on the
# sample: they put another layout in its place.
FRESH = {57600, "new"}
# Steps that fail only because of a fault whose mend has not landed yet, by step name
# ("<state>: <menu path>" or with " / <closing>"), with the fault's words. A step listed here that
# passes fails the case until it leaves the list.
KNOWN_FAULTS = {
}

# The title of the program's message boxes.
PROGRAM_TITLE = "テッサロ"
CLOSINGS = ("OK", "キャンセル", "閉じる")
ESCAPE, CLOSE_BOX = "Esc", "close box"


TOOL_BARS, TOOL_BARS_3D = "tool bars", "3D tool bars"


class Button:
    """A button of the main window's tool bars or of a layer tab's palette, pressed by a click: found
    on the screen by its faces (faces.py) inside the area its window shows it in, again before each
    press, so that it is pressed where it stands then."""

    def __init__(self, where, name, states, area, layer=None):
        self.where, self.command, self.states, self.area, self.layer = where, name, states, area, layer
        self.keys = [f"click {name}"]

    def name(self):
        return f"{self.where} › {self.command}"

    def place(self, sweep):
        """The button's centre on the screen now, or None when it does not show."""
        found = faces.buttons(sweep.look(), self.area(sweep), {self.command: self.states})
        if self.command not in found:
            return None
        x, y, w, h = found[self.command]
        return (x + w // 2, y + h // 2)

    def __repr__(self):
        return f"Button({self.name()})"


def bars_area(sweep):
    """The main window's tool bars: across the window, above the layer tabs."""
    main = sweep.main
    sweep.tab(0)
    return (main.x, main.y, main.width, min(y for _, y in sweep.tabs.values()) - main.y - 8)


def window_area(sweep):
    """The window the steps start from (the 3D window's bars stand around its view)."""
    return sweep.home.box()


def palette_area(sweep):
    return screens.palette_box(sweep.look(), sweep.main)


class Step:
    def __init__(self, state, item, closing=None):
        self.state, self.item, self.closing = state, item, closing

    def name(self):
        text = f"{self.state}: {self.item.name()}"
        return text + (f" / {self.closing}" if self.closing else "")


def is_japanese(text):
    return bool(re.search(r"[\u3040-\u30ff\u3400-\u9fff\uff00-\uffef]", text))


def message_fault(line):
    """What is wrong with a message box as the daily log wrote it down ("caption: text"), or None."""
    if not is_japanese(line.split(": ", 1)[-1]):
        return f"a message box not in Japanese: {line!r}"
    return None


class Sweep:
    """One case's program on the sample layout and the steps tried in it."""

    def __init__(self, case, session):
        self.case, self.s = case, session
        self.main = None
        self.number = 0
        self.failures, self.expected = [], []
        self.seen_dialogs = set()
        self.templates = script.dialog_templates()
        self.units = None
        self.log = open(os.path.join(session.shots, "steps.log"), "w", encoding="utf-8")
        self.program_folder = os.path.dirname(os.path.realpath(usersession.PROGRAM))
        self.layout = os.path.join(session.profile, "home", "サンプル.q3d")
        self.opened = os.path.join(session.profile, "opened.txt")
        self.folder_state = None
        # The layout each start copies into the profile: the sample, or the sample with a text.
        self.source = SAMPLE
        self.began = time.monotonic()
        # Every window the program maps, noted as it shows: a window that goes again before a step
        # looks (a print's progress window) is judged by its title too.
        self.mapped, self.mapped_read = [], 0
        self.watching = True
        self.watcher = threading.Thread(target=xclient.watch_maps, daemon=True,
                                        args=(session.display, self.mapped, lambda: self.watching))
        self.watcher.start()

    # --- the program on the sample ---

    def start(self):
        s = self.s
        screens.own_catalogue(s)
        # The daily log writes down every message box the program shows.
        with open(os.path.join(s.profile, "config", "tessaro", "registry.ini"), "a", encoding="utf-8") as f:
            f.write('[Software\\Korvath\\Tessaro\\Environment]\n"Logging"=dword:00000001\n')
        self.log_folder = os.path.join(s.profile, "share", "KORVATH", "Tessaro")
        self.log_read = {}
        # A desktop's opener for the addresses and documents the program hands on: it only notes them.
        bin_folder = os.path.join(s.profile, "bin")
        os.makedirs(bin_folder, exist_ok=True)
        opener = os.path.join(bin_folder, "xdg-open")
        with open(opener, "w") as f:
            f.write(f'#!/bin/sh\necho "$@" >> "{self.opened}"\n')
        os.chmod(opener, 0o755)
        s.extra_env["PATH"] = bin_folder + os.pathsep + os.environ.get("PATH", "")
        self.folder_state = self.snapshot()
        self.open_sample()

    def open_sample(self):
        s = self.s
        os.makedirs(os.path.dirname(self.layout), exist_ok=True)
        shutil.copyfile(self.source, self.layout)
        s.start_program(self.layout)
        self.main = screens.wait_main(s, 90)
        def drawn():
            picture = self.look()
            return picture if screens.dark_box(picture, screens.plan_box(picture, self.main)) else None
        wait_until("the sample's plan to be drawn", drawn, 60)
        # Where the plan and the layer tabs are, found when first needed (the sweep's steps keep them).
        self.plan = None
        self.tabs = {}
        self.layer = None
        self.home = self.main
        self.case.opened(self)
        self.probe()

    def tab(self, layer):
        """The centre of a layer's tab (found once the tabs show; the strip scrolled by its right
        arrow to a tab beyond its end)."""
        def seen():
            tabs = {t.index: t.centre() for t in screens.layer_tabs(self.look(), self.main)}
            return tabs if tabs else None
        if not self.tabs:
            self.tabs = wait_until("the layer tabs to show", seen, 30)
        if layer not in self.tabs:
            self.scroll_tabs(layer)
        return self.tabs[layer]

    def scroll_tabs(self, layer):
        """Clicks the tab strip's right arrow (the last dark glyph right of the last tab) until the
        layer's tab shows; the tabs seen then replace those known."""
        y = next(iter(self.tabs.values()))[1]
        for _ in range(len(screens.LAYER_COLOURS)):
            picture = self.look()
            tabs = screens.tabs_in_row(picture, self.main, y)
            if layer in {t.index for t in tabs}:
                self.tabs = {t.index: (t.x + t.width // 2, y) for t in tabs}
                return
            end = tabs[-1].x + tabs[-1].width
            dark = [x for x in range(end, min(end + 100, picture.width)) if sum(picture.pixel(x, y)) < 150]
            if not dark:
                break
            self.s.click((dark[-1] - 2, y))
            screens.settle(self.s, 0.5)
        raise UserFailure(f"the layer tab {layer} does not show")

    def object_point(self, kind):
        """The point of one of the sample's objects on the screen."""
        _, fx, fy = OBJECTS[kind]
        if self.plan is None:
            self.plan = screens.plan_box(self.look(), self.main)
        x, y, w, h = self.plan
        return (x + int(w * fx), y + int(h * fy))

    def restart(self):
        self.s.stop_program()
        self.open_sample()

    def snapshot(self):
        """The program folder's files (the links followed into the build's data) with size and time."""
        state = {}
        for folder, _, files in os.walk(self.program_folder):
            for name in files:
                path = os.path.join(folder, name)
                try:
                    st = os.stat(path)
                except OSError:
                    continue
                state[path] = (st.st_size, st.st_mtime_ns)
        return state

    # --- what the screen shows ---

    def look(self, box=None):
        """The screen, or a box of it, read without a file."""
        x, y, w, h = box or (0, 0, *usersession.SCREEN)
        return usersession.Picture.of(w, h, xclient.grab(self.s.display, (x, y, w, h)))

    def windows(self):
        """The program's viewable top-level windows and the titled ones of the programs it starts
        (the display is the case's own), newest last."""
        return self.s.windows(titled_others=True)

    def extra_windows(self):
        """The windows besides the main window and the one the steps start from, newest last."""
        windows = self.windows()
        if self.home is not self.main and all(w.id != self.home.id for w in windows):
            # The window the steps start from may have been made anew (another id).
            self.case.found_again(self)
        return [w for w in windows if w.id not in (self.main.id, self.home.id)]

    def keys(self, *keys):
        """Keys typed in one go to the window that has the keyboard."""
        self.s.keys(*keys)
        time.sleep(0.1)

    def wait_menus(self, count):
        """Waits until count menus are open (the menu bar's and its submenus)."""
        return screens.wait_menus(self.s, count, windows=self.extra_windows)

    def probe(self, seconds=40):
        """The program answers: Alt+H opens its Help menu, Escape closes it again. Answers the
        windows other than menus that showed meanwhile (a step's late dialog), with the menu left
        closed."""
        s = self.s
        pressed = []

        def press():
            s.focus(self.home)
            self.case.probe(self)
            pressed[:] = [time.monotonic()]
        press()

        gone = []

        def answer():
            # A window that became ready to take keys only after the first press gets another.
            if time.monotonic() - pressed[0] > 4:
                press()
            if not s.program_running():
                raise UserFailure("the program ended")
            gone[:] = [self.home is not self.main and all(w.id != self.home.id for w in self.windows())]
            if gone[0]:
                # A window being made anew is unmapped a moment before its new one shows.
                self.case.found_again(self)
                return None
            shown = self.extra_windows()
            return shown if shown else None
        try:
            shown = wait_until("the Help menu to open on Alt+H (the program answers)", answer, seconds)
        except UserFailure:
            if gone and gone[0]:
                raise UserFailure(f"the window {self.home.name!r} closed") from None
            raise
        late = [w for w in shown if not w.override]
        if not late:
            self.keys("Escape")
            # A step's dialog may still show while the menu closes (another program's starts slowly
            # on a busy machine): it is answered as late.
            wait_until("the Help menu to close on Escape",
                       lambda: not any(w.override for w in self.extra_windows()), 20)
            late = [w for w in self.extra_windows() if not w.override]
        return late

    def messages(self):
        """The message boxes the daily log wrote down since the last call."""
        found = []
        for path in sorted(glob.glob(os.path.join(self.log_folder, "cb*.log"))):
            with open(path, "rb") as f:
                f.seek(self.log_read.get(path, 0))
                data = f.read()
            # Only whole lines: a line being written is read next time.
            data = data[:data.rfind(b"\n") + 1]
            self.log_read[path] = self.log_read.get(path, 0) + len(data)
            for line in data.decode("utf-8", "replace").splitlines():
                at = line.find("message box: ")
                if at >= 0:
                    found.append(line[at + len("message box: "):])
        return found

    def template_for(self, window):
        candidates = self.templates.get(window.name)
        if not candidates:
            return None
        scale = lambda t: (max(1, window.width) / t.size[0], max(1, window.height) / t.size[1])
        if len(candidates) == 1:
            # A dialog of its own caption shows the program's dialog units (pixels a unit across
            # and down), by which the templates that share a caption are told apart.
            self.units = scale(candidates[0])
            return candidates[0]
        units = self.units or screens.UNITS
        return min(candidates, key=lambda t: sum(abs(math.log(f / u)) for f, u in zip(scale(t), units)))

    def closings(self, window):
        """The ways a dialog is closed: its buttons that close it, the close box and Escape."""
        template = self.template_for(window)
        return [c for c in CLOSINGS if template and c in template.buttons] + [CLOSE_BOX, ESCAPE]

    # --- closing what a step opened ---

    def dismiss(self, window, closing, depth=0):
        """Closes a window the step opened: a button's click, the close box's request or Escape;
        then whatever that opened, by Escape. Answers what it found wrong."""
        s = self.s
        faults = []
        self.write(f"    window {window.name!r} {window.width}x{window.height}: {closing}")
        if not window.override and not is_japanese(window.name):
            faults.append(f"a window not titled in Japanese: {window.name!r}")
        template = self.template_for(window)
        if closing == "OK" and template and template.file_key:
            self.name_file(window, template.file_key)
        if closing in CLOSINGS and template and closing in template.buttons:
            x, y, w, h = screens.template_box(window, template.size, template.buttons[closing])
            s.click((x + w // 2, y + h // 2))
        elif closing == CLOSE_BOX:
            xclient.request_close(s.display, window.id)
        else:
            s.focus(window)
            self.keys("Escape")
        for attempt in range(4):
            try:
                wait_until(f"{window.name!r} to close", lambda: not s.program_running() or all(
                    w.id != window.id for w in self.windows()), 3 if attempt < 3 else 10)
            except UserFailure:
                pass
            if not s.program_running():
                return faults
            others = [w for w in self.extra_windows() if w.id != window.id]
            for other in reversed(others):
                if depth < 3:
                    faults += self.dismiss(other, ESCAPE, depth + 1)
            if all(w.id != window.id for w in self.windows()):
                return faults
            # Still open after its closing (a refused OK, a question answered): Escape, then the close box.
            if attempt % 2 == 0:
                s.focus(window)
                self.keys("Escape")
            else:
                xclient.request_close(s.display, window.id)
        faults.append(f"the window {window.name!r} does not close ({closing})")
        return faults

    def name_file(self, window, key):
        """Names a file in the profile in a dialog's file name box (its label's mnemonic reaches
        it), so that its OK goes on to write the file (a print to a PDF file)."""
        self.s.focus(window)
        self.keys(f"alt+{key}", "ctrl+a")
        self.s.type(os.path.join(self.s.profile, "home", f"sweep-{self.number:03d}.pdf"))

    # --- one step ---

    def select(self, state):
        """Brings the selection state about: nothing, one kind of object, or everything."""
        s = self.s
        s.focus(self.main)
        self.keys("Escape", "Escape", "ctrl+b")
        if state == "all":
            self.keys("ctrl+a")
        elif state != "nothing":
            self.case.select_object(self, state)

    def run(self, step, repeat=True):
        """Runs one step and the repeats it asks for (a dialog's other closings); failures are noted."""
        s = self.s
        self.number += 1
        self.write(f"{self.number:03d} {step.name()} [{' '.join(step.item.keys)}]")
        faults = []
        repeats = []
        try:
            self.select(step.state)
            self.choose(step)
            shown = self.extra_windows()
            if any(w.override for w in shown):
                self.write("    greyed or absent: the menu stays open")
                for window in reversed([w for w in shown if w.override]):
                    self.keys("Escape")
                shown = self.extra_windows()
            while True:
                for window in reversed(shown):
                    if window.override:
                        self.keys("Escape")
                        continue
                    closing = step.closing or ESCAPE
                    # A window's closings are tried once wherever it opens from; a message box's
                    # (titled with the program's name) once for each command that shows it.
                    seen = window.name if window.name != PROGRAM_TITLE else (window.name, step.item.command)
                    if step.closing is None and repeat and seen not in self.seen_dialogs:
                        self.seen_dialogs.add(seen)
                        repeats = self.closings(window)[:-1]
                    faults += self.dismiss(window, closing)
                if not s.program_running():
                    raise UserFailure("the program ended")
                s.focus(self.home)
                self.keys("Escape")
                if step.state != "nothing":
                    self.keys("ctrl+z")
                shown = self.probe()
                if not shown:
                    break
        except (UserFailure, OSError) as error:
            status = s.program.poll() if s.program else None
            faults.append(str(error) if status is None else f"the program ended with status {status}")
        for line in self.messages():
            self.write(f"    {line}")
            fault = message_fault(line)
            if fault:
                faults.append(fault)
        faults += [fault for fault in self.titles_shown() if fault not in faults]
        faults += self.folder_changes()
        self.note(step, faults)
        if not s.program_running() or (faults and self.extra_windows()) or step.item.command in FRESH or \
                all(w.id != self.home.id for w in self.windows()):
            self.restart()
        for closing in repeats:
            self.run(Step(step.state, step.item, closing), repeat=False)

    def choose(self, step):
        """Chooses the step's menu item with its keys, waiting for each menu to open; answers when
        the last key is taken (the menus closed, or still open on a greyed item)."""
        s = self.s
        s.focus(self.home)
        if isinstance(step.item, Button):
            self.press(step.item)
            return
        levels = step.item.levels
        if step.item.menu not in BAR_MENUS:
            # A right-click menu opens at the object the state selected (or at an empty place).
            point = self.case.context_point(self, step.state)
            screens.open_menu(s, lambda: s.click(point, button=3), f"a right click at {point}", self.extra_windows)
        else:
            self.case.open_bar_menu(self, step.item)
            levels = levels[1:]
        for depth, level in enumerate(levels[:-1], 2):
            self.keys(*level)
            self.wait_menus(depth)
        self.keys(*levels[-1])
        # The menus close when the item runs; a greyed item leaves them open.
        try:
            wait_until("the menus to close", lambda: not any(w.override for w in self.extra_windows()), 1.5)
        except UserFailure:
            pass
        time.sleep(0.3)

    def press(self, button):
        """Clicks a button where it shows (its palette's layer tab chosen first), and lets it take
        the click."""
        point = self.show(button, 5)
        if not point:
            # An earlier step left its palette otherwise (an assistant's step palettes hold it).
            self.write("    not shown: the program starts afresh")
            self.restart()
            point = self.show(button, 10)
        if not point:
            raise UserFailure(f"the button {button.name()} is not shown")
        self.s.click(point)
        time.sleep(0.5)

    def show(self, button, seconds):
        """Shows the button's palette (its layer tab chosen); answers the button's place once it
        shows, or None."""
        if button.layer is not None and self.layer != button.layer:
            self.s.click(self.tab(button.layer))
            self.layer = button.layer
            screens.settle(self.s, 0.5)
        try:
            return wait_until(f"the button {button.name()} to show", lambda: button.place(self), seconds)
        except UserFailure:
            return None

    def folder_changes(self):
        now = self.snapshot()
        changed = sorted(set(now.items()) ^ set(self.folder_state.items()))
        self.folder_state = now
        paths = sorted({p for p, _ in changed})
        return [f"wrote into the program folder: {', '.join(paths[:5])}"] if paths else []

    def note(self, step, faults):
        name = step.name()
        fault = KNOWN_FAULTS.get(name)
        if faults:
            shot = self.s.shot(f"{self.number:03d}-failed") if self.s.program_running() else None
            line = f"{self.number:03d} {name}: {'; '.join(faults)}" + (f" [{os.path.basename(shot.path)}]" if shot else "")
            self.write("    FAILED " + line)
            (self.expected if fault else self.failures).append(line)
        elif fault:
            self.failures.append(f"{self.number:03d} {name} passes: take it out of KNOWN_FAULTS ({fault})")
        self.log.flush()

    def write(self, line):
        """A line of the step log, also on standard error with the seconds since the start."""
        self.log.write(line + "\n")
        self.log.flush()
        print(f"{time.monotonic() - self.began:6.1f} {line}", file=sys.stderr, flush=True)

    def stop_watching(self):
        self.watching = False
        self.watcher.join(10)

    def titles_shown(self):
        """The titles of the windows mapped since the last call that are not Japanese."""
        shown = self.mapped[self.mapped_read:]
        self.mapped_read += len(shown)
        for _, title in shown:
            self.write(f"    shown {title!r}")
        return [f"a window not titled in Japanese: {title!r}" for _, title in shown
                if title and not is_japanese(title)]

    def finish(self):
        self.log.close()
        for line in self.expected:
            print(f"\nfails as expected: {line}")
        if self.failures:
            raise UserFailure(f"{len(self.failures)} steps failed:\n" + "\n".join(self.failures))


# The objects a step may select in the sample, each on its layer's tab: its place as shares of the
# plan view, which shows the whole paper when the sample opens.
OBJECTS = {
    "wall": (screens.LAYER_FLOOR, 0.3584, 0.4994),
    "part": (screens.LAYER_PARTS, 0.4062, 0.4819),
    "door": (screens.LAYER_FITTINGS, 0.5930, 0.6505),
    "empty": (screens.LAYER_PARTS, 0.8, 0.25),
    # The sample holds no text: a case that selects one places it first (add_text).
    "text": (screens.LAYER_FLOOR, 0.7, 0.2),
}


def share_of(found, share):
    """The k-th (from 0) of n equal shares of a list, for share (k, n); all of it for None."""
    if not share:
        return found
    k, n = share
    size = -(-len(found) // n)
    return found[k * size:(k + 1) * size]


class SweepCase(UserCase):
    """A sweep over some menus in some selection states."""

    # (menu number, first-level titles or None for all, states[, (k, n)]) for each part of the
    # sweep: the main window's menu bar, or a right-click menu of the plan; with (k, n), only the
    # k-th (from 0) of n equal shares of those commands, so that a long menu makes several cases.
    menus = ()
    # (TOOL_BARS, TOOL_BARS_3D or a layer index, states[, (k, n)]) for each part of the sweep's
    # buttons: the main window's or the 3D window's tool bars or a layer tab's palette, found on
    # the screen once the sample shows.
    buttons = ()
    # The key that opens a menu of the window the steps' keys go to, as a sign that it answers.
    probe_key = "alt+h"

    def opened(self, sweep):
        """Called when the program has opened the sample: a case may open the window it sweeps."""

    def probe(self, sweep):
        """Opens a menu of the window the steps start from (the program answers)."""
        sweep.keys(self.probe_key)

    def found_again(self, sweep):
        """Called when the window the steps start from is gone: a case whose window is made anew
        (and so gets another id) finds it again and answers True."""
        return False

    def open_bar_menu(self, sweep, item):
        """Opens the item's menu of the menu bar: Alt and its mnemonic."""
        def press():
            sweep.s.focus(sweep.home)
            sweep.keys(*item.levels[0])
        screens.open_menu(sweep.s, press, f"the keys {' '.join(item.levels[0])}", sweep.extra_windows)

    def items(self, number, titles, share=None):
        found = [item for item in script.menu_items(number, bar=number in BAR_MENUS)
                 if titles is None or item.path[0] in titles]
        return share_of(found, share)

    def sweep(self):
        with self.session() as s:
            sweep = Sweep(self, s)
            try:
                self.steps(sweep)
            finally:
                sweep.stop_watching()

    def steps(self, sweep):
        """Starts the program on the sample and runs the case's steps."""
        sweep.start()
        if any("text" in states for _, _, states, *_ in self.menus):
            self.add_text(sweep)
        for number, titles, states, *share in self.menus:
            for state in states:
                for item in self.items(number, titles, *share):
                    if item.command in SKIPS:
                        sweep.write(f"    skipped {item.name()}: {SKIPS[item.command]}")
                        continue
                    sweep.run(Step(state, item))
        for where, states, *share in self.buttons:
            found = self.buttons_of(sweep, where, *share)
            for state in states:
                for item in found:
                    sweep.run(Step(state, item))
        sweep.finish()

    def buttons_of(self, sweep, where, share=None):
        """The buttons the tool bars or a layer's palette show (the palette's tab chosen first), in
        reading order; with a share (k, n), the k-th of n equal shares of them."""
        if where == TOOL_BARS:
            area, layer, known, label = bars_area, None, faces.tool_bar_faces(), "ツールバー"
        elif where == TOOL_BARS_3D:
            known = faces.tool_bar_faces(faces.TOOL_BAR_3D_FACES)
            area, layer, label = window_area, None, "3Dツールバー"
        else:
            if sweep.number:
                # The palettes as the program starts: the steps before may have left them otherwise.
                sweep.restart()
            sweep.s.click(sweep.tab(where))
            sweep.layer = where
            screens.settle(sweep.s, 1.0)
            area, layer, known, label = palette_area, where, faces.button_bitmaps(), f"パレット{where}"
        shown = faces.by_place(faces.buttons(sweep.look(), area(sweep), known), known)
        found = [Button(label, name, states if layer is None else faces.with_set(name, states, known), area, layer)
                 for name, states in shown]
        sweep.write(f"    {label}: {', '.join(b.command for b in found)}")
        return share_of(found, share)

    def add_text(self, sweep):
        """Places a text on the sample (ツール › 入力 › 文字), saves it and starts afresh on the saved
        layout, so that a step's undo cannot take the text away."""
        s = sweep.s
        s.click(sweep.tab(OBJECTS["text"][0]))
        sweep.layer = OBJECTS["text"][0]
        screens.place_text(s, sweep.main, "SWEEP", sweep.object_point("text"))
        saved = os.stat(sweep.layout).st_mtime_ns
        s.focus(sweep.main)
        sweep.keys("ctrl+s")
        wait_until("the layout with the text to be saved", lambda: os.stat(sweep.layout).st_mtime_ns != saved, 30)
        screens.settle(s, 1.0)
        sweep.source = os.path.join(s.profile, "サンプルと文字.q3d")
        shutil.copyfile(sweep.layout, sweep.source)
        sweep.write("    placed a text on the sample and saved it")
        sweep.restart()

    def select_object(self, sweep, state):
        """Selects one object with a click on it, its layer's tab chosen first; waits until it
        shows selected (in the selection's colours, with its handles)."""
        s = sweep.s
        layer = OBJECTS[state][0]
        if sweep.layer != layer:
            s.click(sweep.tab(layer))
            sweep.layer = layer
            time.sleep(0.5)
        x, y = sweep.object_point(state)
        around = (x - 150, y - 150, 300, 300)
        before = sweep.look(around)
        s.click((x, y))
        wait_until(f"the {state} to show selected", lambda: sweep.look(around).changed(before)[0] > 0.001, 10)

    def context_point(self, sweep, state):
        """Where a right click opens the plan's menu in a state: on the selected object, on a
        selected part when all is selected, on an empty place when nothing is."""
        return sweep.object_point({"nothing": "empty", "all": "part"}.get(state, state))
