#!/usr/bin/python3
"""Every text a user can see is Japanese, unless it is one of the program's verbatim English texts
(tests/data/texts/verbatim-english.txt).

Looked at: every quoted text of the resource script (Lang/Jp), and every text written into the
call that shows it: message boxes, the status line, the document's messages and load warnings,
and translation calls (which find no translation here). A text that names a command or file
format in Latin letters ("DXF", "CSV出力") is no sentence; two or more English words in a row
without Japanese around them are.

    user_texts.py SOURCE_ROOT
"""

import os
import re
import sys
import unittest

# Calls whose text argument a user reads in a box, a status line or a load warning.
SINKS = re.compile(r"\b(AfxMessageBox|QMessageBox::\w+|MessageBox|ReportText|ShowMessage|showMessage|"
                   r"SetMessageText|SetPaneText|NoteSkipped|Inform|Report|translate|[Tt]r)\s*\(")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
JAPANESE = re.compile(r"[\u3040-\u30ff\u3400-\u9fff\uff00-\uffef]")
# Two English words in a row (placeholders and numbers aside).
SENTENCE = re.compile(r"[A-Za-z][a-z]+(?:[ ,;:'\-]+(?:%\w+|\d+)?[ ,;:'\-]*[A-Za-z][a-z]+)+")
SOURCE_FOLDERS = ("Customizer", "Wizerd", "app", "appselect", "converter", "core", "document", "elements",
                  "exchange", "palettes", "parts", "planview", "platform", "propwin", "reports", "uikit",
                  "updater", "view3d")


def verbatim(root):
    with open(os.path.join(root, "tests", "data", "texts", "verbatim-english.txt"), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def english_sentence(text, allowed):
    """The English sentence in the text, or None."""
    if JAPANESE.search(text):
        return None
    for phrase in allowed:
        text = text.replace(phrase, " ")
    found = SENTENCE.search(text)
    return found.group(0) if found else None


def call_arguments(source, start):
    """The text of a call's arguments, from just after its opening parenthesis."""
    depth, i = 1, start
    while i < len(source) and depth:
        c = source[i]
        if c == '"':
            i += 1
            while i < len(source) and source[i] != '"':
                i += 2 if source[i] == "\\" else 1
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        i += 1
    return source[start:i]


def resource_texts(root):
    folder = os.path.join(root, "Lang", "Jp")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt") or name == "CMakeLists.txt":
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                if line.lstrip().startswith("#"):
                    continue
                for text in LITERAL.finditer(line):
                    yield f"Lang/Jp/{name}:{number}", text.group(1)


def shown_texts(root):
    for top in SOURCE_FOLDERS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(".cpp"):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    source = f.read()
                for call in SINKS.finditer(source):
                    line = source.count("\n", 0, call.start()) + 1
                    for text in LITERAL.finditer(call_arguments(source, call.end())):
                        yield f"{os.path.relpath(path, root)}:{line}", text.group(1)


class UserTexts(unittest.TestCase):
    root = None

    def check(self, texts):
        allowed = verbatim(self.root)
        english = [f"{where}: {text!r} ({sentence!r})" for where, text in texts
                   if (sentence := english_sentence(text, allowed))]
        self.assertEqual(english, [], "texts a user sees in English:\n" + "\n".join(english))

    def test_the_resource_script_is_japanese(self):
        self.check(resource_texts(self.root))

    def test_what_message_boxes_and_the_status_line_show_is_japanese(self):
        self.check(shown_texts(self.root))

    def test_the_rule_tells_sentences_from_names(self):
        allowed = ["Door Number Error", "MS Shell Dlg"]
        for text, sentence in [("The layout could not be written: %1.", "The layout could not be written"),
                               ("%1 drawing objects could not be read", "drawing objects could not be read"),
                               ("Door Number Error (%1)", None), ("MS Shell Dlg", None), ("DXF", None),
                               ("CSV出力 to file", None), ("Save As", "Save As"), ("3Dモデル", None),
                               ("%s\\n%s", None), ("Door Number Error: try again", "try again")]:
            self.assertEqual(english_sentence(text, allowed), sentence, text)


if __name__ == "__main__":
    UserTexts.root = sys.argv.pop(1)
    unittest.main()
