/*
 * Translates between the part file's records and the bytes of its blocks, without touching a file.
 * Fixed layouts go through ByteWriter and ByteReader, while the properties and size blocks go
 * through an in-memory archive. In both cases composer and parser must name the fields in the same
 * order, since nothing in the bytes identifies them. Parsers of outlines, properties and sizes
 * fill local values and hand them over only when everything was read; the bath merge parser fills
 * its result as it goes.
 */
#include "parts/partfile/PartBlockCodecs.h"

#include "core/skPrimitive.h"
#include "platform/classlib/MemArchive.h"
#include "platform/m3d/M3dBytes.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/NumberParse.h"

using platform::m3d::ByteReader;
using platform::m3d::ByteWriter;

namespace {

// Four letters and the terminating zero. The position of a tag is also the index into
// BathMergeSurfaces::surface, so reordering the tags would swap the surfaces.
constexpr char kBathTags[3][5] = {"WALL", "CEIL", "FLOR"};
// Back outlines are stored this far to the left and moved back on reading: x = 250 is written as
// -2750 and read as 250 again.
constexpr double kBackOutlineShift = 3000.0;

void writePoints(ByteWriter& w, const std::vector<skPoint>& points, double dx)
{
    w.u32(quint32(points.size()));
    for (const skPoint& p : points) {
        w.f64(p.x + dx);
        w.f64(p.y);
    }
}

// Reads one outline as the lambda in ComposeOutlineBlock writes it: side, point count, points and
// two closing numbers. The side byte decides whether the shift is undone. The points are handed
// over only when the outline is complete.
bool readOutline(ByteReader& r, quint8& side, std::vector<skPoint>& points)
{
    side = r.u8();
    const quint32 n = r.u32();
    // Each point takes 16 bytes; the count must fit the block before anything is allocated.
    if (!r.ok() || quint64(n) * 16 > quint64(r.remaining()))
        return false;
    std::vector<skPoint> read(n);
    const double dx = side == 1 ? kBackOutlineShift : 0.0;
    for (skPoint& p : read) {
        p.x = r.f64() + dx;
        p.y = r.f64();
    }
    // The two closing numbers are not kept, but they must be consumed so that a second outline
    // starts at the right byte and a block cut off here is refused.
    r.f64();
    r.f64();
    if (!r.ok())
        return false;
    points = std::move(read);
    return true;
}

} // namespace

namespace DefinitionBlock {

// The codes skip 5: mode 3 gives 4 and mode 4 gives 6. Any mode outside 1 to 4 is stored as 1, the
// code of mode 0.
std::uint8_t CodeOfMode(int mode)
{
    switch (mode) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 6;
    default: return 1;
    }
}

// Undoes CodeOfMode for the codes it writes. An unknown code such as 5 becomes mode 1, not mode 0.
int ModeOfCode(std::uint8_t code)
{
    switch (code) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 6: return 4;
    default: return 1;
    }
}

// The caller must pass four boundary points, as all four are read without a count. The height mode
// is stored as its code, not as its own number.
QByteArray Compose(const PointF_t boundary[4], int heightMode, double placementHeight)
{
    ByteWriter w;
    w.u32(1);
    w.u32(0);
    w.u32(0);
    w.i32(-1);
    for (int i = 0; i < 4; ++i) {
        w.f64(boundary[i].x);
        w.f64(boundary[i].y);
        w.f64(boundary[i].z);
    }
    w.f64(0.0);
    w.u32(0);
    w.u8(3);
    w.u8(CodeOfMode(heightMode));
    w.f64(placementHeight);
    w.zeros(5);
    return w.data();
}

// True only if a byte exists at kUnitAt + k. The sum is made in 64 bits, so a huge k from a
// damaged block cannot wrap round to a small offset. k is assigned even when the result is false.
bool Shift(const QByteArray& block, quint32& k)
{
    ByteReader r(block, kShiftAt);
    k = r.u32();
    return r.ok() && quint64(kUnitAt) + k < quint64(block.size());
}

} // namespace DefinitionBlock

QByteArray ComposeSymbolBlock(double width, double depth, const PrimitiveArray& primitives)
{
    ByteWriter w;
    w.bytes("MSYM");
    w.u32(8);
    w.u32(3);
    w.u32(1);
    w.bytes("SYMB");
    w.u32(49);
    w.u32(0);
    w.f64(0.0);
    w.f64(0.0);
    w.f64(width);
    w.f64(depth);
    w.zeros(3);
    w.u32(6);
    w.bytes("symbol");
    CMemFile file(w.data());
    // The shape blocks must follow the header, so the file is moved to its end before the first
    // primitive writes; otherwise they could overwrite it.
    file.Seek(0, CFile::end);
    for (qsizetype i = 0; i < primitives.GetSize(); ++i)
        primitives[i]->WriteShapeBlock(file);
    return file.Detach();
}

bool ComposeBathMergeBlock(const BathMergeSurfaces& surfaces, QByteArray& block)
{
    ByteWriter w;
    for (int i = 0; i < 3; ++i) {
        // The length field has 16 bits, so a surface of 65536 bytes or more cannot be stored. The
        // block is assigned only at the end and stays unchanged on refusal. An empty surface is
        // still written, with length 0.
        if (surfaces.surface[i].size() > 0xFFFF)
            return false;
        w.bytes(kBathTags[i]);
        w.u16(quint16(surfaces.surface[i].size()));
        w.bytes(surfaces.surface[i]);
    }
    w.bytes("EXIT");
    block = w.data();
    return true;
}

// Ends with 0 at EXIT or when fewer than four bytes are left. An unknown tag or a length beyond
// the remaining bytes gives 2, and surfaces read before that point stay assigned. A surface the
// block does not mention keeps its contents, and a repeated tag replaces the earlier one.
int ParseBathMergeBlock(const QByteArray& block, BathMergeSurfaces& surfaces)
{
    ByteReader r(block);
    while (r.remaining() >= 4) {
        const QByteArray tag = r.bytes(4);
        if (tag == "EXIT")
            return 0;
        int surface = -1;
        for (int i = 0; i < 3; ++i)
            if (tag == kBathTags[i])
                surface = i;
        const quint16 length = r.u16();
        if (surface < 0 || !r.ok() || length > r.remaining())
            return 2;
        surfaces.surface[surface] = r.bytes(length);
    }
    return 0;
}

QByteArray ComposeOutlineBlock(int kind, const std::vector<skPoint>& front, const std::vector<skPoint>& back,
                               double width, double depth)
{
    ByteWriter w;
    w.u32(1);
    // One side: the front, or the back alone.
    const bool backOnly = kind == OutlineBack;
    // The stored kind is 3 for two separate outlines, 2 for one outline serving both sides and 1
    // for a single side. Front and back alone both give 1, and the side byte of the outline tells
    // them apart.
    w.u8(quint8(kind == OutlineFrontAndBack ? 3 : kind == OutlineBothSides ? 2 : 1));
    w.u32(kind == OutlineFrontAndBack ? 2 : 1);
    const auto outline = [&](quint8 side, const std::vector<skPoint>& points) {
        w.u8(side);
        writePoints(w, points, side == 1 ? -kBackOutlineShift : 0.0);
        // The closing numbers are the negative half sizes: a part of 600 by 400 gives -300 and
        // -200.
        w.f64(-width / 2);
        w.f64(-depth / 2);
    };
    outline(backOnly ? 1 : 0, backOnly ? back : front);
    if (kind == OutlineFrontAndBack)
        outline(1, back);
    return w.data();
}

bool ParseOutlineBlock(const QByteArray& block, int& kind, std::vector<skPoint>& front, std::vector<skPoint>& back)
{
    ByteReader r(block);
    r.u32();
    const quint8 stored = r.u8();
    const quint32 count = r.u32();
    // Two outlines go with stored kind 3 and one with kinds 1 and 2. A block where the two
    // disagree, such as kind 3 with one outline, is refused before any points are read.
    if (!r.ok() || stored < 1 || stored > 3 || count < 1 || count > 2 || (count == 2) != (stored == 3))
        return false;
    std::vector<skPoint> first, second;
    quint8 side = 0, secondSide = 1;
    if (!readOutline(r, side, first) || (count == 2 && !readOutline(r, secondSide, second)))
        return false;
    // Only the lists that belong to the kind are assigned; for a front outline alone, back keeps
    // what the caller had in it.
    if (stored == 3) {
        kind = OutlineFrontAndBack;
        front = std::move(first);
        back = std::move(second);
    } else if (stored == 2) {
        kind = OutlineBothSides;
        front = std::move(first);
    } else if (side == 1) {
        kind = OutlineBack;
        back = std::move(first);
    } else {
        kind = OutlineFront;
        front = std::move(first);
    }
    return true;
}

// Grouping commas are removed before parsing, so "1,250" gives 1250.
double PriceOfText(const QString& text)
{
    return platform::text::toDouble(QString(text).remove(QLatin1Char(',')));
}

// A price of exactly zero gives an empty text. Others are rounded to whole units without grouping:
// 1249.6 becomes "1250".
QString TextOfPrice(double price)
{
    return price != 0.0 ? platform::text::format(u"%.0f", price) : QString();
}

QByteArray ComposePropertiesBlock(const PartPropertiesRecord& record)
{
    return StoreToBytes([&](CArchive& ar) {
        // The version written is 4 whatever record.version holds, because all the fields up to
        // total follow.
        ar << std::uint32_t(4) << record.reverse << record.kind;
        for (const QString& text : record.texts)
            ar << text;
        ar << record.width << record.depth << record.height << record.price << record.propertyCode;
        ar << record.sizeInfo << record.watt << record.total;
    });
}

bool ParsePropertiesBlock(const QByteArray& block, PartPropertiesRecord& record)
{
    PartPropertiesRecord read;
    if (!LoadFromBytes(block, [&](CArchive& ar) {
            ar >> read.version >> read.reverse >> read.kind;
            for (QString& text : read.texts)
                ar >> text;
            ar >> read.width >> read.depth >> read.height >> read.price >> read.propertyCode;
            // Each later version adds one field at the end. A version 2 block has sizeInfo but
            // neither watt nor total, which then keep the defaults of a new PartPropertiesRecord.
            if (read.version > 1)
                ar >> read.sizeInfo;
            if (read.version > 2)
                ar >> read.watt;
            if (read.version > 3)
                ar >> read.total;
        }))
        return false;
    record = std::move(read);
    return true;
}

QByteArray ComposeSizeBlock(const PartSizeRecord& record)
{
    return StoreToBytes([&](CArchive& ar) {
        ar << std::uint32_t(1);
        for (double v : record.planBox)
            ar << v;
        ar << record.solidArea << record.workArea << record.movableArea << record.allowedStorage;
    });
}

// The version is read only to reach the fields behind it. If the archive runs out of bytes the
// record stays as it was.
bool ParseSizeBlock(const QByteArray& block, PartSizeRecord& record)
{
    PartSizeRecord read;
    if (!LoadFromBytes(block, [&](CArchive& ar) {
            std::uint32_t version = 0;
            ar >> version;
            for (double& v : read.planBox)
                ar >> v;
            ar >> read.solidArea >> read.workArea >> read.movableArea >> read.allowedStorage;
        }))
        return false;
    record = read;
    return true;
}
