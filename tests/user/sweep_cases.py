#!/usr/bin/python3
"""The sweep's cases (see sweep.py), one CTest test each: `sweep_cases.py NAME` runs one,
`sweep_cases.py --list` names them all (tests/user/CMakeLists.txt registers them from it).

A group of commands long enough to take many minutes is cut into equal parts, each a case of its
own (NAME_1, NAME_2, ...), so that the parts run at once."""

import sys
import unittest

NOTHING, ALL = ("nothing",), ("all",)

# name: (the window swept, its menus or its buttons, the part of the sweep, parts, what it sweeps).
# menus: (menu number, first-level titles or None for all, selection states); buttons: (the main
# window's or the 3D window's tool bars, or a layer tab's palette by its index, selection states).
GROUPS = {
    "3d_bars": ("3d", "buttons", ("3d bars", NOTHING), 2, "the 3D window's tool bar buttons"),
    "3d_context": ("3d", "menus", (870, None, NOTHING), 1, "the 3D view's right-click menu"),
    "3d_file": ("3d", "menus", (176, ("ファイル(&F)", "編集(&E)", "設定(&S)"), NOTHING), 1,
                "the 3D window's File, Edit and Settings menus"),
    "3d_view": ("3d", "menus", (176, ("表示(&V)",), NOTHING), 3, "the 3D window's View menu"),
    "3d_walk": ("3d", "menus", (176, ("ウォークスルー(&W)",), NOTHING), 1, "the 3D window's Walk-through menu"),
    "bars": ("main", "buttons", ("bars", NOTHING), 2, "the main window's tool bar buttons with nothing selected"),
    "bars_all": ("main", "buttons", ("bars", ALL), 2, "the main window's tool bar buttons with everything selected"),
    "context": ("main", "menus", (316, None, NOTHING), 1, "the plan's right-click menu on an empty place"),
    "context_all": ("main", "menus", (518, None, ALL), 2, "the plan's right-click menu with everything selected"),
    "context_door": ("main", "menus", (409, None, ("door",)), 1, "the plan's right-click menu on a door"),
    "context_part": ("main", "menus", (518, None, ("part",)), 2, "the plan's right-click menu on one part"),
    "context_text": ("main", "menus", (518, None, ("text",)), 2, "the plan's right-click menu on one text"),
    "context_wall": ("main", "menus", (518, None, ("wall",)), 2, "the plan's right-click menu on one wall"),
    "edit": ("main", "menus", (131, ("編集(&E)", "ヘルプ(&H)"), NOTHING), 2,
             "the main window's Edit and Help menus with nothing selected"),
    "edit_all": ("main", "menus", (131, ("編集(&E)",), ALL), 2, "the main window's Edit menu with everything selected"),
    "file": ("main", "menus", (131, ("ファイル(&F)",), NOTHING), 2, "the main window's File menu with nothing selected"),
    "move": ("main", "menus", (131, ("移動(&M)", "コピー(&C)"), NOTHING), 2,
             "the main window's Move and Copy menus with nothing selected"),
    "move_all": ("main", "menus", (131, ("移動(&M)", "コピー(&C)"), ALL), 2,
                 "the main window's Move and Copy menus with everything selected"),
    "move_part": ("main", "menus", (131, ("移動(&M)", "コピー(&C)"), ("part",)), 2,
                  "the main window's Move and Copy menus with one part selected"),
    "tools": ("main", "menus", (131, ("ツール(&T)",), NOTHING), 4, "the main window's Tools menu with nothing selected"),
    "view": ("main", "menus", (131, ("表示(&V)", "下絵・図面枠(&R)"), NOTHING), 1,
             "the main window's View and underlay menus with nothing selected"),
}
# The layer tabs' palettes, a case for each row of tabs (the last ones show once the tab strip is
# scrolled): 下絵; 図面枠 and ゾーン; 床・壁; 建具, 備品, 小物 and 天井; TEL, LAN and 電源; 注記,
# 間仕切り and 文字.
PALETTES = ((0,), (1, 3), (2,), (4, 5, 6, 7), (8, 9, 10), (11, 12, 13))


def cases():
    """Every case: its name, the window it sweeps, its menus, its buttons and what it sweeps."""
    found = {}
    for group, (window, kind, (where, *rest), parts, what) in GROUPS.items():
        for k in range(parts):
            part = [(where, *rest, (k, parts))] if parts > 1 else [(where, *rest)]
            name = f"sweep_{group}_{k + 1}" if parts > 1 else f"sweep_{group}"
            found[name] = (window, part if kind == "menus" else [], part if kind == "buttons" else [],
                           what + (f", part {k + 1} of {parts}" if parts > 1 else ""))
    for k, tabs in enumerate(PALETTES):
        found[f"sweep_palettes_{k + 1}"] = ("main", [], [(tab, NOTHING) for tab in tabs],
                                            f"the buttons of the palettes of the layer tabs {tabs}")
    return found


def case(name):
    """The case's test class."""
    import sweep
    import sweep3d

    window, menus, buttons, what = cases()[name]
    bars = {"bars": sweep.TOOL_BARS, "3d bars": sweep.TOOL_BARS_3D}
    buttons = tuple((bars.get(where, where), *rest) for where, *rest in buttons)
    base = sweep3d.Sweep3DCase if window == "3d" else sweep.SweepCase
    title = "".join(word.capitalize() for word in name.split("_"))
    return type(title, (base,), {"__doc__": f"The sweep: {what}.", "menus": tuple(menus), "buttons": buttons,
                                 "test_sweep": lambda self: self.sweep()})


if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(cases()))
        sys.exit(0)
    if len(sys.argv) != 2 or sys.argv[1] not in cases():
        sys.exit(f"usage: {sys.argv[0]} --list | NAME (one of the names --list gives)")
    outcome = unittest.TextTestRunner(verbosity=2).run(case(sys.argv[1])("test_sweep"))
    sys.exit(0 if outcome.wasSuccessful() else 1)
