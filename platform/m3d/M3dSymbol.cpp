/*
 * Turns a block of tagged chunks into symbol records, and builds and checks such records.
 * parseSymbolBlock gives each chunk a reader bounded to its payload and collects the records in
 * chunk order. The record builders and symbolRecordFits must agree on offsets, as readM3dModel
 * rejects a model with a record that does not fit its kind. wireSymbol supplies plan outlines for
 * models that carry no symbols.
 */
#include "platform/m3d/M3dSymbol.h"

#include "platform/m3d/M3dBytes.h"

namespace platform::m3d {

namespace {

// Two f64 coordinates and one byte that is read and dropped: 8 + 8 + 1.
constexpr quint32 kLinsPointSize = 17;

SymbolDef fixedRecord(int kind, const QByteArray& bytes)
{
    return {kind, bytes};
}

// The count lands at byte 8 and the points start at 16, 24 bytes each with z as 0, so two points
// make 64 bytes. symbolRecordFits relies on these numbers.
QByteArray lineRecord(quint8 closed, quint8 filled, const std::vector<QPointF>& points)
{
    ByteWriter w;
    w.u8(closed);
    w.u8(filled);
    w.zeros(6);
    w.i32(qint32(points.size()));
    w.zeros(4);
    for (const QPointF& p : points) {
        w.f64(p.x());
        w.f64(p.y());
        w.f64(0);
    }
    return w.data();
}

// The points of a line chunk that has flagBytes flag bytes before its count, or false when the
// count does not match the chunk's length.
bool readLinsPoints(const QByteArray& block, qsizetype begin, quint32 length, quint32 flagBytes,
                    std::vector<QPointF>& points)
{
    ByteReader c(block, begin, begin + qsizetype(length));
    c.skip(flagBytes);
    const qint32 n = c.i32();
    // The sign is tested before the cast, and the length must match exactly; parseLins tells its
    // two layouts apart by this.
    if (!c.ok() || n < 0 || quint64(n) * kLinsPointSize != quint64(c.remaining()))
        return false;
    points.reserve(size_t(n));
    for (qint32 i = 0; i < n; ++i) {
        const double x = c.f64();
        const double y = c.f64();
        c.u8();
        points.emplace_back(x, y);
    }
    return c.ok();
}

// A line chunk: two flag bytes (closed, filled), then the count and points, or nothing more
// for a primitive without points. The cabinet wizard writes outlines with a single flag byte
// (closed); those are taken as closed and unfilled.
bool parseLins(const QByteArray& block, qsizetype begin, quint32 length, std::vector<SymbolDef>& defs)
{
    ByteReader c(block, begin, begin + qsizetype(length));
    const quint8 closed = c.u8();
    const quint8 filled = c.u8();
    std::vector<QPointF> points;
    if (length == 2 && c.ok()) {
        defs.push_back({SymbolLine, lineRecord(closed, filled, points)});
        return true;
    }
    // At most one layout can match: n points take 6 + 17n bytes with two flags and 5 + 17n with
    // one, so two points give 40 or 39.
    if (readLinsPoints(block, begin, length, 2, points)) {
        defs.push_back({SymbolLine, lineRecord(closed, filled, points)});
        return true;
    }
    points.clear();
    if (readLinsPoints(block, begin, length, 1, points)) {
        defs.push_back({SymbolLine, lineRecord(closed, 0, points)});
        return true;
    }
    return false;
}

bool parseChar(ByteReader& c, std::vector<SymbolDef>& defs)
{
    const double x = c.f64();
    const double y = c.f64();
    c.u8();
    const qint32 n = c.i32();
    // The text must fill the chunk exactly; leftover bytes reject it as a short chunk does.
    if (n < 0 || n != c.remaining())
        return false;
    defs.push_back(symbolText(x, y, c.bytes(quint64(n))));
    return c.ok();
}

// A count at `at` of items of `itemBytes` from `from`, all inside the record; with a NUL after
// them when `terminated`.
bool countedFits(const QByteArray& record, qsizetype at, qsizetype from, qsizetype itemBytes, bool terminated)
{
    ByteReader r(record, at);
    const qint32 n = r.i32();
    if (!r.ok() || n < 0)
        return false;
    const quint64 end = quint64(from) + quint64(n) * quint64(itemBytes);
    // Counting the NUL here makes the read of record[end] below stay in bounds. A text of 5 bytes
    // needs 32 + 5 + 1 = 38, with the NUL at byte 37.
    if (end + (terminated ? 1 : 0) > quint64(record.size()))
        return false;
    return !terminated || record[qsizetype(end)] == '\0';
}

} // namespace

// Sizes are minimums, so longer records pass: a colour needs 3 bytes though parseSymbolBlock
// stores 4. Kinds without a case are accepted unchecked.
bool symbolRecordFits(const SymbolDef& def)
{
    const QByteArray& r = def.record;
    switch (def.kind) {
    case SymbolLine: return countedFits(r, 8, 16, 24, false);
    case SymbolCircle: return r.size() >= 64;
    case SymbolArc: return r.size() >= 80;
    case SymbolText: return countedFits(r, 24, 32, 1, true);
    case SymbolFont: return countedFits(r, 0, 8, 1, true);
    case SymbolLineWidth:
    case SymbolTextHeight: return r.size() >= 8;
    case SymbolLineColor:
    case SymbolFillColor: return r.size() >= 3;
    case SymbolLineStyle:
    case SymbolHatch: return r.size() >= 1;
    default: return true;
    }
}

SymbolDef symbolLine(const std::vector<QPointF>& points, bool closed, bool filled)
{
    return {SymbolLine, lineRecord(closed ? 1 : 0, filled ? 1 : 0, points)};
}

SymbolDef symbolText(double x, double y, const QByteArray& text)
{
    ByteWriter w;
    w.f64(x);
    w.f64(y);
    w.f64(0);
    w.i32(qint32(text.size()));
    w.zeros(4);
    w.bytes(text);
    w.u8(0);
    return {SymbolText, w.data()};
}

bool parseSymbolBlock(const QByteArray& block, std::vector<SymbolDef>& defs)
{
    std::vector<SymbolDef> out;
    ByteReader r(block);
    while (r.remaining() > 0) {
        const QByteArray t = r.bytes(4);
        const quint32 length = r.u32();
        if (!r.need(length))
            return false;
        ByteReader c(block, r.pos(), r.pos() + qsizetype(length));
        // Moving r past the payload first means the next chunk starts where the length says,
        // however much c reads. Chunks with other tags are skipped this way.
        r.skip(length);
        bool ok = true;
        if (t == "LINS") {
            // parseLins takes the position instead of c because it may read the chunk again from
            // its start.
            ok = parseLins(block, c.pos(), length, out);
        } else if (t == "CHAR") {
            ok = parseChar(c, out);
        } else if (t == "PWDH" || t == "CHGT") {
            ok = length == 8;
            // A record of the wrong length is still pushed, but out is discarded when ok is false.
            out.push_back(fixedRecord(t == "PWDH" ? SymbolLineWidth : SymbolTextHeight, c.bytes(8)));
        } else if (t == "PSTL" || t == "BSTL") {
            ok = length == 1;
            out.push_back(fixedRecord(t == "PSTL" ? SymbolLineStyle : SymbolHatch, c.bytes(1)));
        } else if (t == "PCOL" || t == "BCOL") {
            ok = length == 3;
            out.push_back(fixedRecord(t == "PCOL" ? SymbolLineColor : SymbolFillColor, c.bytes(3) + '\0'));
        } else if (t == "FONT") {
            const qint32 n = c.i32();
            ok = n >= 0 && n == c.remaining();
            ByteWriter w;
            w.i32(n);
            w.zeros(4);
            // A negative n would become a huge unsigned length, so it is raised to 0 here; ok
            // already rejects the chunk.
            w.bytes(c.bytes(quint64(std::max(n, 0))));
            w.u8(0);
            out.push_back({SymbolFont, w.data()});
        }
        if (!ok || !c.ok())
            return false;
    }
    defs = std::move(out);
    return true;
}

std::vector<SymbolDef> wireSymbol(const M3dModel& model)
{
    if (!model.symbols.empty())
        return model.symbols;
    std::vector<SymbolDef> defs;
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        const Box3f b = model.nodeBounds(int(n));
        // An empty box has min 1 and max -1, which would otherwise draw a 2 by 2 square around the
        // origin.
        if (b.isEmpty())
            continue;
        // Four corners suffice because the closed flag joins the last to the first. nodeBounds
        // leaves out children, so a parent and child with meshes get a rectangle each.
        defs.push_back(symbolLine({{b.min.x, b.min.y}, {b.max.x, b.min.y}, {b.max.x, b.max.y}, {b.min.x, b.max.y}},
                                  true, false));
    }
    return defs;
}

} // namespace platform::m3d
