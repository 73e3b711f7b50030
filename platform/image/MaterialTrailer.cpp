/*
 * Reads the named attributes and photos appended to a BMP file into one record.
 * ReadMaterialAttributes finds the trailer from the size in the BMP header, MaterialTrailer::Read
 * checks the layout and copies the descriptors and value area, and fillMaterialAttributes matches
 * descriptors to fields by category, type and name. Values are bounds-checked only when fetched,
 * so a bad offset in an unrecognised descriptor does no harm to the rest. Read must succeed before
 * values are fetched, since they come from the copy it keeps.
 */
#include "platform/image/MaterialTrailer.h"

#include "platform/image/DibFormat.h"

#include <algorithm>
#include <cstring>

namespace platform::image {

namespace {

// Most photo descriptors kept while the photo count has not come yet.
constexpr std::size_t kPhotosBeforeCount = 32;
constexpr std::size_t kDescriptorNameOffset = 32;
// Counted in UTF-16 units: 32 units take 64 bytes, which from offset 32 end exactly at the 96
// bytes of a descriptor.
constexpr std::size_t kDescriptorNameUnits = 32;

// Stops at a NUL or after the given number of units, so a name that fills its whole field needs no
// NUL. The caller must make sure that 2 * units bytes can be read.
QString trailerUtf16(const std::uint8_t* p, std::size_t units)
{
    QString text;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = char16_t(ReadU16(p + 2 * i));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

// Where each recognised text goes in the record, by descriptor name.
struct TrailerTextField
{
    const char16_t* name;
    QString MaterialAttributes::* field;
};

constexpr TrailerTextField kTrailerTexts[] = {
    {u"コメント", &MaterialAttributes::comment},    {u"名称", &MaterialAttributes::name},
    {u"型番", &MaterialAttributes::number},         {u"備考", &MaterialAttributes::remarks},
    {u"メーカー名", &MaterialAttributes::makerName}, {u"シリーズ", &MaterialAttributes::series},
    {u"品名", &MaterialAttributes::productName},    {u"色", &MaterialAttributes::colour},
    {u"価格単位", &MaterialAttributes::priceUnit},  {u"サイズW", &MaterialAttributes::width},
    {u"サイズD", &MaterialAttributes::depth},       {u"サイズT", &MaterialAttributes::height},
    {u"特徴", &MaterialAttributes::features},       {u"材質", &MaterialAttributes::material},
    {u"スタイル", &MaterialAttributes::style},
};

// This name itself begins with kPhotoPrefix, so the test for photo blocks has to exclude it.
const QString kPhotoCountName = QStringLiteral(u"施工写真の数");
const QString kPhotoPrefix = QStringLiteral(u"施工写真");

} // namespace

TrailerError MaterialTrailer::Read(QByteArrayView bytes, std::size_t at)
{
    m_entries.clear();
    m_values.clear();
    const std::size_t size = std::size_t(bytes.size());
    // The first comparison keeps size - at from wrapping in the second.
    if (at > size || size - at < kTrailerHeaderSize)
        return TrailerError::Truncated;
    const std::uint8_t* t = bytesOf(bytes) + at;
    if (trailerUtf16(t, 3) != QLatin1String("MTB"))
        return TrailerError::Signature;
    const std::uint64_t tableOffset = ReadU32(t + 12);
    const std::uint64_t count = ReadU32(t + 28);
    const std::uint64_t valueLength = ReadU32(t + 32);
    const std::uint64_t available = size - at;
    // In 64 bits neither the product nor the sum of these 32-bit fields can overflow. A table at
    // 36 with 2 descriptors ends at 36 + 2 * 96 = 228, and a value area of 50 bytes then needs 278
    // bytes from the trailer's start.
    const std::uint64_t tableEnd = tableOffset + count * kDescriptorSize;
    if (tableEnd > available || valueLength > available - tableEnd)
        return TrailerError::Table;

    // The table is known to fit in the bytes by now, so a false count cannot ask for more memory
    // than the file's size justifies.
    m_entries.reserve(std::size_t(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* d = t + tableOffset + i * kDescriptorSize;
        TrailerEntry entry;
        entry.category = ReadU32(d);
        entry.type = ReadU32(d + 4);
        entry.valueOffset = ReadU32(d + 12);
        entry.integer = std::int32_t(ReadU32(d + 20));
        entry.name = trailerUtf16(d + kDescriptorNameOffset, kDescriptorNameUnits);
        m_entries.push_back(std::move(entry));
    }
    // A deep copy, so the values stay readable after the caller's bytes are gone.
    m_values = bytes.sliced(qsizetype(at + tableEnd), qsizetype(valueLength)).toByteArray();
    return TrailerError::None;
}

std::optional<QString> MaterialTrailer::Text(const TrailerEntry& entry) const
{
    const std::size_t size = std::size_t(m_values.size());
    const auto* p = reinterpret_cast<const std::uint8_t*>(m_values.constData());
    QString text;
    // An offset beyond the area, an odd last byte or a missing NUL all end the loop and give no
    // text, while a NUL at the offset itself gives an empty one.
    for (std::size_t at = entry.valueOffset; at + 2 <= size; at += 2) {
        const char16_t unit = char16_t(ReadU16(p + at));
        if (unit == 0)
            return text;
        text.append(QChar(unit));
    }
    return std::nullopt;
}

std::optional<QByteArray> MaterialTrailer::Block(const TrailerEntry& entry) const
{
    const std::uint64_t size = std::uint64_t(m_values.size());
    const std::uint64_t at = entry.valueOffset;
    // The 8 bytes are the unread four and the length. With an area of 30 bytes and an offset of 10
    // the length is read at 14 and the data starts at 18, so at most 12 bytes fit. Passing this
    // test also keeps size - at - 8 from wrapping.
    if (at + 8 > size)
        return std::nullopt;
    const std::uint64_t length = ReadU32(reinterpret_cast<const std::uint8_t*>(m_values.constData()) + at + 4);
    if (length > size - at - 8)
        return std::nullopt;
    return m_values.mid(qsizetype(at + 8), qsizetype(length));
}

std::optional<QByteArray> MaterialTrailer::Fixed(const TrailerEntry& entry, std::size_t length) const
{
    const std::uint64_t size = std::uint64_t(m_values.size());
    if (std::uint64_t(entry.valueOffset) + length > size)
        return std::nullopt;
    return m_values.mid(qsizetype(entry.valueOffset), qsizetype(length));
}

namespace {

// The record from a read trailer: recognised descriptors fill their fields,
// the later of two equal names counting.
TrailerError fillMaterialAttributes(const MaterialTrailer& trailer, MaterialAttributes& record, bool photosWanted)
{
    // Points into the trailer's own entries, which stay in place because the trailer is not
    // changed here.
    std::vector<const TrailerEntry*> photoEntries;
    bool countSeen = false;
    for (const TrailerEntry& entry : trailer.Entries()) {
        if (entry.category == 1 && entry.type == kTrailerText) {
            for (const TrailerTextField& field : kTrailerTexts) {
                if (entry.name != QStringView(field.name))
                    continue;
                std::optional<QString> text = trailer.Text(entry);
                if (!text)
                    return TrailerError::Value;
                record.*field.field = std::move(*text);
            }
        } else if (entry.category == 1 && entry.type == kTrailerInteger) {
            if (entry.name == u"金額")
                record.amount = entry.integer;
            else if (entry.name == u"集計対象")
                record.aggregate = std::uint32_t(entry.integer);
            else if (entry.name == kPhotoCountName) {
                record.photoCount = entry.integer;
                countSeen = true;
            }
        } else if (entry.category == 2 && entry.type == kTrailerBlock && entry.name == u"貼付方法") {
            const std::optional<QByteArray> block = trailer.Fixed(entry, kAttachBlockSize);
            if (!block)
                return TrailerError::Value;
            std::memcpy(record.attach.data(), block->constData(), kAttachBlockSize);
        } else if (entry.category == 1 && entry.type == kTrailerBlock && entry.name.startsWith(kPhotoPrefix)
                   && entry.name != kPhotoCountName) {
            // Once the count is known it limits the candidates, a negative one counting as zero.
            // Before that up to 32 are held, and the loop below cuts them to the count: 5 photos
            // followed by a count of 3 yield at most 3.
            const std::size_t limit =
                countSeen ? std::size_t(std::max(record.photoCount, 0)) : kPhotosBeforeCount;
            if (photoEntries.size() < limit)
                photoEntries.push_back(&entry);
        }
    }
    // Photo blocks are not opened when unwanted, so a damaged one is then no error; photoCount
    // stays in the record either way.
    if (!photosWanted || record.photoCount <= 0)
        return TrailerError::None;
    for (const TrailerEntry* entry : photoEntries) {
        if (record.photos.size() >= std::size_t(record.photoCount))
            break;
        std::optional<QByteArray> photo = trailer.Block(*entry);
        if (!photo)
            return TrailerError::Value;
        // An empty photo still used up its place among the candidates: with a count of 3 read
        // first and one of three blocks empty, two photos result.
        if (!photo->isEmpty())
            record.photos.push_back(std::move(*photo));
    }
    return TrailerError::None;
}

} // namespace

TrailerError ReadMaterialAttributes(QByteArrayView file, MaterialAttributes& record, bool photosWanted,
                                    bool& hasTrailer)
{
    record = MaterialAttributes();
    hasTrailer = false;
    BITMAPFILEHEADER header;
    if (!header.Read(file) || header.bfType != kBmpSignature)
        return TrailerError::NotBmp;
    const std::uint64_t size = std::uint64_t(file.size());
    if (header.bfSize > size)
        return TrailerError::Truncated;
    // A file of 1000 bytes with a declared size of 1000 has no trailer and keeps the default
    // record; with 1200 bytes the trailer is read from offset 1000.
    if (header.bfSize == size)
        return TrailerError::None;
    // Set before parsing, so it stays true when the extra bytes turn out to be no valid trailer.
    hasTrailer = true;
    MaterialTrailer trailer;
    TrailerError error = trailer.Read(file, header.bfSize);
    if (error == TrailerError::None)
        error = fillMaterialAttributes(trailer, record, photosWanted);
    // Fields filled before the failing descriptor are dropped, so the caller never sees a
    // half-read record.
    if (error != TrailerError::None)
        record = MaterialAttributes();
    return error;
}

} // namespace platform::image
