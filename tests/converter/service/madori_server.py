#!/usr/bin/python3
"""A stand-in for the floor-plan program's document server on the session bus.

Its plan holds objects given on the command line as kind:floor pairs; it writes 24-bit BMP
plan pictures of the floor last selected, and tells fixed storey dimensions. Every call is
appended to the log file named first on the command line."""
import struct
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

SERVICE = "com.korvath.HearthwiseMadori"
PATH = "/MadoriDoc"
IFACE = "com.korvath.HearthwiseMadori.MadoriDoc"
LOG = sys.argv[1]
OBJECTS = [tuple(int(v) for v in pair.split(":")) for pair in sys.argv[2:]]


def log(*items):
    with open(LOG, "a") as f:
        f.write(" ".join(str(i) for i in items) + "\n")


def bmp(width, height, colour):
    row = bytes(colour) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


class Madori(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.at = -1
        self.floor = 1

    @dbus.service.method(IFACE, out_signature="i")
    def WalkFirst(self):
        self.at = 0
        return 1 if OBJECTS else 0

    @dbus.service.method(IFACE, out_signature="i")
    def WalkNext(self):
        self.at += 1
        return 1 if self.at < len(OBJECTS) else 0

    @dbus.service.method(IFACE, out_signature="u")
    def ObjectKind(self):
        return OBJECTS[self.at][0]

    @dbus.service.method(IFACE, out_signature="n")
    def ObjectFloor(self):
        return OBJECTS[self.at][1]

    @dbus.service.method(IFACE, out_signature="q")
    def ShownFloor(self):
        return 1

    @dbus.service.method(IFACE, out_signature="q")
    def ActiveFloor(self):
        return 1

    @dbus.service.method(IFACE, in_signature="ad", out_signature="i")
    def SetOutline(self, corners):
        log("outline", *[int(c) for c in corners])
        return 0

    @dbus.service.method(IFACE)
    def AfterOutline(self):
        log("after-outline")

    @dbus.service.method(IFACE, out_signature="n")
    def CurrentFloor(self):
        return 2

    @dbus.service.method(IFACE, in_signature="n", out_signature="i")
    def SelectFloor(self, floor):
        self.floor = floor
        log("select", floor)
        return 0

    @dbus.service.method(IFACE, in_signature="sqq", out_signature="i")
    def WritePlanPicture(self, path, width, height):
        log("write", self.floor, width, height)
        with open(path, "wb") as f:
            f.write(bmp(width // 16, height // 16, (self.floor * 40, 0, 0)))
        return 1

    @dbus.service.method(IFACE)
    def Finish(self):
        log("finish")

    @dbus.service.method(IFACE, out_signature="aq")
    def StoreyDimensions(self):
        # q1..q14: q6 = 2600, q7 = 2500, q8 = 2700, q9 = 2800, q10 = 400, q11 = 2100
        return [0, 0, 0, 0, 0, 2600, 2500, 2700, 2800, 400, 2100, 0, 0, 0]


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(SERVICE, bus)
    Madori(bus)
    log("ready")
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
