"""The real tessaro as a user meets it, seen and driven from outside the process.

Each case starts its own Xvfb (1600x1000x24, no window manager unless the case asks for openbox)
and the program built in the build folder, with the xcb platform and a fresh profile (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and
TMPDIR in a folder of its own). Input goes through X only (xdotool); what the case judges is what
the display shows (ImageMagick screenshots read as pixels) and the files the program writes.
Every wait is bounded; the program is killed when it does not end.

Environment (set by CTest):
  TESSARO_PROGRAM        the tessaro executable
  TESSARO_USER_SHOTS     the folder for each case's screenshots (kept when the case fails)
  TESSARO_USER_PICTURES  when set, the folder that the cases write the README's pictures into
  TESSARO_USER_NOTICES   when set, the file that collects what passing cases noticed on the way
                         (tools/test prints it at its end)
"""

import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
import unittest

import xclient

PROGRAM = os.environ.get("TESSARO_PROGRAM", "")
SHOTS = os.environ.get("TESSARO_USER_SHOTS") or os.path.join(tempfile.gettempdir(), "tessaro-user-shots")
PICTURES = os.environ.get("TESSARO_USER_PICTURES", "")
NOTICES = os.environ.get("TESSARO_USER_NOTICES", "")
CONVERT = "/usr/bin/convert"
SCREEN = (1600, 1000)

# Cases that fail only because of a fault whose mend has not landed yet, each with the fault's
# words: such a case counts as an expected failure, and one that passes fails the suite until it
# leaves this list.
KNOWN_FAULTS = {
}


class UserFailure(AssertionError):
    pass


def wait_until(what, predicate, seconds):
    """Polls predicate until it answers something true; fails naming what after the bound."""
    end = time.monotonic() + seconds
    while True:
        answer = predicate()
        if answer:
            return answer
        if time.monotonic() > end:
            raise UserFailure(f"waited {seconds} s: {what}")
        time.sleep(0.2)


class Window:
    """A viewable X window: id, name and place on the screen."""

    def __init__(self, wid, name, x, y, width, height, override=False, frame=None):
        self.id, self.name = wid, name
        self.x, self.y, self.width, self.height = x, y, width, height
        # A window the program places itself, outside any window manager's care: menus, lists
        # dropped down, tool tips.
        self.override = override
        # The box (x, y, width, height) of the window manager's frame around it (title bar and
        # borders), or None without one.
        self.frame = frame

    def box(self):
        return (self.x, self.y, self.width, self.height)

    def centre(self):
        return (self.x + self.width // 2, self.y + self.height // 2)

    def at(self, dx, dy):
        """A point given from the window's upper left corner (negative: from its right or lower edge)."""
        return (self.x + (dx if dx >= 0 else self.width + dx), self.y + (dy if dy >= 0 else self.height + dy))

    def __repr__(self):
        return f"Window({self.id:#x} {self.name!r} {self.width}x{self.height}+{self.x}+{self.y})"


class Picture:
    """A screenshot read into memory as RGB pixels."""

    def __init__(self, path):
        self.path = path
        size = subprocess.run([CONVERT, path, "-format", "%w %h", "info:"], capture_output=True, text=True,
                              timeout=30, check=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.data = subprocess.run([CONVERT, path, "-depth", "8", "rgb:-"], capture_output=True, timeout=30,
                                   check=True).stdout

    @classmethod
    def of(cls, width, height, data):
        """A picture of RGB bytes read otherwise than from a file."""
        picture = cls.__new__(cls)
        picture.path, picture.width, picture.height, picture.data = None, width, height, data
        return picture

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def _clip(self, box):
        x, y, w, h = box if box else (0, 0, self.width, self.height)
        x0, y0 = max(0, x), max(0, y)
        return x0, y0, max(0, min(self.width, x + w) - x0), max(0, min(self.height, y + h) - y0)

    def rows(self, box=None):
        x, y, w, h = self._clip(box)
        for row in range(y, y + h):
            start = 3 * (row * self.width + x)
            yield row, self.data[start:start + 3 * w]

    def colours(self, box=None, limit=1 << 20):
        """The distinct colours in the box (counting stops at limit)."""
        seen = set()
        for _, row in self.rows(box):
            seen.update(row[i:i + 3] for i in range(0, len(row), 3))
            if len(seen) >= limit:
                break
        return len(seen)

    def share_unlike(self, colour, box=None):
        """The share of the box's pixels whose colour is not the given one."""
        colour = bytes(colour)
        unlike = total = 0
        for _, row in self.rows(box):
            n = len(row) // 3
            total += n
            unlike += n - sum(1 for i in range(0, len(row), 3) if row[i:i + 3] == colour)
        return unlike / total if total else 0.0

    def share(self, test, box=None):
        """The share of the box's pixels whose colour (r, g, b) passes the test."""
        passed = total = 0
        for _, row in self.rows(box):
            total += len(row) // 3
            passed += sum(1 for i in range(0, len(row), 3) if test(row[i:i + 3]))
        return passed / total if total else 0.0

    def changed(self, other, box=None):
        """The boxed pixels that differ from the other picture of the same size: (share, bounding box)."""
        assert (self.width, self.height) == (other.width, other.height)
        left, top, right, bottom = self.width, self.height, -1, -1
        count = total = 0
        x0 = self._clip(box)[0]
        for (row, mine), (_, theirs) in zip(self.rows(box), other.rows(box)):
            total += len(mine) // 3
            if mine == theirs:
                continue
            for i in range(0, len(mine), 3):
                if mine[i:i + 3] != theirs[i:i + 3]:
                    x = x0 + i // 3
                    count += 1
                    left, right = min(left, x), max(right, x)
                    top, bottom = min(top, row), max(bottom, row)
        bounds = (left, top, right - left + 1, bottom - top + 1) if count else None
        return (count / total if total else 0.0), bounds

    def sketch(self, columns=100, rows=40):
        """The picture as rows of characters, each the mean grey of its cell: white blank, darker
        denser (on a square root, so that a light grey box and thin lines still show)."""
        shades = " .:-=+*#%@"
        w, h = self.width / columns, self.height / rows
        shade = lambda c, r: shades[min(9, int(math.sqrt(1 - self.mean_grey(
            (int(c * w), int(r * h), max(1, int(w)), max(1, int(h))))) * 10))]
        return ["".join(shade(c, r) for c in range(columns)) for r in range(rows)]

    def mean_grey(self, box=None):
        total = n = 0
        for _, row in self.rows(box):
            total += sum(row)
            n += len(row)
        return total / n / 255.0 if n else 0.0


def _reason(kind, error, trace):
    """What failed and the line of the case it failed at: a long report may reach the reader cut
    short before the test runner's own account of it."""
    frames = [f for f in traceback.extract_tb(trace) if os.path.basename(f.filename).startswith("test_")]
    where = f" at {os.path.basename(frames[-1].filename)}:{frames[-1].lineno}" if frames else ""
    return f"{kind.__name__}: {error}{where}"


class Session:
    """One case's display, profile and program; a context manager that always cleans up."""

    def __init__(self, case, profile=None, wm=False):
        self.case = case
        # With wm, the display runs openbox: windows get frames, and the manager stacks, places
        # and focuses them as on a desktop.
        self.wm = wm
        self.manager = None
        self.shots = os.path.join(SHOTS, case)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="tessaro-user-")
        self.xvfb = None
        self.program = None
        self.display = None
        self.count = 0
        self.log = None
        # The executable start_program runs; a case may point it at a program folder of its own.
        self.executable = PROGRAM
        # Variables the program's environment gets besides the profile's.
        self.extra_env = {}

    # --- the display and the program ---

    def report(self, what="the screen at the failure"):
        """Tells on standard error what the screen showed (when the case failed, or what it names):
        the program's windows, the screen drawn coarsely in characters (darker, denser), where the
        program's threads stand and the end of the program's output. The screenshots stay behind on
        this machine only. Answers the lines told."""
        lines = [f"--- {self.case}: {what}", f"program running: {self.program_running()}"]
        try:
            lines += [f"window {w!r}{' override' if w.override else ''}" for w in self.windows()]
            lines.append("pointer " + " ".join(self.x("xdotool", "getmouselocation", "--shell", check=False).split()))
            lines += self._grab(None).sketch()
        except Exception as error:  # the display itself may be what failed
            lines.append(f"no picture: {error}")
        lines += self._threads()
        if self.log:
            self.log.flush()
            with open(self.log.name, "rb") as f:
                tail = f.read()[-2000:].decode("utf-8", "replace")
            lines += ["program output:", *tail.splitlines()]
        print("\n".join(lines), file=sys.stderr, flush=True)
        return lines

    def notice(self, what):
        """A report of something a case got past (a second try, say) that a passing case would
        otherwise keep to itself: also written to the notices file."""
        lines = self.report(what)
        if NOTICES:
            with open(NOTICES, "a", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")

    def _threads(self):
        """Where the program stands: each thread's state, processor time and what the kernel has
        it wait in (a main thread asleep in poll waits for input; in a futex, for a lock), then as
        gdb reads it, the main thread's calls and each other thread's innermost call."""
        if not self.program_running():
            return []
        lines = ["the program's threads (state, processor seconds, waiting in):"]
        tasks = f"/proc/{self.program.pid}/task"
        for tid in sorted(os.listdir(tasks), key=int) if os.path.isdir(tasks) else []:
            try:
                with open(f"{tasks}/{tid}/stat") as f:
                    name, rest = f.read().rsplit(")", 1)
                with open(f"{tasks}/{tid}/wchan") as f:
                    wchan = f.read().strip()
            except OSError:
                continue  # the thread ended meanwhile
            fields = rest.split()
            seconds = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
            lines.append(f"  {tid} {name.split('(', 1)[1]!r} {fields[0]} {seconds:.2f} {wchan or '-'}")
        return lines + self._stacks()

    def _stacks(self):
        if not shutil.which("gdb"):
            return []
        try:
            out = subprocess.run(["gdb", "-p", str(self.program.pid), "-batch", "-nx", "-ex", "info threads",
                                  "-ex", "thread 1", "-ex", "bt 40"],
                                 capture_output=True, text=True, errors="replace", timeout=120).stdout
        except subprocess.TimeoutExpired:
            return ["gdb did not answer"]
        # Arguments make a call's line long and say little here.
        short = lambda line: re.sub(r" \((?:[^()]|\([^()]*\))*\)( at | from |$)", r"\1", line)[:160]
        found = [short(l) for l in out.splitlines() if re.match(r"\s*(\*?\s*\d+ +Thread|#\d)", l)]
        return ["as gdb reads them:", *found] if found else ["gdb could not read the program"]

    def __enter__(self):
        self.start_display()
        return self

    def __exit__(self, kind, error, trace):
        if kind is not None and self.display:
            self.report(f"the screen at the failure ({_reason(kind, error, trace)})")
        self.stop_program()
        if self.manager:
            self._end(self.manager, 10)
        if self.display:
            xclient.close(self.display)
        if self.xvfb:
            self._end(self.xvfb, 5)
        if self.log:
            self.log.close()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)
        return False

    def start_display(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            # Without auto-repeat: a key that a crowded machine holds down between its press and
            # release would otherwise come again, into whatever the first press opened.
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp",
             "-noreset", "-r"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write)
        number = b""
        end = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < end:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            raise UserFailure("Xvfb gave no display number")
        self.display = ":" + number.strip().decode()
        if self.wm:
            self.start_manager()

    def start_manager(self):
        """Starts openbox on the display (its settings the system's, the profile's home its own)
        and waits until it has taken the screen."""
        if self.log is None:
            self.log = open(os.path.join(self.shots, "program.log"), "ab")
        self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(), stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)

        def taken():
            if self.manager.poll() is not None:
                raise UserFailure(f"openbox ended (status {self.manager.poll()}) before it took the screen")
            return xclient.manager_running(self.display)

        wait_until("openbox to take the screen", taken, 30)

    def env(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "XDG_", "LD_PRELOAD"))}
        for name in ("config", "share", "temp", "home"):
            os.makedirs(os.path.join(self.profile, name), exist_ok=True)
        env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb", HOME=os.path.join(self.profile, "home"),
                   XDG_CONFIG_HOME=os.path.join(self.profile, "config"),
                   XDG_DATA_HOME=os.path.join(self.profile, "share"), TMPDIR=os.path.join(self.profile, "temp"))
        env.setdefault("LANG", "C.UTF-8")
        env.pop("XAUTHORITY", None)
        env.update(self.extra_env)
        return env

    def start_program(self, *arguments):
        if not self.executable or not os.access(self.executable, os.X_OK):
            raise UserFailure(f"no program at {self.executable!r}")
        if self.log is None:
            self.log = open(os.path.join(self.shots, "program.log"), "ab")
        self.program = subprocess.Popen([self.executable, *arguments], env=self.env(), stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)

    def own_program_folder(self, files):
        """Points the session at a program folder of its own: the build's files seen through links,
        the executable copied (so that the program takes the folder for its own) and each name of
        `files` written with its text in place of the build's file."""
        built = os.path.dirname(os.path.realpath(self.executable))
        folder = os.path.join(self.profile, "program")
        os.makedirs(folder)
        for name in os.listdir(built):
            if name != "tessaro" and name not in files:
                os.symlink(os.path.join(built, name), os.path.join(folder, name))
        shutil.copy2(os.path.join(built, "tessaro"), os.path.join(folder, "tessaro"))
        for name, text in files.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8-sig", newline="") as f:
                f.write(text)
        self.executable = os.path.join(folder, "tessaro")

    def program_running(self):
        return self.program is not None and self.program.poll() is None

    def program_idle(self, seconds=2.0):
        """Whether the program did next to nothing for the given time: no thread of it ran or
        waited for a core at either end, and it used under 50 ms of processor time between."""
        def sample():
            tasks = f"/proc/{self.program.pid}/task"
            states, used = [], 0
            for tid in os.listdir(tasks) if os.path.isdir(tasks) else []:
                try:
                    with open(f"{tasks}/{tid}/stat") as f:
                        fields = f.read().rsplit(")", 1)[1].split()
                except OSError:
                    continue
                states.append(fields[0])
                used += int(fields[11]) + int(fields[12])
            return "R" not in states, used / os.sysconf("SC_CLK_TCK")
        if not self.program_running():
            return False
        quiet, before = sample()
        time.sleep(seconds)
        still, after = sample()
        return quiet and still and after - before < 0.05

    def wait_program_end(self, seconds):
        """Waits for the program to end by itself; answers its exit status."""
        try:
            return self.program.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise UserFailure(f"the program did not end within {seconds} s") from None

    def stop_program(self):
        if self.program is not None:
            self._end(self.program, 10)
            self.program = None

    @staticmethod
    def _end(process, seconds):
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=seconds)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=30)

    # --- X ---

    def x(self, *command, timeout=30, check=True):
        """Runs an X client against the case's display; answers its standard output."""
        done = subprocess.run(list(command), env={**os.environ, "DISPLAY": self.display}, capture_output=True,
                              text=True, timeout=timeout)
        if check and done.returncode != 0:
            raise UserFailure(f"{command[0]} failed: {done.stderr.strip()}")
        return done.stdout

    def windows(self, titled_others=False):
        """The program's viewable top-level windows, the newest last; with titled_others, also
        those of other programs that have a title (the programs it starts)."""
        return [self._window(w) for w in xclient.top_windows(self.display) if self._shown(w) and
                (w.pid == self.program.pid or (titled_others and w.title))]

    def window_info(self, wid):
        """A window as the screen shows it now, or None when it is not viewable (or gone)."""
        state = xclient.window_state(self.display, wid)
        return self._window(state) if state and state.viewable else None

    @staticmethod
    def _shown(state):
        return state.viewable and state.width > 1 and state.height > 1

    @staticmethod
    def _window(state):
        return Window(state.id, state.title or "", state.x, state.y, state.width, state.height, state.override,
                      state.frame)

    def children(self, window):
        """The native windows inside a window, each with its place on the screen."""
        return [self._window(w) for w in xclient.descendants(self.display, window.id)]

    def wait_window(self, what, match, seconds=30):
        """Waits for a viewable top-level window of the program for which match(window) holds."""
        def found():
            if not self.program_running():
                raise UserFailure(f"the program ended (status {self.program.poll()}) while waiting for {what}")
            return next((w for w in reversed(self.windows()) if match(w)), None)
        return wait_until(what, found, seconds)

    def wait_gone(self, what, window, seconds=20):
        wait_until(what, lambda: not self.program_running() or all(w.id != window.id for w in self.windows()),
                   seconds)

    def pointer_to(self, x, y):
        """Moves the pointer; the server has it there when this returns."""
        if xclient.pointer(self.display) != (int(x), int(y)):
            xclient.move_pointer(self.display, x, y)

    def click(self, point, button=1):
        self.pointer_to(*point)
        xclient.button(self.display, button, True)
        xclient.button(self.display, button, False)
        time.sleep(0.3)

    def move(self, point):
        self.pointer_to(*point)
        time.sleep(0.2)

    def drag(self, start, end, steps=12):
        self.move(start)
        xclient.button(self.display, 1, True)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            self.pointer_to(x, y)
            time.sleep(0.03)
        xclient.button(self.display, 1, False)
        time.sleep(0.3)

    def key(self, *keys, delay=0.06):
        """Presses each key combination in turn ("alt+f", "Return"), as a user's hand would."""
        for k in keys:
            codes = xclient.key_codes(self.display, k)
            if codes is None:
                self.x("xdotool", "key", "--delay", str(int(delay * 1000)), k)
            else:
                xclient.press_keys(self.display, codes, delay / 2)
            time.sleep(0.25)

    def keys(self, *keys, delay=0.08):
        """Key combinations typed in one go, delay seconds apart, to the window that has the keyboard."""
        for i, k in enumerate(keys):
            if i:
                time.sleep(delay)
            codes = xclient.key_codes(self.display, k)
            if codes is None:
                self.x("xdotool", "key", k)
            else:
                xclient.press_keys(self.display, codes, delay / 2)

    def type(self, text):
        # xdotool types a character outside the keyboard's map through a keycode it maps to that
        # character for the moment; a program that reads the key late, under load, reads it under
        # the next character's map and loses it. Such text goes slowly.
        self.x("xdotool", "type", "--delay", "40" if text.isascii() else "250", text)
        time.sleep(0.2)

    def focus(self, window):
        """Gives a window the keyboard as a user's click on it would (most cases have no window
        manager to do it)."""
        xclient.give_focus(self.display, window.id)
        time.sleep(0.1)

    # --- screenshots ---

    def shot(self, name, window=None):
        """A screenshot of the whole screen (or of one window) read from the server, also kept as a
        file in the case's folder."""
        self.count += 1
        return self._keep(self._grab(window), os.path.join(self.shots, f"{self.count:02d}-{name}.png"))

    def _grab(self, window):
        if window:
            # The window's box on the screen, as far as the screen shows it.
            x, y = max(window.x, 0), max(window.y, 0)
            box = (x, y, min(window.x + window.width, SCREEN[0]) - x, min(window.y + window.height, SCREEN[1]) - y)
        else:
            box = (0, 0, *SCREEN)
        return Picture.of(box[2], box[3], xclient.grab(self.display, box))

    @staticmethod
    def _keep(picture, path):
        xclient.write_png(path, picture.width, picture.height, picture.data)
        picture.path = path
        return picture

    def wait_picture(self, what, name, test, seconds=20, window=None):
        """Takes screenshots until test(picture) holds; answers the last picture, which is also kept
        as a file, whether the wait holds or fails."""
        self.count += 1
        path = os.path.join(self.shots, f"{self.count:02d}-{name}.png")
        last = []

        def look():
            last[:] = [self._grab(window)]
            return test(last[0])

        # Only the last screenshot is written: a file for each look cost more than the look.
        try:
            wait_until(what, look, seconds)
        finally:
            if last:
                self._keep(last[-1], path)
        return last[-1]

    def wait_still(self, what, name, box, seconds=30):
        """The screen once two screenshots in a row show the box alike: a window the program has
        just shown or closed may still be painting over it."""
        seen = []

        def still(picture):
            seen.append(picture)
            return len(seen) > 1 and seen[-2].changed(picture, box)[0] == 0.0

        return self.wait_picture(f"{what} to stand still", name, still, seconds)

    def assert_unchanged(self, what, name, before, box, share=0.0, seconds=30):
        """Fails with what unless the box comes to show what before showed and still shows it a
        moment later (a share of its pixels may differ). Without a window manager a closed window's
        pixels stay until the program paints over them, which a loaded machine may put off; the
        second look catches a change that comes late."""
        same = lambda picture: before.changed(picture, box)[0] <= share
        self.wait_picture(what, name, same, seconds)
        time.sleep(2.0)
        if not same(self.shot(f"{name}-later")):
            raise UserFailure(what)

    def wait_painted(self, what, name, window, colours=4, seconds=30):
        """A window's picture once it shows more than colours colours: a loaded machine maps a
        window well before it paints it."""
        return self.wait_picture(f"{what} to be painted", name, lambda p: p.colours() > colours, seconds, window)

    def keep_picture(self, picture, name):
        """Copies a screenshot into the README's picture folder when one is asked for."""
        if PICTURES:
            os.makedirs(PICTURES, exist_ok=True)
            shutil.copyfile(picture.path, os.path.join(PICTURES, name))


class UserCase(unittest.TestCase):
    """A case whose screenshots stay in TESSARO_USER_SHOTS/<case> when it fails."""

    maxDiff = None

    def __init_subclass__(cls, **kwargs):
        super().__init_subclass__(**kwargs)
        for name in dir(cls):
            if name.startswith("test") and f"{cls.__name__}.{name}" in KNOWN_FAULTS:
                getattr(cls, name).__unittest_expecting_failure__ = True

    def session(self, profile=None, wm=False):
        self.current = Session(f"{type(self).__name__}.{self._testMethodName}", profile, wm)
        return self.current

    def run(self, result=None):
        result = result if result is not None else self.defaultTestResult()
        failed = lambda: len(result.failures) + len(result.errors) + len(result.expectedFailures)
        before = failed()
        successes = len(result.unexpectedSuccesses)
        outcome = super().run(result)
        fault = KNOWN_FAULTS.get(f"{type(self).__name__}.{self._testMethodName}")
        if fault and len(result.unexpectedSuccesses) > successes:
            print(f"\n{self.id()} passes: take it out of KNOWN_FAULTS ({fault})", file=sys.stderr)
        elif fault:
            print(f"\n{self.id()} fails as expected: {fault}", file=sys.stderr)
        session = getattr(self, "current", None)
        if session and failed() == before and not PICTURES:
            shutil.rmtree(session.shots, ignore_errors=True)
        return outcome


def main():
    unittest.main(verbosity=2)
