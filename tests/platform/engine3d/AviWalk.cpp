/*
 * Walks a byte array as nested RIFF chunks, recursing into each list, and fills an AviWalk with
 * header fields, index counts and frame positions. The first structural error goes into w.error,
 * which ends the loop at each level, while whatever was gathered before it stays in the result.
 * Frame data offsets and index entries are collected apart and compared after the walk, so an
 * index may stand before or after the frames it names.
 */
#include "AviWalk.h"

#include <QtEndian>

#include <set>

namespace {

quint32 u32(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint64 u64(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint64>(b.constData() + at);
}

std::string id(const QByteArray& b, qint64 at)
{
    return std::string(b.constData() + at, 4);
}

void walk(const QByteArray& b, qint64 begin, qint64 end, AviWalk& w, std::set<qint64>& frameData,
          std::vector<std::pair<qint64, quint32>>& ixEntries)
{
    for (qint64 at = begin; at < end && w.error.empty();) {
        if (at + 8 > end) {
            w.error = "chunk header past its parent at " + std::to_string(at);
            return;
        }
        const std::string kind = id(b, at);
        const quint32 size = u32(b, at + 4);
        const qint64 data = at + 8;
        // Widened to 64 bits before adding, so a size near four gigabytes cannot wrap round and
        // pass as lying inside the parent.
        if (data + qint64(size) > end) {
            w.error = kind + " chunk past its parent at " + std::to_string(at);
            return;
        }
        if (kind == "RIFF" || kind == "LIST") {
            if (size < 4) {
                w.error = "list without a type";
                return;
            }
            if (kind == "RIFF")
                w.riffForms.push_back(id(b, data));
            // The first four bytes of a list are its type, so its children start at data + 4.
            walk(b, data + 4, data + size, w, frameData, ixEntries);
        } else if (kind == "avih" && size >= 56) {
            w.avihFrames = u32(b, data + 16);
            w.avihWidth = u32(b, data + 32);
            w.avihHeight = u32(b, data + 36);
        } else if (kind == "strh" && size >= 56) {
            w.handler = id(b, data + 4);
            w.strhRate = u32(b, data + 24);
            w.strhLength = u32(b, data + 32);
        } else if (kind == "strf" && size >= 40) {
            const quint32 c = u32(b, data + 16);
            w.compression = c ? id(b, data + 16) : "BI_RGB";
        } else if (kind == "dmlh" && size >= 4) {
            w.dmlhFrames = u32(b, data);
        } else if (kind == "idx1") {
            w.idx1Entries = int(size / 16);
        } else if (kind == "indx" && size >= 24) {
            w.indxEntries = int(u32(b, data + 4));
        } else if (kind == "ix00" && size >= 24) {
            const quint32 n = u32(b, data + 4);
            const quint64 base = u64(b, data + 12);
            // The index has 24 bytes of header and 8 per entry: four entries need 56 bytes.
            // Checked before the loop reads them.
            if (24 + qint64(n) * 8 > qint64(size)) {
                w.error = "ix00 longer than its chunk";
                return;
            }
            w.ix00Entries += int(n);
            for (quint32 i = 0; i < n; ++i)
                ixEntries.emplace_back(qint64(base) + u32(b, data + 24 + i * 8), u32(b, data + 28 + i * 8));
        } else if (kind == "00db" || kind == "00dc") {
            w.frames.push_back({kind, at, size});
            // Index entries name the data, not the chunk header, so the data offset is what gets
            // remembered.
            frameData.insert(data);
        }
        // Chunks start on even offsets: a size of 5 moves on by 6.
        at = data + size + (size & 1);
    }
}

}  // namespace

AviWalk AviWalk::of(const QByteArray& file)
{
    AviWalk w;
    std::set<qint64> frameData;
    std::vector<std::pair<qint64, quint32>> ixEntries;
    walk(file, 0, file.size(), w, frameData, ixEntries);
    // A single miss turns the flag false for good; with no entries it stays true.
    for (const auto& [offset, size] : ixEntries)
        w.ix00PointsAtFrames = w.ix00PointsAtFrames && frameData.count(offset);
    return w;
}
