"""An independent DXF reader and writer for the tests (Debian's python3-ezdxf).

  ezdxf_probe.py read FILE      prints what ezdxf finds in FILE, as JSON: the
                                recover and audit errors, layer names, texts and
                                the number of model-space entities by type.
  ezdxf_probe.py geometry OUT   writes a drawing of insertions (base point, scale,
                                rotation, mirroring, arrays, nesting), curves with
                                extrusion (0,0,-1), bulged and closed polylines,
                                a polyface mesh and texts to OUT (R2000), and
                                prints, in drawing order, the world geometry of
                                every entity once the insertions are exploded.
  ezdxf_probe.py forms DIR      writes one drawing in the text and the binary form
                                of R12 (CP932), R2000 (CP932) and R2018 (UTF-8)
                                into DIR as NAME.dxf and NAME-bin.dxf.
  ezdxf_probe.py binary IN OUT  writes the drawing of IN, as ezdxf reads it, to OUT
                                in the binary form (another program's binary DXF of
                                a drawing it was given).
"""
import json
import math
import sys

import ezdxf
from ezdxf import recover


def read(path):
    doc, auditor = recover.readfile(path)
    audit = doc.audit()
    msp = doc.modelspace()
    counts = {}
    texts = []
    for e in msp:
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
        if e.dxftype() == "TEXT":
            texts.append(e.dxf.text)
    print(json.dumps({
        "recover_errors": len(auditor.errors),
        "audit_errors": len(audit.errors),
        "layers": sorted(layer.dxf.name for layer in doc.layers),
        "texts": texts,
        "counts": counts,
        "version": doc.dxfversion,
        "encoding": doc.encoding,
    }))


def build(doc):
    msp = doc.modelspace()
    leaf = doc.blocks.new("LEAF", base_point=(2, 1))
    leaf.add_line((2, 1), (7, 3))
    leaf.add_arc((4, 4), 2, 30, 200)
    leaf.add_lwpolyline([(0, 0, 0.5), (3, 0, 0), (3, 2, -1), (0, 2, 0)], format="xyb", close=True)
    leaf.add_text("葉", dxfattribs={"insert": (1, 1), "height": 0.5, "rotation": 15})
    # Scaled unevenly only where ezdxf keeps every entity of its kind (curves would turn into ellipses).
    lines = doc.blocks.new("LINES", base_point=(1, -1))
    lines.add_line((0, 0), (4, 5))
    lines.add_lwpolyline([(0, 0), (2, 1), (5, -1)])
    lines.add_text("線", dxfattribs={"insert": (2, 2), "height": 0.7, "rotation": 5})
    middle = doc.blocks.new("MIDDLE", base_point=(-1, 1))
    middle.add_blockref("LINES", (3, 2), dxfattribs={"xscale": 2, "yscale": 0.5, "rotation": 30})
    middle.add_blockref("LEAF", (-3, 2), dxfattribs={"xscale": 0.5, "yscale": 0.5, "rotation": 60})
    middle.add_circle((0, 0), 1.5)
    top = doc.blocks.new("TOP", base_point=(0.5, 0.5))
    top.add_blockref("MIDDLE", (10, 0), dxfattribs={"rotation": -45, "xscale": -1, "yscale": 1})

    msp.add_blockref("LINES", (100, 50), dxfattribs={"xscale": 3, "yscale": 2, "rotation": 40})
    msp.add_blockref("LEAF", (100, 50), dxfattribs={"xscale": 3, "yscale": 3, "rotation": 40})
    msp.add_blockref("LEAF", (0, 0), dxfattribs={"xscale": -1.5, "yscale": 1.5, "rotation": 10})
    array = msp.add_blockref("LEAF", (-50, 20), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})
    array.dxf.column_count = 3
    array.dxf.row_count = 2
    array.dxf.column_spacing = 15
    array.dxf.row_spacing = 8
    msp.add_blockref("TOP", (200, -30), dxfattribs={"rotation": 70, "xscale": 1.2, "yscale": 1.2})
    down = {"extrusion": (0, 0, -1)}
    msp.add_arc((5, 6), 3, 10, 120, dxfattribs=down)
    msp.add_circle((-4, 2), 2.5, dxfattribs=down)
    msp.add_lwpolyline([(1, 1, 0), (6, 1, 0.4), (6, 4, 0)], format="xyb", dxfattribs=down)
    msp.add_text("下", dxfattribs={"insert": (3, -2), "height": 1, "rotation": 20, "extrusion": (0, 0, -1)})
    msp.add_blockref("LEAF", (30, 30), dxfattribs={"rotation": 25, "extrusion": (0, 0, -1)})
    msp.add_polyline2d([(0, 0), (10, 0), (10, 10)], close=True)
    mesh = msp.add_polyface()
    mesh.append_face([(0, 0, 0), (4, 0, 0), (4, 4, 0), (0, 4, 0)])
    mesh.append_face([(4, 0, 0), (8, 0, 0), (8, 4, 0)])


def build_plain(doc):
    """A drawing every version holds: Japanese layers and texts, curves, a 2D polyline and an insertion."""
    doc.layers.add("壁 A", color=3)
    msp = doc.modelspace()
    block = doc.blocks.new("机", base_point=(1, 1))
    block.add_line((1, 1), (5, 3), dxfattribs={"layer": "壁 A"})
    block.add_circle((3, 2), 1.25)
    msp.add_blockref("机", (100, 50), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30})
    msp.add_line((0, 0), (1234.5678901234, -0.000125), dxfattribs={"layer": "壁 A", "color": 1})
    msp.add_arc((5, 6), 3, 10, 120, dxfattribs={"linetype": "DASHED"})
    msp.add_text("会議室 ①", dxfattribs={"insert": (3, -2), "height": 2.5, "rotation": 20, "layer": "文字"})
    msp.add_polyline2d([(0, 0), (10, 0), (10, 10)], close=True)


def forms(folder):
    for name, version in (("r12", "R12"), ("r2000", "R2000"), ("r2018", "R2018")):
        doc = ezdxf.new(version)
        if version != "R2018":
            doc.encoding = "cp932"
        build_plain(doc)
        doc.saveas(f"{folder}/{name}.dxf")
        doc.saveas(f"{folder}/{name}-bin.dxf", fmt="bin")


def binary(source, out):
    doc, _ = recover.readfile(source)
    doc.saveas(out, fmt="bin")


def world(e):
    t = e.dxftype()
    if t == "LINE":
        return {"type": t, "points": [list(e.dxf.start)[:2], list(e.dxf.end)[:2]]}
    if t in ("ARC", "CIRCLE"):
        ocs = e.ocs()
        out = {"type": t, "center": list(ocs.to_wcs(e.dxf.center))[:2], "radius": e.dxf.radius}
        if t == "ARC":
            out["points"] = [list(e.start_point)[:2], list(e.end_point)[:2]]
        return out
    if t == "ELLIPSE":
        return None
    if t == "LWPOLYLINE":
        return {"type": t, "points": [list(p)[:2] for p in e.vertices_in_wcs()]}
    if t == "POLYLINE":
        if e.is_poly_face_mesh:
            return {"type": "FACES", "points": [list(v.dxf.location)[:2] for v in e.vertices if not v.is_face_record]}
        return {"type": t, "points": [list(e.ocs().to_wcs(v.dxf.location))[:2] for v in e.vertices]}
    if t == "TEXT":
        return {"type": t, "anchor": list(e.ocs().to_wcs(e.dxf.insert))[:2], "text": e.dxf.text}
    return {"type": t}


def explode(entity, out):
    if entity.dxftype() == "INSERT":
        if entity.mcount > 1:
            for cell in entity.multi_insert():
                explode(cell, out)
            return
        for child in entity.virtual_entities():
            explode(child, out)
    else:
        out.append(world(entity))


def geometry(path):
    doc = ezdxf.new("R2000")
    build(doc)
    doc.saveas(path)
    out = []
    for e in doc.modelspace():
        explode(e, out)
    print(json.dumps(out, ensure_ascii=False))


if __name__ == "__main__":
    {"read": read, "geometry": geometry, "forms": forms, "binary": binary}[sys.argv[1]](*sys.argv[2:])
