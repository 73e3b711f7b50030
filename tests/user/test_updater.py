#!/usr/bin/python3
"""CBUPD as the receiving user runs it on the X display: a sound package updates the parts folder
and says so in a box; a hostile one (a member or a deletion-list entry that leaves the data folder)
shows its refusal in a box, changes nothing and ends with status 1 once the box is closed with
Return; started where there is no package, it says so in a box and ends with status 4."""

import os
import shutil
import struct
import subprocess
import tempfile
import time

from usersession import PROGRAM, Session, UserCase, UserFailure, main, wait_until


def crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def lha(members):
    """An LHA archive of stored files: level-2 headers, names as given ('/' between folders)."""
    out = b""
    for path, content in members:
        folder, _, name = path.rpartition(b"/")
        extensions = struct.pack("<HB", len(name) + 3, 1) + name
        if folder:
            folder = folder.replace(b"/", b"\xff") + b"\xff"
            extensions += struct.pack("<HB", len(folder) + 3, 2) + folder
        extensions += struct.pack("<HBH", 5, 0x50, 0o100644) + struct.pack("<H", 0)
        header = b"-lh0-" + struct.pack("<IIIBBHB", len(content), len(content), 1700000000, 0x20, 2,
                                          crc16(content), ord("U")) + extensions
        size = len(header) + 2
        if size & 0xFF == 0:
            header += b"\0"
            size += 1
        out += struct.pack("<H", size) + header + content
    return out + b"\0"


def deletion_list(entries):
    head = b'"CBDISTRIB","1000","%d","126","11","13","10","5","7"\n' % len(entries)
    return head + b"".join(b'"' + e + b'"\n' for e in entries)


class Installation:
    """CBUPD copied into an installation of its own whose machine registry names one edition."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="tessaro-cbupd-")
        self.program = os.path.join(self.root, "install", "CBUPD")
        self.data = os.path.join(self.root, "pro3data")
        for folder in ("install", "pro3data/Partition", "package", "tmp", "runtime"):
            os.makedirs(os.path.join(self.root, folder))
        os.chmod(os.path.join(self.root, "runtime"), 0o700)
        shutil.copy(os.path.join(os.path.dirname(PROGRAM), "CBUPD"), self.program)
        with open(os.path.join(self.root, "install", "registry.ini"), "w", encoding="utf-8") as f:
            f.write("; Tessaro registry store\n\n"
                    "[SOFTWARE\\Korvath\\Corbel PRO 3\\Directories]\n"
                    f'"CommonDataDir"="{self.data}"\n\n'
                    "[SOFTWARE\\Korvath\\Corbel PRO 3\\Updater]\n"
                    f'"InstallPath"="{os.path.join(self.root, "pro3program")}"\n')

    def put(self, relative, content):
        path = os.path.join(self.data, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)

    def files(self):
        found = {}
        for folder, _, names in os.walk(self.data):
            for name in names:
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    found[os.path.relpath(path, self.data)] = f.read()
        return found

    def package(self, members, deletions):
        path = os.path.join(self.root, "package", "CBDSTRIB.LZH")
        with open(path, "wb") as f:
            f.write(lha([(b"CBADD.LZH", lha(members)), (b"CBDELETE.LST", deletion_list(deletions))]))
        checked = subprocess.run(["lha", "t", path], capture_output=True, timeout=30)
        if checked.returncode != 0:
            raise UserFailure(f"lha refuses the test's own package: {checked.stderr!r}")
        return path

    def start(self, session, *arguments):
        env = session.env()
        env.update(LD_LIBRARY_PATH=os.path.dirname(PROGRAM), TMPDIR=os.path.join(self.root, "tmp"),
                   XDG_RUNTIME_DIR=os.path.join(self.root, "runtime"))
        session.log = session.log or open(os.path.join(session.shots, "program.log"), "ab")
        session.program = subprocess.Popen([self.program, *arguments], cwd=os.path.join(self.root, "package"),
                                           env=env, stdout=session.log, stderr=subprocess.STDOUT,
                                           start_new_session=True)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Updater(UserCase):
    def setUp(self):
        self.install = Installation()
        self.addCleanup(self.install.remove)

    def test_a_sound_package_updates_the_parts_folder(self):
        self.install.put("Partition/desk.m3d", b"old desk")
        self.install.put("Partition/old.m3d", b"old")
        package = self.install.package([(b"Partition/desk.m3d", b"new desk"), (b"Partition/new/chair.m3d", b"chair")],
                                       [b"Partition\\old.m3d"])
        with self.session() as s:
            self.install.start(s, package)
            close_box(s, "CBUPD's report")
            self.assertEqual(s.wait_program_end(60), 0, "CBUPD did not apply a sound package")
        self.assertEqual(self.install.files(), {"Partition/desk.m3d": b"new desk",
                                                "Partition/new/chair.m3d": b"chair"})
        self.assertTrue(os.path.exists(package), "CBUPD removed the package it was given")

    def test_a_hostile_package_is_refused_in_a_box_and_changes_nothing(self):
        self.install.put("Partition/a.m3d", b"a")
        self.install.put("Partition/b.m3d", b"b")
        before = self.install.files()
        cases = [([(b"Partition/ok.m3d", b"ok"), (b"../../escaped", b"x")], [b"Partition\\a.m3d"]),
                 ([(b"Partition/ok.m3d", b"ok")], [b"Partition\\a.m3d", b"..\\victim.txt", b"Partition\\b.m3d"])]
        with self.session() as s:
            for members, deletions in cases:
                with self.subTest(deletions=deletions):
                    self.install.start(s, self.install.package(members, deletions))
                    close_box(s, "CBUPD's refusal")
                    self.assertEqual(s.wait_program_end(30), 1, "a refused package ended as if applied")
                    self.assertEqual(self.install.files(), before)
                    self.assertFalse(os.path.exists(os.path.join(self.install.root, "escaped")))

    def test_without_a_package_it_says_so_and_changes_nothing(self):
        self.install.put("Partition/a.m3d", b"a")
        before = self.install.files()
        with self.session() as s:
            # Started in the package folder, which holds neither CBADD.LZH nor CBDELETE.LST.
            self.install.start(s)
            close_box(s, "CBUPD's word that there is no package")
            self.assertEqual(s.wait_program_end(30), 4, "CBUPD without a package did not end with its own status")
        self.assertEqual(self.install.files(), before)


def close_box(s, what):
    """Waits for CBUPD's closing box and for it to be painted, keeps its picture and closes it
    with Return. A box that never shows more than its background fails the wait."""
    box = s.wait_window(what, lambda w: w.width > 100 and w.height > 50)
    picture = s.wait_painted(what, what.replace(" ", "-").replace("'", ""), box, 2)
    s.focus(box)
    s.key("Return")
    return picture

if __name__ == "__main__":
    main()
