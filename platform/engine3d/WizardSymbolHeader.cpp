/*
 * Rewrites the fixed-size symbol header of a scene as the definition block of a part file, whose
 * length varies with the name. The fields are first read at their fixed offsets, then written in
 * the block's own order, with the box's centre and size worked out on the way.
 */
#include "platform/engine3d/WizardSymbolHeader.h"

#include "platform/m3d/M3dBytes.h"

namespace platform::engine3d {

QByteArray DefinitionBlockFromSymbolHeader(const QByteArray& header)
{
    if (header.size() != kSymbolHeaderSize)
        return {};
    m3d::ByteReader in(header);
    const qint32 version = in.i32();
    const qint32 kind = in.i32();
    const qint32 kindFlag = in.i32();
    const qint32 symbolCode = in.i32();
    float box[6];
    for (float& v : box)
        v = in.f32();
    QByteArray name = header.mid(64, 256);
    // A name with no zero byte keeps all 256 bytes; one that starts with a zero comes out empty.
    name.truncate(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0'));
    m3d::ByteReader numbers(header, 320);
    const double angle = numbers.f64();
    const double placementHeight = numbers.f64();
    const quint8 marker = numbers.u8();
    const quint8 placementCode = numbers.u8();
    m3d::ByteReader unitAt(header, 341);
    const quint8 unitCode = unitAt.u8();

    // The definition block keeps its points with depth and height exchanged.
    auto point = [](m3d::ByteWriter& w, double x, double y, double z) {
        w.f64(x);
        w.f64(z);
        w.f64(y);
    };
    m3d::ByteWriter w;
    w.i32(version);
    w.i32(kind);
    w.i32(kindFlag);
    w.i32(symbolCode);
    point(w, box[0], box[1], box[2]);
    point(w, box[3], box[4], box[5]);
    // A box from x 2 to 6 gives centre 4 and, below, size 4; both are worked out in float before
    // they widen to double.
    point(w, (box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);
    point(w, box[3] - box[0], box[4] - box[1], box[5] - box[2]);
    w.f64(angle);
    w.u32(quint32(name.size()));
    w.bytes(name);
    w.u8(marker);
    w.u8(placementCode);
    w.f64(placementHeight);
    w.zeros(3);
    w.u8(unitCode);
    w.u8(0);
    return w.data();
}

}  // namespace platform::engine3d
