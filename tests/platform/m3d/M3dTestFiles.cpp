/*
 * Builds the inputs of the file access tests: small models made through the builder calls, and raw
 * blocks written field by field. symbolBlock frames its own two records with chunk and appends the
 * caller's bytes unchanged, so those must already be framed. The functions share no state.
 */
#include "M3dTestFiles.h"

#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dBytes.h"

#include <QFile>

using namespace platform::m3d;

namespace m3dtest {

M3dModel deskModel()
{
    M3dModel m;
    m.name = "desk";
    m.attribute = "Desk W120";
    m.maker = "Korvath";
    m.unitCode = 1;
    const int wood = addMaterial(m, "wood", 0xC8A070);
    const int root = addNode(m, "desk", -1, {});
    addBox(m, "top", root, {0, 0, 68}, {120, 70, 70}, wood);
    addBox(m, "leg", root, {0, 0, 0}, {4, 70, 68}, wood);
    return m;
}

M3dModel cabinetModel()
{
    M3dModel m;
    m.name = "cabinet";
    addBox(m, "body", addNode(m, "cabinet", -1, {}), {10, 20, 0}, {130, 80, 72}, -1);
    return m;
}

QByteArray definitionBlock(quint32 shift, quint8 placementCode, double placementHeight, quint8 unitCode,
                           const DefinitionBoundary& boundary)
{
    // The fixed fields before the skipped bytes take 125 bytes, so the placement code lies at 125
    // + shift and the unit code at 137 + shift; with a shift of 10 these are 135 and 147.
    ByteWriter w;
    w.u32(1);
    w.u32(10);
    w.u32(1);
    w.i32(-1);
    for (double v : boundary)
        w.f64(v);
    w.f64(90.0);
    w.u32(shift);
    w.u8(3);
    w.zeros(shift);
    w.u8(placementCode);
    w.f64(placementHeight);
    w.zeros(3);
    w.u8(unitCode);
    w.u8(0);
    return w.data();
}

QByteArray chunk(const char* tag, const QByteArray& payload)
{
    ByteWriter w;
    // Exactly four bytes are taken from tag, so it must hold at least four; the length after it
    // counts the payload alone.
    w.bytes(QByteArray(tag, 4));
    w.u32(quint32(payload.size()));
    w.bytes(payload);
    return w.data();
}

QByteArray symbolBlock(const QByteArray& chunks)
{
    ByteWriter h;
    h.u32(3);
    h.u32(1);
    ByteWriter s;
    s.u32(0);
    s.f64(0);
    s.f64(0);
    s.f64(1200);
    s.f64(700);
    s.zeros(3);
    s.u32(6);
    s.bytes("symbol");
    return chunk("MSYM", h.data()) + chunk("SYMB", s.data()) + chunks;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    // The path comes back even if the file could not be opened.
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace m3dtest
