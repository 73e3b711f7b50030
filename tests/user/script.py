"""The program's menus and dialog templates as its resource script (Lang/Jp/) gives them, read the way
a user's keys reach them: each menu item with the keys that choose it, each dialog caption with the
places of its closing buttons."""

import os
import re

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Lang", "Jp")
_QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')


def _statements(name):
    """The script file's lines without comments, as (indent, text)."""
    with open(os.path.join(SCRIPT, name), encoding="utf-8-sig") as f:
        for line in f:
            text = _strip_comment(line.rstrip("\n"))
            if text.strip():
                yield len(text) - len(text.lstrip(" ")), text.strip()


def _strip_comment(line):
    quoted = False
    for i, c in enumerate(line):
        if c == '"' and (i == 0 or line[i - 1] != "\\"):
            quoted = not quoted
        elif c == "#" and not quoted:
            return line[:i]
    return line


def mnemonic(text):
    """The item's mnemonic character (upper case), or None."""
    label = text.split("\\t")[0].replace("&&", "")
    i = label.find("&")
    return label[i + 1].upper() if 0 <= i < len(label) - 1 else None


class MenuItem:
    """A command of a menu: its number, its texts from the menu bar down and the keys that choose
    it once its menu is open (xdotool key names), a list for each level: all but the last open a
    menu."""

    def __init__(self, menu, command, path, levels, flags):
        self.menu, self.command, self.path, self.levels, self.flags = menu, command, path, levels, flags

    @property
    def keys(self):
        return [k for level in self.levels for k in level]

    @property
    def text(self):
        return self.path[-1]

    def name(self):
        return " › ".join(re.sub(r"\(&.\)|&|\\t.*", "", p).strip() for p in self.path)

    def __repr__(self):
        return f"MenuItem({self.menu}:{self.command} {self.name()})"


class _Node:
    def __init__(self, kind, text="", command=None, flags=()):
        self.kind, self.text, self.command, self.flags, self.children = kind, text, command, flags, []


def _menus():
    menus, stack = {}, []
    for indent, text in _statements("menus.txt"):
        if indent == 0:
            m = re.match(r"menu (\d+)$", text)
            root = _Node("menu")
            menus[int(m.group(1))] = root
            stack = [(-1, root)]
            continue
        while stack and stack[-1][0] >= indent:
            stack.pop()
        parent = stack[-1][1]
        if text == "separator":
            parent.children.append(_Node("separator"))
        elif text.startswith("popup"):
            node = _Node("popup", _QUOTED.search(text).group(1))
            parent.children.append(node)
            stack.append((indent, node))
        else:
            m = re.match(r'item (\d+) "((?:[^"\\]|\\.)*)"(.*)$', text)
            parent.children.append(_Node("item", m.group(2), int(m.group(1)), tuple(m.group(3).split())))
    return menus


def _choose(siblings, node):
    """The keys that choose node among its siblings in an open menu: its mnemonic, pressed again
    for each earlier sibling that shares it (and Return or Right after a shared one), else arrow
    keys from the first entry."""
    shown = [s for s in siblings if s.kind != "separator"]
    letter = mnemonic(node.text)
    if letter:
        same = [s for s in shown if mnemonic(s.text) == letter]
        keys = [letter.lower()] * (same.index(node) + 1)
        if len(same) > 1:
            keys.append("Return" if node.kind == "item" else "Right")
        return keys
    keys = ["Down"] * shown.index(node)
    return keys + ["Return" if node.kind == "item" else "Right"]


def menu_items(number, bar=True):
    """The commands of a menu in order. A menu bar's first level is opened with Alt and the
    mnemonic; a pop-up menu's first entry is its single pop-up, whose items are chosen in the open
    menu."""
    root = _menus()[number]
    found = []

    def walk(node, path, keys, depth):
        for child in node.children:
            if child.kind == "separator":
                continue
            if depth == 0 and bar:
                step = ["alt+" + mnemonic(child.text).lower()]
            elif depth == 0:
                step = []
            else:
                step = _choose(node.children, child)
            levels = keys + [step] if step else keys
            if child.kind == "popup":
                walk(child, path + ((child.text,) if depth or bar else ()), levels, depth + 1)
            else:
                found.append(MenuItem(number, child.command, path + (child.text,), levels, child.flags))

    walk(root, (), [], 0)
    return found


def menu_titles(number):
    """The first level's texts of a menu bar."""
    return [c.text for c in _menus()[number].children if c.kind == "popup"]


class Template:
    """A dialog template: number, caption, size in dialog units and its buttons by text."""

    def __init__(self, number, caption, size):
        self.number, self.caption, self.size, self.buttons = number, caption, size, {}
        # The mnemonic of the label of its file name box, when it has one (a print to a file).
        self.file_key = None


def dialog_templates():
    """The dialog templates that have a caption, by caption (several may share one)."""
    found, current = {}, None
    for indent, text in _statements("dialogs.txt"):
        if indent == 0:
            current = None
            m = re.match(r'dialog (\d+) "((?:[^"\\]|\\.)*)" size (\d+) (\d+)', text)
            if m and " child" not in text:
                current = Template(int(m.group(1)), m.group(2), (int(m.group(3)), int(m.group(4))))
                found.setdefault(current.caption, []).append(current)
            continue
        m = re.match(r'(?:Def)?PushButton (-?\d+) "((?:[^"\\]|\\.)*)" at (\d+) (\d+) (\d+) (\d+)', text)
        if current and m:
            label = re.sub(r"\(&.\)|&", "", m.group(2))
            current.buttons[label] = tuple(int(m.group(i)) for i in range(3, 7))
        m = re.match(r'LText -?\d+ "(ファイル名[^"]*)"', text)
        if current and m and mnemonic(m.group(1)):
            current.file_key = mnemonic(m.group(1)).lower()
    return found
