#include "platform/material/MaterialTable.h"

#include "platform/image/DibFormat.h"
#include "platform/m3d/M3dBytes.h"

#include <QFile>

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
    if (!r.ok())
        return std::nullopt;
    return reflection;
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
    Close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the trailer is read: the picture in front of it is the engine's.
    platform::image::BITMAPFILEHEADER header;
    if (!header.Read(file.read(14)) || header.bfType != platform::image::kBmpSignature)
        return false;
    const qint64 size = file.size();
    if (qint64(header.bfSize) >= size || size - qint64(header.bfSize) > kMaxTrailer || !file.seek(header.bfSize))
        return false;
    const QByteArray trailer = file.read(size - qint64(header.bfSize));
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
    for (const TrailerEntry& entry : m_trailer.Entries())
        if (entry.category == kHeaderItemCategory && entry.type == kTrailerBlock && entry.name == kHeaderItemName)
            found = &entry;
    if (!found)
        return std::nullopt;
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

} // namespace platform::material
