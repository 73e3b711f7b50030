/*
 * Reads and resizes a plan symbol through one record walker. Reading takes the first usable
 * rectangle but withholds it if the walk breaks off, so a successful read also shows that the
 * whole block can be walked. Rescaling starts with that read, derives one factor per axis and
 * edits a copy that replaces the caller's block only at the end. No record changes its length, and
 * records with other tags keep their bytes.
 */
#include "exchange/partsdata/PlanSymbolBlock.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

constexpr qsizetype kRecordHead = 8;
constexpr qsizetype kRectAt = 4;
constexpr qsizetype kPointCountAt = 2;
constexpr qsizetype kPointsAt = 6;
constexpr qsizetype kPointSize = 17;

// Goes through a 64-bit integer and memcpy because the stored doubles are little-endian and need
// not be aligned: points follow each other at 17-byte steps.
double symbolDouble(const char* at)
{
    double value = 0;
    const quint64 bits = qFromLittleEndian<quint64>(at);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void putSymbolDouble(double value, char* at)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, at);
}

// Every record with its tag, the index of its data and the data's length; false when a record
// reaches past the block.
bool walkSymbolRecords(const QByteArray& block,
                       const std::function<void(const QByteArray& tag, qsizetype data, qsizetype length)>& visit)
{
    qsizetype at = 0;
    while (at < block.size()) {
        if (block.size() - at < kRecordHead)
            return false;
        const quint32 length = qFromLittleEndian<quint32>(block.constData() + at + 4);
        // Compares with the room left instead of adding to the position, in 64 bits, so a huge
        // length cannot wrap round. In a 50-byte block a first record of length 42 just fits (50 -
        // 0 - 8), and 43 ends the walk.
        if (quint64(length) > quint64(block.size() - at - kRecordHead))
            return false;
        visit(block.mid(at, 4), at + kRecordHead, qsizetype(length));
        at += kRecordHead + qsizetype(length);
    }
    return true;
}

} // namespace

std::optional<PlanSymbolRect> ReadPlanSymbolRect(const QByteArray& block)
{
    std::optional<PlanSymbolRect> rect;
    const bool walked = walkSymbolRecords(block, [&](const QByteArray& tag, qsizetype data, qsizetype length) {
        // A rectangle needs 4 + 32 = 36 data bytes. A shorter "SYMB" record is passed over, and a
        // later one can still supply it.
        if (tag != "SYMB" || rect || length < kRectAt + 32)
            return;
        const char* at = block.constData() + data + kRectAt;
        rect = PlanSymbolRect{symbolDouble(at), symbolDouble(at + 8), symbolDouble(at + 16), symbolDouble(at + 24)};
    });
    return walked ? rect : std::nullopt;
}

bool RescalePlanSymbolBlock(QByteArray& block, double width, double depth, double unit, QString& note)
{
    const std::optional<PlanSymbolRect> rect = ReadPlanSymbolRect(block);
    if (!rect) {
        note = QStringLiteral("平面シンボルを読めないため、寸法を変更しませんでした");
        return false;
    }
    const double storedWidth = unit * (rect->x2 - rect->x1);
    const double storedDepth = unit * (rect->y2 - rect->y1);
    if (!(std::isfinite(width) && std::isfinite(depth) && width > 0 && depth > 0)) {
        note = QStringLiteral("平面シンボルの幅と奥行きは0より大きくしてください");
        return false;
    }
    if (!(std::isfinite(storedWidth) && std::isfinite(storedDepth)) || storedWidth == 0 || storedDepth == 0) {
        note = QStringLiteral("平面シンボルの大きさが0のため、寸法を変更しませんでした");
        return false;
    }
    // With unit 10 and stored x from -30 to 30 the stored width is 600. A new width of 900 gives
    // fx = 1.5, moves a point at x = 20 to 30 and sets the rectangle's x to -45 and 45.
    const double fx = width / storedWidth;
    const double fy = depth / storedDepth;
    QByteArray scaled = block;
    // data() detaches the copy, so the walk below reads tags and lengths from the untouched block
    // while the new values go into the copy. The pointer stays valid because the copy is never
    // resized.
    char* bytes = scaled.data();
    const auto scalePoint = [&](qsizetype at) {
        putSymbolDouble(symbolDouble(bytes + at) * fx, bytes + at);
        putSymbolDouble(symbolDouble(bytes + at + 8) * fy, bytes + at + 8);
    };
    bool rectDone = false;
    walkSymbolRecords(block, [&](const QByteArray& tag, qsizetype data, qsizetype length) {
        // Must pick the same record as ReadPlanSymbolRect, since the factors come from that one;
        // hence the same length test and the first match only.
        if (tag == "SYMB" && !rectDone && length >= kRectAt + 32) {
            rectDone = true;
            const double corners[4] = {-0.5 * width / unit, -0.5 * depth / unit, 0.5 * width / unit, 0.5 * depth / unit};
            for (int i = 0; i < 4; ++i)
                putSymbolDouble(corners[i], bytes + data + kRectAt + 8 * i);
        } else if (tag == "LINS" && length >= kPointsAt) {
            // Data of 57 bytes has room for (57 - 6) / 17 = 3 points, so a count of 5 still scales
            // only 3.
            const quint32 count = qFromLittleEndian<quint32>(bytes + data + kPointCountAt);
            // Only the points the record holds.
            const qsizetype held = std::min<qsizetype>(qsizetype(count), (length - kPointsAt) / kPointSize);
            for (qsizetype i = 0; i < held; ++i)
                scalePoint(data + kPointsAt + i * kPointSize);
        } else if (tag == "CHAR" && length >= 16) {
            // Only the position moves; what follows its 16 bytes keeps its values.
            scalePoint(data);
        }
    });
    block = scaled;
    return true;
}
