// Both stored forms of the underlay: the archive of the old file format and
// the "Raster" storage of the document image hold the same field sequence,
// the pixels packed by runs. A stored underlay is read whole and checked
// before it replaces the one in memory.
#include "elements/raster/skRaster.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/storage/Stream.h"

#include <cstring>

namespace {

constexpr std::int32_t kVersion = 2;
constexpr std::int32_t kRaw = 0;
constexpr std::int32_t kPacked = 1;
constexpr std::uint16_t kPaletteVersion = 0x300;
// Runs hold at most 128 bytes: packed data expands at most 64 times (plus a run).
constexpr std::uint64_t kMaxExpansion = 64;

// --- run packing ---

QByteArray pack(const QByteArray& bits)
{
    QByteArray out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bits.constData());
    const qsizetype n = bits.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype run = 1;
        while (i + run < n && run < 128 && p[i + run] == p[i])
            ++run;
        if (run >= 3) {
            out.append(char(1 - run));
            out.append(char(p[i]));
            i += run;
            continue;
        }
        // Literal bytes up to the next run of three.
        qsizetype end = i;
        while (end < n && end - i < 128) {
            if (end + 2 < n && p[end] == p[end + 1] && p[end] == p[end + 2])
                break;
            ++end;
        }
        out.append(char(end - i - 1));
        out.append(bits.constData() + i, end - i);
        i = end;
    }
    return out;
}

// Expands runs until the input is used up or the output is full.
QByteArray unpack(const QByteArray& packed, std::uint32_t size)
{
    QByteArray out(qsizetype(size), '\0');
    auto* to = reinterpret_cast<std::uint8_t*>(out.data());
    const auto* from = reinterpret_cast<const std::uint8_t*>(packed.constData());
    const qsizetype n = packed.size();
    std::uint32_t filled = 0;
    qsizetype i = 0;
    while (i < n && filled < size) {
        const int control = std::int8_t(from[i++]);
        if (control >= 0) {
            const qsizetype count = std::min<qsizetype>({qsizetype(control) + 1, n - i, qsizetype(size - filled)});
            std::memcpy(to + filled, from + i, std::size_t(count));
            filled += std::uint32_t(count);
            i += control + 1;
        } else if (control != -128 && i < n) {
            const std::uint32_t count = std::min<std::uint32_t>(std::uint32_t(1 - control), size - filled);
            std::memset(to + filled, from[i++], count);
            filled += count;
        }
    }
    return out;
}

// --- the field sequence ---

class Writer
{
public:
    template <class T>
    void Put(T value)
    {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Put(const QByteArray& bytes) { m_bytes.append(bytes); }
    void Put(const RasterRect& r)
    {
        Put(r.left);
        Put(r.top);
        Put(r.right);
        Put(r.bottom);
    }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace

// Where the sequence is read from; every read fails rather than run past the end.
class RasterSource
{
public:
    virtual ~RasterSource() = default;
    virtual bool Block(std::uint64_t count, QByteArray& out) = 0;

    template <class T>
    bool Get(T& value)
    {
        QByteArray bytes;
        if (!Block(sizeof value, bytes))
            return false;
        std::memcpy(&value, bytes.constData(), sizeof value);
        return true;
    }
    bool Get(RasterRect& r) { return Get(r.left) && Get(r.top) && Get(r.right) && Get(r.bottom); }
};

namespace {

class ArchiveSource : public RasterSource
{
public:
    explicit ArchiveSource(CArchive& ar) : m_ar(ar) {}
    bool Block(std::uint64_t count, QByteArray& out) override
    {
        out = m_ar.ReadBytes(count); // throws, before allocating, when fewer remain
        return true;
    }

private:
    CArchive& m_ar;
};

class StreamSource : public RasterSource
{
public:
    explicit StreamSource(platform::storage::Stream& stream) : m_stream(stream) {}
    bool Block(std::uint64_t count, QByteArray& out) override { return m_stream.ReadBytes(count, out); }

private:
    platform::storage::Stream& m_stream;
};

} // namespace

QByteArray skRaster::StoredBytes() const
{
    Writer w;
    w.Put(kVersion);
    w.Put(kPacked);
    w.Put(m_bitCount);
    w.Put(m_resolutionUnit);
    w.Put(m_resolutionX);
    w.Put(m_resolutionY);
    w.Put(m_colorCount);
    // The display header and its table as they are (zeros where there is none).
    QByteArray header = m_displayHeader.left(qsizetype(platform::image::kInfoHeaderSize + 4ull * m_colorCount));
    header.append(QByteArray(qsizetype(platform::image::kInfoHeaderSize + 4ull * m_colorCount) - header.size(), '\0'));
    w.Put(header);
    w.Put(m_sourceSize);
    w.Put(m_sourceRect);
    w.Put(m_bitsSize);
    const QByteArray packed = pack(m_bits);
    w.Put(std::uint32_t(packed.size()));
    w.Put(packed);
    w.Put(m_rect);
    for (double v : {m_originX, m_originY, m_scale, m_pixelsPerMetreX, m_pixelsPerMetreY})
        w.Put(v);
    if (m_colorCount != 0) {
        w.Put(kPaletteVersion);
        w.Put(std::uint16_t(m_colorCount));
        for (const platform::image::PALETTEENTRY& e : m_palette) {
            const char entry[4] = {char(e.peRed), char(e.peGreen), char(e.peBlue), char(e.peFlags)};
            w.Put(QByteArray(entry, 4));
        }
    }
    return w.Bytes();
}

bool skRaster::ReadStored(RasterSource& in, bool archive)
{
    skRaster r;
    std::int32_t version = 0, compression = 0;
    if (!in.Get(version) || !in.Get(compression) || !in.Get(r.m_bitCount) || !in.Get(r.m_resolutionUnit)
        || !in.Get(r.m_resolutionX) || !in.Get(r.m_resolutionY) || !in.Get(r.m_colorCount)
        || !in.Block(platform::image::kInfoHeaderSize + 4ull * r.m_colorCount, r.m_displayHeader)
        || !in.Get(r.m_sourceSize))
        return false;
    // Source bytes follow only in archives of version 1; otherwise the source
    // is working storage that the next resampling fills, and is not made here.
    if (archive && version < 2 && !in.Block(r.m_sourceSize, r.m_sourceBits))
        return false;
    if (!in.Get(r.m_sourceRect) || !in.Get(r.m_bitsSize))
        return false;
    if (compression == kRaw) {
        if (!in.Block(r.m_bitsSize, r.m_bits))
            return false;
    } else if (compression == kPacked) {
        std::uint32_t packedSize = 0;
        QByteArray packed;
        if (!in.Get(packedSize) || !in.Block(packedSize, packed)
            || r.m_bitsSize > kMaxExpansion * (std::uint64_t(packedSize) + 2))
            return false;
        r.m_bits = unpack(packed, r.m_bitsSize);
    }
    if (!in.Get(r.m_rect) || !in.Get(r.m_originX) || !in.Get(r.m_originY) || !in.Get(r.m_scale)
        || !in.Get(r.m_pixelsPerMetreX) || !in.Get(r.m_pixelsPerMetreY))
        return false;
    if (r.m_colorCount != 0) {
        std::uint16_t paletteVersion = 0, count = 0;
        QByteArray entries;
        if (!in.Get(paletteVersion) || !in.Get(count) || !in.Block(4ull * count, entries))
            return false;
        for (std::uint16_t i = 0; i < count; ++i) {
            const auto* e = reinterpret_cast<const std::uint8_t*>(entries.constData()) + 4 * i;
            r.m_palette.push_back({e[0], e[1], e[2], e[3]});
        }
    }
    // Pixels the drawing and the calibration can work on, or none at all.
    if (!r.m_bits.isEmpty() && !r.IsConsistent())
        return false;
    TakeOver(r);
    return true;
}

void skRaster::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const QByteArray bytes = StoredBytes();
        ar.Write(bytes.constData(), bytes.size());
        return;
    }
    ArchiveSource source(ar);
    if (!ReadStored(source, true))
        throw CArchiveException(CArchiveException::badIndex);
}

bool skRaster::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    if (!skData::EnterStorage(storage, u"Raster", save))
        return true;
    const IndexedName name = IndexedElementName(u"Raster", index);
    bool complete = true;
    if (const auto stream = skData::OpenStream(storage, name, save)) {
        if (save) {
            stream->WriteBytes(StoredBytes());
            stream->Commit();
        } else {
            StreamSource source(*stream);
            complete = ReadStored(source, false);
        }
    }
    skData::CommitAndLeave(storage);
    return complete;
}
