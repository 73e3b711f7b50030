/*
 * Reads the table of named items behind the picture of a material picture file, and converts its
 * header and reflection records from and to bytes. Open or OpenBytes has to succeed first: they
 * fill m_trailer, where ReadHeader, ItemName and ItemData then look things up.
 * ReadMaterialPlacement runs the whole path for a caller, from opening the file to the checked
 * header and the reflection found by name.
 */
#include "platform/material/MaterialTable.h"

#include "platform/image/DibFormat.h"
#include "platform/m3d/M3dBytes.h"
#include "platform/numeric/CheckedConvert.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::material {

namespace {

using platform::image::kTrailerBlock;
using platform::image::TrailerEntry;
using platform::image::TrailerError;

const QString kHeaderItemName = QStringLiteral(u"貼付方法");
constexpr std::uint32_t kHeaderItemCategory = 2;
// Larger trailers (photos of many megabytes) are not read for their table.
constexpr qint64 kMaxTrailer = 64 * 1024 * 1024;

} // namespace

MaterialTableHeader MaterialTableHeader::FromRecord(const std::array<std::uint8_t, kHeaderRecordSize>& record)
{
    const QByteArray bytes(reinterpret_cast<const char*>(record.data()), qsizetype(record.size()));
    // From byte 12 on the fields follow each other without gaps up to byte 56, so the order of
    // these reads is the layout; one read out of turn shifts those after it.
    platform::m3d::ByteReader r(bytes, 12);
    MaterialTableHeader header;
    header.mappingKind = r.i32();
    header.mappingParameter = r.i32();
    header.tiling = r.i32();
    header.width = r.f64();
    header.height = r.f64();
    header.flags = r.i32();
    header.secondParameter = r.i32();
    header.opacity = r.f64();
    return header;
}

MaterialTableHeader MaterialTableHeader::Read(const std::array<std::uint8_t, kHeaderRecordSize>& record)
{
    MaterialTableHeader header = FromRecord(record);
    // The attach mode is settled before anything else, because IsTileSize depends on it and picks
    // the size limits below.
    if (header.tiling != kTiledAttachMode)
        header.tiling = 0;
    if (!header.IsTileSize() && header.mappingKind == kTiledMappingKind)
        header.mappingKind = 0;
    // A tile below a tenth of a millimetre, or a picture repeated more than a hundred thousand
    // times, draws a blur; neither fits the engine's floats past these.
    const bool tiles = header.IsTileSize();
    const double smallest = tiles ? 0.1 : 1e-5;
    const double largest = tiles ? 1e9 : 1e5;
    const double undamaged = tiles ? 1000 : 1;
    // Each size is judged alone and replaced, not moved to the nearest limit: 0.05 becomes 1000 as
    // a tile size but stays 0.05 as a repeat count.
    for (double* size : {&header.width, &header.height})
        if (!(*size >= smallest && *size <= largest))  // false for NaN
            *size = undamaged;
    // Other bits mean nothing to the engine; kept, they would let a later step of the flag word
    // (the 3D window adds 1) overflow.
    header.flags &= kTextureFlagBits;
    header.opacity = std::isfinite(header.opacity) && header.opacity >= 0 ? std::min(header.opacity, 1.0) : 1.0;
    return header;
}

std::array<std::uint8_t, kHeaderRecordSize> MaterialTableHeader::ToRecord() const
{
    platform::m3d::ByteWriter w;
    w.zeros(12);
    w.i32(mappingKind);
    w.i32(mappingParameter);
    w.i32(tiling);
    w.f64(width);
    w.f64(height);
    w.i32(flags);
    w.i32(secondParameter);
    w.f64(opacity);
    // 56 bytes are written by now; the zeros complete the record, so that the memcpy below has
    // record.size() bytes to take.
    w.zeros(qsizetype(kHeaderRecordSize) - w.size());
    std::array<std::uint8_t, kHeaderRecordSize> record{};
    std::memcpy(record.data(), w.data().constData(), record.size());
    return record;
}

std::optional<ReflectionRecord> ReflectionRecord::FromRecord(const QByteArray& record)
{
    platform::m3d::ByteReader r(record);
    ReflectionRecord reflection;
    reflection.value = r.i32();
    reflection.percent = r.u8();
    reflection.first = r.f32();
    reflection.second = r.f32();
    // The second float is not tested here, because HighlightSize gives 0 for a value it cannot
    // convert.
    if (!r.ok() || !std::isfinite(reflection.first))
        return std::nullopt;
    return reflection;
}

int ReflectionRecord::HighlightSize() const
{
    return platform::numeric::TruncatedOr(second, 0);
}

QByteArray ReflectionRecord::ToRecord() const
{
    platform::m3d::ByteWriter w;
    w.i32(value);
    w.u8(percent);
    w.f32(first);
    w.f32(second);
    return w.data();
}

bool MaterialTable::Open(const QString& path)
{
    // Closing first means a failed open does not leave the previous file's items behind.
    Close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the trailer is read: the picture in front of it is the engine's.
    platform::image::BITMAPFILEHEADER header;
    if (!header.Read(file.read(14)) || header.bfType != platform::image::kBmpSignature)
        return false;
    const qint64 size = file.size();
    // bfSize is the picture's declared length and so the trailer's start: a file of 1000 bytes
    // with bfSize 900 has a trailer of 100, and one with bfSize 1000 has none and fails. That test
    // comes first, so the subtraction is above zero.
    if (qint64(header.bfSize) >= size || size - qint64(header.bfSize) > kMaxTrailer || !file.seek(header.bfSize))
        return false;
    const QByteArray trailer = file.read(size - qint64(header.bfSize));
    // A short read fails like a bad trailer. The offset is 0 because this buffer starts at the
    // trailer; OpenBytes holds the whole file and passes bfSize instead.
    m_open = trailer.size() == size - qint64(header.bfSize) && m_trailer.Read(trailer, 0) == TrailerError::None;
    return m_open;
}

bool MaterialTable::OpenBytes(const QByteArray& file)
{
    Close();
    platform::image::BITMAPFILEHEADER header;
    if (!header.Read(file) || header.bfType != platform::image::kBmpSignature || header.bfSize >= quint64(file.size()))
        return false;
    m_open = m_trailer.Read(file, header.bfSize) == TrailerError::None;
    return m_open;
}

void MaterialTable::Close()
{
    m_trailer = {};
    m_open = false;
}

std::optional<std::array<std::uint8_t, kHeaderRecordSize>> MaterialTable::ReadHeader() const
{
    const TrailerEntry* found = nullptr;
    // There is no break, since a later match has to replace an earlier one.
    for (const TrailerEntry& entry : m_trailer.Entries())
        if (entry.category == kHeaderItemCategory && entry.type == kTrailerBlock && entry.name == kHeaderItemName)
            found = &entry;
    if (!found)
        return std::nullopt;
    // The header item has the block type, but its value carries no length in front, so it is taken
    // by its fixed size and not through Block as in ItemData.
    const std::optional<QByteArray> bytes = m_trailer.Fixed(*found, kHeaderRecordSize);
    if (!bytes)
        return std::nullopt;
    std::array<std::uint8_t, kHeaderRecordSize> record{};
    std::memcpy(record.data(), bytes->constData(), record.size());
    return record;
}

int MaterialTable::ItemCount() const
{
    return int(m_trailer.Entries().size());
}

QString MaterialTable::ItemName(int item) const
{
    if (item < 0 || item >= ItemCount())
        return {};
    return m_trailer.Entries()[std::size_t(item)].name;
}

std::optional<QByteArray> MaterialTable::ItemData(int item) const
{
    if (item < 0 || item >= ItemCount())
        return std::nullopt;
    const TrailerEntry& entry = m_trailer.Entries()[std::size_t(item)];
    if (entry.type != kTrailerBlock)
        return std::nullopt;
    return m_trailer.Block(entry);
}

std::optional<MaterialPlacement> ReadMaterialPlacement(const QString& path, const QString& reflectionName)
{
    MaterialTable table;
    if (!table.Open(path))
        return std::nullopt;
    const auto record = table.ReadHeader();
    if (!record)
        return std::nullopt;
    MaterialPlacement placement{MaterialTableHeader::Read(*record), std::nullopt};
    int found = -1;
    for (int item = 0; item < table.ItemCount(); ++item)
        if (table.ItemName(item) == reflectionName)
            found = item;
    // found is still -1 when no item has the name, and ItemData answers that with none. An empty
    // reflectionName asks for no reflection, even if an unnamed item matched. A missing reflection
    // does not spoil the placement.
    if (const std::optional<QByteArray> data = table.ItemData(found); data && !reflectionName.isEmpty())
        placement.reflection = ReflectionRecord::FromRecord(*data);
    return placement;
}

} // namespace platform::material
