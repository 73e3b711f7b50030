#!/usr/bin/python3
"""Checks the resource script of Res and compiles it into C++ for libRes.so.

    resgen.py --output ResData.cpp [--depfile ResData.d] [--function NAME] SCRIPT...

With --function the records are a module's own: the C++ function NAME (in no namespace, not
exported) returns them, and the library exports nothing.

Every script file may hold any kind of statement (strings, menus, accelerator tables, dialog
templates, tool bars, pictures, version facts); the comment at the head of each file of Lang/Jp
describes its statements. A fault stops the run with "file:line: message" and exit status 1.
"""

import argparse
import os
import re
import sys

MAX_ID = 0xFFFF          # resource, command and control numbers are 16-bit
MAX_DIALOG_UNITS = 0x7FFF
MAX_PICTURE_BYTES = 16 << 20


class ScriptError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}")


class Text(str):
    """A quoted text token (as opposed to a bare word)."""


ESCAPES = {'n': '\n', 'r': '\r', 't': '\t', '\\': '\\', '"': '"'}


def tokenize(path, lineno, line):
    """Splits one line into bare words and Text tokens; '#' outside quotes starts a comment."""
    tokens, i, n = [], 0, len(line)
    while i < n:
        c = line[i]
        if c in ' \t':
            i += 1
        elif c == '#':
            break
        elif c == '"':
            i += 1
            out = []
            while True:
                if i >= n:
                    raise ScriptError(path, lineno, "unterminated text")
                c = line[i]
                if c == '"':
                    i += 1
                    break
                if c == '\\':
                    if i + 1 >= n or line[i + 1] not in ESCAPES:
                        esc = line[i:i + 2]
                        raise ScriptError(path, lineno, f"unknown escape {esc!r} (use \\n \\r \\t \\\\ \\\")")
                    out.append(ESCAPES[line[i + 1]])
                    i += 2
                else:
                    out.append(c)
                    i += 1
            tokens.append(Text(''.join(out)))
        else:
            j = i
            while j < n and line[j] not in ' \t"#':
                j += 1
            tokens.append(line[i:j])
            i = j
    return tokens


class Line:
    def __init__(self, path, lineno, indent, tokens):
        self.path, self.lineno, self.indent, self.tokens = path, lineno, indent, tokens
        self.pos = 0

    def error(self, message):
        return ScriptError(self.path, self.lineno, message)

    def more(self):
        return self.pos < len(self.tokens)

    def peek(self):
        return self.tokens[self.pos] if self.more() else None

    def word(self, what):
        tok = self.peek()
        if tok is None or isinstance(tok, Text):
            raise self.error(f"expected {what}")
        self.pos += 1
        return tok

    def text(self, what):
        tok = self.peek()
        if not isinstance(tok, Text):
            raise self.error(f"expected {what} in double quotes")
        self.pos += 1
        return str(tok)

    def optional_text(self):
        return self.text('') if isinstance(self.peek(), Text) else None

    def number(self, what, low, high):
        tok = self.word(what)
        if not re.fullmatch(r'-?\d+', tok):
            raise self.error(f"{what} must be a whole number, not {tok!r}")
        value = int(tok)
        if not low <= value <= high:
            raise self.error(f"{what} {value} is out of range {low} to {high}")
        return value

    def end(self):
        if self.more():
            raise self.error(f"unexpected {self.peek()!r}")


def read_lines(path):
    try:
        with open(path, encoding='utf-8') as f:
            raw = f.read()
    except UnicodeDecodeError as e:
        raise ScriptError(path, raw_line_of(path, e.start), "text is not UTF-8")
    except OSError as e:
        raise ScriptError(path, 0, f"cannot read: {e.strerror}")
    lines = []
    for lineno, line in enumerate(raw.split('\n'), 1):
        line = line.rstrip('\r')
        indent = len(line) - len(line.lstrip(' '))
        if line[indent:indent + 1] == '\t':
            raise ScriptError(path, lineno, "indent with spaces, not tabs")
        tokens = tokenize(path, lineno, line)
        if tokens:
            lines.append(Line(path, lineno, indent, tokens))
    return lines


def raw_line_of(path, offset):
    with open(path, 'rb') as f:
        return f.read()[:offset].count(b'\n') + 1


# ---------------------------------------------------------------------------------------------
# Statements

MENU_FLAGS = {'checked': 'MenuChecked', 'grayed': 'MenuGrayed', 'disabled': 'MenuDisabled',
              'break': 'MenuBreak', 'barbreak': 'MenuBarBreak'}

KEY_NAMES = {'Backspace': 'Backspace', 'Tab': 'Tab', 'Enter': 'Return', 'Escape': 'Escape',
             'Space': 'Space', 'PageUp': 'PageUp', 'PageDown': 'PageDown', 'End': 'End',
             'Home': 'Home', 'Left': 'Left', 'Up': 'Up', 'Right': 'Right', 'Down': 'Down',
             'Insert': 'Insert', 'Delete': 'Delete', 'Plus': 'Plus', 'Minus': 'Minus'}
MODIFIERS = {'Ctrl': 'ControlModifier', 'Alt': 'AltModifier', 'Shift': 'ShiftModifier'}

STYLE_NAMES = ['Popup', 'Child', 'Visible', 'Disabled', 'Caption', 'Border', 'VScroll', 'HScroll',
               'SysMenu', 'Group', 'TabStop', 'DsSetFont', 'DsModalFrame', 'DsControl', 'DsCenter',
               'EsCenter', 'EsRight', 'EsMultiline', 'EsPassword', 'EsAutoHScroll', 'EsReadOnly',
               'EsWantReturn', 'EsNumber', 'CbsSimple', 'CbsDropDown', 'CbsDropDownList', 'CbsSort',
               'LbsNotify', 'LbsSort', 'LbsMultipleSel', 'LbsExtendedSel']
EXSTYLE_NAMES = ['ExClientEdge', 'ExStaticEdge', 'ExToolWindow', 'ExControlParent']

# Control kinds and the style bits each gets before the script's own.
CONTROL_KINDS = {
    'PushButton': ['TabStop'], 'DefPushButton': ['TabStop'], 'CheckBox': ['TabStop'],
    'AutoCheckBox': ['TabStop'], 'Auto3State': ['TabStop'], 'RadioButton': [],
    'AutoRadioButton': [], 'GroupBox': [], 'Edit': ['Border', 'TabStop', 'EsAutoHScroll'],
    'LText': ['Group'], 'CText': ['Group'], 'RText': ['Group'], 'Picture': [],
    'ComboBox': ['TabStop', 'VScroll', 'CbsDropDownList'],
    'ListBox': ['Border', 'TabStop', 'VScroll', 'LbsNotify'], 'ScrollBar': [],
    'ListView': ['Border', 'TabStop'], 'TreeView': ['Border', 'TabStop'], 'Tab': ['TabStop'],
    'Slider': ['TabStop'], 'Spin': [], 'Progress': ['Border'], 'DateTime': ['TabStop'],
    'RichEdit': ['Border', 'TabStop'], 'Custom': ['TabStop'],
}
CONTROL_BASE = ['Child', 'Visible']
DIALOG_POPUP = ['Popup', 'DsModalFrame', 'DsSetFont']
DIALOG_CHILD = ['Child', 'DsControl', 'DsSetFont']
DEFAULT_FONT = ('ＭＳ Ｐゴシック', 9)

PICTURE_KINDS = {'bitmap': 'Bitmap', 'icon': 'Icon', 'cursor': 'Cursor'}


def style_expr(line, spec, known, defaults):
    """Turns "TabStop|~Border|0x20" into (bits to set, bits to clear) as C++ expressions."""
    names, cleared, numbers = list(defaults), [], []
    for part in spec.split('|'):
        remove = part.startswith('~')
        name = part[1:] if remove else part
        if re.fullmatch(r'0[xX][0-9A-Fa-f]{1,8}', name):
            (cleared if remove else numbers).append(name)
        elif name in known:
            if remove:
                if name in names:
                    names.remove(name)
                else:
                    cleared.append(f"style::{name}")
            elif name not in names:
                names.append(name)
        else:
            raise line.error(f"unknown style {name!r}")
    terms = [f"style::{n}" for n in names] + numbers
    expr = ' | '.join(terms) if terms else '0'
    if cleared:
        expr = f"({expr}) & ~({' | '.join(cleared)})"
    return expr


def defaults_expr(names):
    return ' | '.join(f"style::{n}" for n in names) if names else '0'


def parse_styles(line, defaults):
    """Reads optional "style <names>" and "exstyle <names>" words."""
    style, exstyle = defaults_expr(defaults), '0'
    seen = set()
    while line.peek() in ('style', 'exstyle'):
        key = line.word('style')
        if key in seen:
            raise line.error(f"{key} given twice")
        seen.add(key)
        spec = line.word(f"{key} names")
        if key == 'style':
            style = style_expr(line, spec, STYLE_NAMES, defaults)
        else:
            exstyle = style_expr(line, spec, EXSTYLE_NAMES, [])
    return style, exstyle


class Script:
    def __init__(self):
        self.strings = {}    # id -> text
        self.menus = {}      # id -> [(depth, flags, command, text)]
        self.accels = {}     # id -> [(key, modifiers, command)]
        self.dialogs = {}    # id -> dict
        self.toolbars = {}   # id -> (w, h, [commands])
        self.pictures = {}   # (kind, id) -> (path, hotspot)
        self.file_version = None
        self.product_version = None
        self.version_values = []
        self.locale = None
        self.origin = {}     # (kind, id) -> "file:line" of the first definition
        self.inputs = []     # picture files read

    def define(self, kind, key, line):
        if (kind, key) in self.origin:
            raise line.error(f"{kind} {key} is already defined at {self.origin[(kind, key)]}")
        self.origin[(kind, key)] = f"{line.path}:{line.lineno}"

    def parse_file(self, path):
        lines = read_lines(path)
        i = 0
        while i < len(lines):
            line = lines[i]
            if line.indent:
                raise line.error("indented line outside a menu, table, dialog or tool bar")
            body = []
            i += 1
            while i < len(lines) and lines[i].indent:
                body.append(lines[i])
                i += 1
            self.statement(path, line, body)

    def statement(self, path, line, body):
        head = line.peek()
        if re.fullmatch(r'\d+', head):
            self.no_body(body)
            self.string(line)
        elif head == 'menu':
            self.menu(line, body)
        elif head == 'accelerators':
            self.accelerators(line, body)
        elif head == 'dialog':
            self.dialog(line, body)
        elif head == 'toolbar':
            self.toolbar(line, body)
        elif head in PICTURE_KINDS:
            self.no_body(body)
            self.picture(path, line)
        elif head in ('fileversion', 'productversion', 'value', 'locale'):
            self.no_body(body)
            self.version(line)
        else:
            raise line.error(f"unknown statement {head!r}")

    @staticmethod
    def no_body(body):
        if body:
            raise body[0].error("unexpected indented line")

    def string(self, line):
        sid = line.number("string number", 0, MAX_ID)
        text = line.text("string text")
        line.end()
        self.define('string', sid, line)
        self.strings[sid] = text

    def menu(self, line, body):
        line.word('menu')
        mid = line.number("menu number", 1, MAX_ID)
        line.end()
        self.define('menu', mid, line)
        if not body:
            raise line.error(f"menu {mid} has no entries")
        base = body[0].indent
        entries, prev = [], None  # prev: (depth, is popup, line)
        for entry in body:
            extra = entry.indent - base
            if extra < 0 or extra % 2:
                raise entry.error("menu entries are indented two spaces a level")
            depth = extra // 2
            if prev:
                if depth > prev[0] + (1 if prev[1] else 0):
                    raise entry.error("entry is indented deeper than its level (only a popup's entries go one level deeper)")
                if prev[1] and depth <= prev[0]:
                    raise prev[2].error("popup has no entries")
            kind = entry.word("menu entry")
            flags, command, text = 0, 0, ''
            if kind == 'separator':
                flags = 1
            elif kind == 'popup':
                flags = 2
                text = entry.text("popup text")
            elif kind == 'item':
                command = entry.number("command number", 1, MAX_ID)
                text = entry.text("item text")
            else:
                raise entry.error(f"unknown menu entry {kind!r} (item, popup or separator)")
            if kind != 'separator' and not text:
                raise entry.error(f"{kind} has an empty text")
            names = []
            while entry.more():
                flag = entry.word("flag")
                if flag not in MENU_FLAGS or kind == 'separator':
                    raise entry.error(f"unknown menu flag {flag!r}")
                names.append(MENU_FLAGS[flag])
            entries.append((depth, flags, command, text, names))
            prev = (depth, kind == 'popup', entry)
        if prev[1]:
            raise prev[2].error("popup has no entries")
        self.menus[mid] = entries

    def accelerators(self, line, body):
        line.word('accelerators')
        tid = line.number("accelerator table number", 1, MAX_ID)
        line.end()
        self.define('accelerators', tid, line)
        if not body:
            raise line.error(f"accelerator table {tid} has no entries")
        entries, seen = [], {}
        for entry in body:
            keytext = entry.word("key")
            command = entry.number("command number", 1, MAX_ID)
            entry.end()
            *mods, name = keytext.split('+')
            if any(m not in MODIFIERS for m in mods) or len(set(mods)) != len(mods):
                raise entry.error(f"malformed key {keytext!r}: modifiers are Ctrl, Alt and Shift, each once")
            if re.fullmatch(r'[A-Z0-9]', name):
                key = name
            elif re.fullmatch(r'F([1-9]|1[0-9]|2[0-4])', name):
                key = name
            elif name in KEY_NAMES:
                key = KEY_NAMES[name]
            else:
                raise entry.error(f"malformed key {keytext!r}: unknown key name {name!r}")
            combo = (key, frozenset(mods))
            if combo in seen:
                raise entry.error(f"key {keytext} is already bound at line {seen[combo]}")
            seen[combo] = entry.lineno
            entries.append((key, sorted(mods), command))
        self.accels[tid] = entries

    def dialog(self, line, body):
        line.word('dialog')
        did = line.number("dialog number", 1, MAX_ID)
        d = {'caption': line.optional_text() or '', 'x': 0, 'y': 0, 'font': DEFAULT_FONT,
             'child': False, 'controls': []}
        if line.peek() != 'size':
            raise line.error("expected size <cx> <cy>")
        line.word('size')
        d['cx'] = line.number("width", 1, MAX_DIALOG_UNITS)
        d['cy'] = line.number("height", 1, MAX_DIALOG_UNITS)
        while line.peek() in ('at', 'font', 'child'):
            key = line.word('')
            if key == 'at':
                d['x'] = line.number("x", -MAX_DIALOG_UNITS, MAX_DIALOG_UNITS)
                d['y'] = line.number("y", -MAX_DIALOG_UNITS, MAX_DIALOG_UNITS)
            elif key == 'font':
                points = line.number("font size", 1, 72)
                face = line.text("font face")
                if not face:
                    raise line.error("empty font face")
                d['font'] = (face, points)
            else:
                d['child'] = True
        defaults = DIALOG_CHILD if d['child'] else DIALOG_POPUP
        if d['caption']:
            defaults = defaults + (['Caption'] if d['child'] else ['Caption', 'SysMenu'])
        d['style'], d['exstyle'] = parse_styles(line, defaults)
        line.end()
        self.define('dialog', did, line)
        ids = {}
        for c in body:
            if c.indent != body[0].indent:
                raise c.error("controls of a dialog share one indent")
            d['controls'].append(self.control(c, did, ids))
        self.dialogs[did] = d

    def control(self, line, did, ids):
        kindword = line.word("control kind")
        kind, _, cls = kindword.partition(':')
        if kind not in CONTROL_KINDS:
            raise line.error(f"unknown control kind {kind!r}")
        if (kind == 'Custom') != bool(cls):
            raise line.error("Custom:<window class> names its class; other kinds take none")
        cid = line.number("control number", -1, MAX_ID)
        cid = MAX_ID if cid == -1 else cid
        if cid != MAX_ID:
            if cid in ids:
                raise line.error(f"control {cid} is already in dialog {did} at line {ids[cid]}")
            ids[cid] = line.lineno
        text = line.optional_text() or ''
        if line.peek() != 'at':
            raise line.error("expected at <x> <y> <cx> <cy>")
        line.word('at')
        x = line.number("x", -MAX_DIALOG_UNITS, MAX_DIALOG_UNITS)
        y = line.number("y", -MAX_DIALOG_UNITS, MAX_DIALOG_UNITS)
        cx = line.number("width", 0, MAX_DIALOG_UNITS)
        cy = line.number("height", 0, MAX_DIALOG_UNITS)
        style, exstyle = parse_styles(line, CONTROL_BASE + CONTROL_KINDS[kind])
        line.end()
        return dict(kind=kind, cls=cls, id=cid, text=text, x=x, y=y, cx=cx, cy=cy,
                    style=style, exstyle=exstyle)

    def toolbar(self, line, body):
        line.word('toolbar')
        tid = line.number("tool bar number", 1, MAX_ID)
        if line.peek() != 'size':
            raise line.error("expected size <width> <height>")
        line.word('size')
        w = line.number("button width", 1, 256)
        h = line.number("button height", 1, 256)
        line.end()
        self.define('toolbar', tid, line)
        if not body:
            raise line.error(f"tool bar {tid} has no buttons")
        commands = []
        for b in body:
            kind = b.word("button or separator")
            if kind == 'button':
                commands.append(b.number("command number", 1, MAX_ID))
            elif kind != 'separator':
                raise b.error(f"unknown tool bar entry {kind!r}")
            else:
                commands.append(0)
            b.end()
        self.toolbars[tid] = (w, h, commands)

    def picture(self, path, line):
        kind = PICTURE_KINDS[line.word('')]
        pid = line.number("picture number", 1, MAX_ID)
        name = line.text("image file")
        hotspot = (0, 0)
        if kind == 'Cursor':
            if line.peek() != 'hotspot':
                raise line.error("a cursor needs hotspot <x> <y>")
            line.word('hotspot')
            hotspot = (line.number("hot spot x", 0, 255), line.number("hot spot y", 0, 255))
        line.end()
        self.define(kind.lower(), pid, line)
        file = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(path)), name))
        if not os.path.isfile(file):
            raise line.error(f"image file {name!r} not found")
        if os.path.getsize(file) > MAX_PICTURE_BYTES:
            raise line.error(f"image file {name!r} is larger than {MAX_PICTURE_BYTES} bytes")
        if os.path.getsize(file) == 0:
            raise line.error(f"image file {name!r} is empty")
        self.inputs.append(file)
        self.pictures[(kind, pid)] = (file, hotspot)

    def version(self, line):
        key = line.word('')
        if key == 'locale':
            self.locale = line.number("locale id", 1, MAX_ID)
            line.end()
            self.define('locale', 0, line)
            return
        if key == 'value':
            name = line.word("value name")
            value = line.text("value text")
            line.end()
            self.define('version value', name, line)
            self.version_values.append((name, value))
            return
        text = line.word("version a.b.c.d")
        m = re.fullmatch(r'(\d+)\.(\d+)\.(\d+)\.(\d+)', text)
        if not m or any(int(p) > 0xFFFF for p in m.groups()):
            raise line.error(f"malformed version {text!r}: four numbers up to 65535, a.b.c.d")
        line.end()
        self.define(key, 0, line)
        setattr(self, 'file_version' if key == 'fileversion' else 'product_version',
                [int(p) for p in m.groups()])


# ---------------------------------------------------------------------------------------------
# Output

def cstr(text):
    out = ['"']
    for ch in text:
        if ch == '\\':
            out.append('\\\\')
        elif ch == '"':
            out.append('\\"')
        elif ch == '?':
            out.append('\\?')  # keeps "??" sequences plain
        elif ord(ch) < 0x20 or ord(ch) == 0x7F:
            out.append('\\%03o' % ord(ch))
        else:
            out.append(ch)
    out.append('"')
    return ''.join(out)


def emit(script, function=None):
    o = ['// Generated by resgen.py from the resource script. Do not edit.',
         '#include "platform/resource/ResData.h"',
         '#include "platform/resource/ResourceTypes.h"',
         '',
         'using namespace platform::resource;',
         '',
         'namespace {', '']

    o.append('const ResStringEntry strings[] = {')
    o += [f'    {{{sid}, {cstr(t)}}},' for sid, t in sorted(script.strings.items())]
    o += ['    {0, nullptr}', '};', '']

    for mid, entries in sorted(script.menus.items()):
        o.append(f'const ResMenuEntry menu{mid}[] = {{')
        for depth, flags, command, text, names in entries:
            fl = ' | '.join(([] if not flags else ['MenuSeparator' if flags == 1 else 'MenuPopup']) + names) or '0'
            o.append(f'    {{{depth}, {fl}, {command}, {cstr(text)}}},')
        o += ['};']
    o.append('const ResMenuData menus[] = {')
    o += [f'    {{{mid}, {len(e)}, menu{mid}}},' for mid, e in sorted(script.menus.items())]
    o += ['    {0, 0, nullptr}', '};', '']

    for tid, entries in sorted(script.accels.items()):
        o.append(f'const ResAccelEntry accel{tid}[] = {{')
        for key, mods, command in entries:
            m = ' | '.join(f'Qt::{MODIFIERS[x]}' for x in mods) or 'Qt::NoModifier'
            o.append(f'    {{Qt::Key_{key}, {m}, {command}}},')
        o += ['};']
    o.append('const ResAccelData accels[] = {')
    o += [f'    {{{tid}, {len(e)}, accel{tid}}},' for tid, e in sorted(script.accels.items())]
    o += ['    {0, 0, nullptr}', '};', '']

    for did, d in sorted(script.dialogs.items()):
        if not d['controls']:
            continue
        o.append(f'const ResControlData controls{did}[] = {{')
        for c in d['controls']:
            o.append(f'    {{std::uint32_t(ControlKind::{c["kind"]}), {cstr(c["cls"])}, {c["id"]}, '
                     f'{cstr(c["text"])}, {c["x"]}, {c["y"]}, {c["cx"]}, {c["cy"]}, '
                     f'{c["style"]}, {c["exstyle"]}}},')
        o += ['};']
    o.append('const ResDialogData dialogs[] = {')
    for did, d in sorted(script.dialogs.items()):
        ctl = f'controls{did}' if d['controls'] else 'nullptr'
        o.append(f'    {{{did}, {cstr(d["caption"])}, {d["x"]}, {d["y"]}, {d["cx"]}, {d["cy"]}, '
                 f'{cstr(d["font"][0])}, {d["font"][1]}, {d["style"]}, {d["exstyle"]}, '
                 f'{int(d["child"])}, {len(d["controls"])}, {ctl}}},')
    o += ['    {0, nullptr, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 0, nullptr}', '};', '']

    for tid, (w, h, commands) in sorted(script.toolbars.items()):
        o.append(f'const std::uint32_t toolbar{tid}[] = {{{", ".join(map(str, commands))}}};')
    o.append('const ResToolbarData toolbars[] = {')
    o += [f'    {{{tid}, {w}, {h}, {len(c)}, toolbar{tid}}},'
          for tid, (w, h, c) in sorted(script.toolbars.items())]
    o += ['    {0, 0, 0, 0, nullptr}', '};', '']

    pics = sorted(script.pictures.items())
    sizes = []
    for n, ((kind, pid), (file, _)) in enumerate(pics):
        with open(file, 'rb') as f:
            data = f.read()
        sizes.append(len(data))
        # A string literal (octal escapes, room for its closing NUL): compilers read megabytes of
        # it several times faster, and in a third of the memory, than a list of numbers.
        o.append(f'const unsigned char picture{n}[{len(data) + 1}] =')
        o += ['    "' + ''.join('\\%03o' % b for b in data[i:i + 32]) + '"'
              for i in range(0, len(data), 32)] or ['    ""']
        o[-1] += ';'
    o.append('const ResPictureData pictures[] = {')
    for n, ((kind, pid), (file, (hx, hy))) in enumerate(pics):
        o.append(f'    {{std::uint32_t(PictureKind::{kind}), {pid}, {hx}, {hy}, {sizes[n]}, picture{n}}},')
    o += ['    {0, 0, 0, 0, 0, nullptr}', '};', '']

    o.append('const ResVersionValue versionValues[] = {')
    o += [f'    {{{cstr(k)}, {cstr(v)}}},' for k, v in script.version_values]
    o += ['    {nullptr, nullptr}', '};', '']

    fv = ', '.join(map(str, script.file_version or [0, 0, 0, 0]))
    pv = ', '.join(map(str, script.product_version or [0, 0, 0, 0]))
    o += ['const ResData data = {',
          '    ResDataMagic, ResDataVersion,',
          f'    {len(script.strings)}, strings,',
          f'    {len(script.menus)}, menus,',
          f'    {len(script.accels)}, accels,',
          f'    {len(script.dialogs)}, dialogs,',
          f'    {len(script.toolbars)}, toolbars,',
          f'    {len(pics)}, pictures,',
          f'    {{{fv}}}, {{{pv}}},',
          f'    {len(script.version_values)}, versionValues,',
          '};', '',
          '}  // namespace', '']
    if function:
        o += [f'const ResData* {function}()', '{', '    return &data;', '}', '']
        return '\n'.join(o)
    o += ['extern "C" __attribute__((visibility("default"))) const ResData* GetResourceData()',
          '{', '    return &data;', '}', '',
          '// The language of the resources, as a Windows language id.',
          'extern "C" __attribute__((visibility("default"))) int GetLocaleID()',
          '{', f'    return {script.locale};', '}', '']
    return '\n'.join(o)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--output', required=True)
    ap.add_argument('--depfile')
    ap.add_argument('--function')
    ap.add_argument('scripts', nargs='+')
    args = ap.parse_args(argv)
    script = Script()
    try:
        for path in args.scripts:
            script.parse_file(path)
        if script.locale is None:
            raise ScriptError(args.scripts[0], 1, "no locale given (locale <language id>)")
    except ScriptError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    text = emit(script, args.function)
    # Only rewrite when the output changes, so an unchanged script rebuilds nothing.
    try:
        with open(args.output, encoding='utf-8') as f:
            unchanged = f.read() == text
    except OSError:
        unchanged = False
    if not unchanged:
        tmp = args.output + '.tmp'
        with open(tmp, 'w', encoding='utf-8') as f:
            f.write(text)
        os.replace(tmp, args.output)
    if args.depfile:
        def quote(p):
            return p.replace(' ', '\\ ')
        deps = ' '.join(quote(p) for p in args.scripts + script.inputs)
        with open(args.depfile, 'w', encoding='utf-8') as f:
            f.write(quote(args.output) + ': ' + deps + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
