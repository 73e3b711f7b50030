#!/usr/bin/python3
"""Reads a binary scene file (house.aer) front to back, independently of the writer, and
prints what it holds as JSON: the version, every section with its records, item references
resolved to the kind and id of the item they name, the node tree, the floor pictures and the
box. Texts are decoded from CP932. Exits 1 with a message when the file is cut short or has
bytes left over, or a reference leads nowhere."""
import json
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.at + size > len(self.data):
            raise ValueError("cut short at byte %d" % self.at)
        values = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += size
        return values

    def u8(self):
        return self.take("B")[0]

    def u16(self):
        return self.take("H")[0]

    def u32(self):
        return self.take("I")[0]

    def i32(self):
        return self.take("i")[0]

    def f32(self, n=1):
        values = self.take("%df" % n)
        return list(values) if n > 1 else values[0]

    def f64(self):
        return self.take("d")[0]

    def text(self):
        n = self.u32()
        if self.at + n > len(self.data):
            raise ValueError("text cut short at byte %d" % self.at)
        raw = self.data[self.at:self.at + n]
        self.at += n
        return raw.decode("cp932")


def extra(r):
    tag = r.i32()
    readers = {0: lambda: None, 1: lambda: bool(r.u8()), 2: lambda: struct.unpack("b", bytes([r.u8()]))[0],
               3: lambda: struct.unpack("h", struct.pack("H", r.u16()))[0], 4: r.i32, 5: r.i32, 6: r.u8, 7: r.u16,
               8: r.u32, 9: r.u32, 10: r.f32, 11: r.f64, 12: r.text}
    if tag not in readers:
        raise ValueError("attribute tag %d" % tag)
    return {"tag": tag, "value": readers[tag]()}


def read(data):
    r = Reader(data)
    out = {"version": [r.u32(), r.u32(), r.u32()]}
    items = []  # running number -> (kind, id)

    def ref(kind_wanted=None):
        index = r.i32()
        if index == -1:
            return None
        if index < 0 or index >= len(items):
            raise ValueError("reference %d to no item" % index)
        kind, ident = items[index]
        if kind_wanted and kind not in kind_wanted:
            raise ValueError("reference %d to a %s" % (index, kind))
        return {"index": index, "kind": kind, "id": ident}

    def section(kind, body):
        records = []
        for _ in range(r.u32()):
            record = {"id": r.text(), "name": r.text()}
            record.update(body())
            records.append(record)
            items.append((kind, record["id"]))
        out[kind + "s"] = records

    section("image", lambda: {"fileName": r.text()})
    section("material", lambda: {"colorB": r.f32(4), "colorA": r.f32(4), "colorC": r.f32(4), "colorD": r.f32(4),
                                 "shininess": r.f32(), "texture": ref({"image"})})
    section("light", lambda: {"lightType": r.i32(), "color1": r.f32(4), "color2": r.f32(4), "color3": r.f32(4),
                              "direction": r.f32(3), "params": r.f32(5)})
    section("camera", lambda: {"fieldOfView": r.f32(), "nearClip": r.f32(), "farClip": r.f32()})

    def geometry():
        g = {}
        n = r.u32()
        g["positions"] = [r.f32(3) for _ in range(n)]
        n = r.u32()
        g["normals"] = [r.f32(3) for _ in range(n)]
        n = r.u32()
        g["texCoords"] = [r.f32(2) for _ in range(n)]
        n = r.u32()
        g["triangles"] = [[r.u32(), r.u32(), r.u32()] for _ in range(n)]
        for t in g["triangles"]:
            if max(t) >= len(g["positions"]):
                raise ValueError("triangle beyond the positions")
        g["material"] = ref({"material"})
        return g

    section("geometry", geometry)

    def node():
        n = {"id": r.text(), "name": r.text(), "matrix": r.f32(16), "item": ref({"geometry", "light", "camera"})}
        keys = []
        attributes = {}
        for _ in range(r.u32()):
            key = r.text()
            keys.append(key)
            attributes[key] = extra(r)
        if [k.encode("cp932") for k in keys] != sorted(k.encode("cp932") for k in keys):
            raise ValueError("attributes out of order in node %s" % n["id"])
        n["attributes"] = attributes
        n["children"] = [node() for _ in range(r.u32())]
        return n

    out["nodes"] = [node() for _ in range(r.u32())]
    out["floorPictures"] = [{"fileName": r.text(), "floorNumber": r.i32()} for _ in range(r.u32())]
    out["box"] = r.f32(6)
    if r.at != len(data):
        raise ValueError("%d bytes left over" % (len(data) - r.at))
    return out


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        result = read(data)
    except (ValueError, UnicodeDecodeError) as error:
        print(str(error), file=sys.stderr)
        return 1
    json.dump(result, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
