/*
 * Reads and writes the attribute table that follows a bitmap's own bytes. The reader finds the
 * trailer through the bitmap's size field, checks that descriptors and values fit in the file, and
 * then walks the descriptors for the two block entries it knows. The writer produces the trailer
 * alone, in the same layout, so it has to be placed right where the bitmap's size field says the
 * bitmap ends.
 */
#include "Wizerd/Carvelle/MaterialTable.h"

#include "platform/m3d/M3dBytes.h"
#include "platform/material/MaterialTableWriter.h"

#include <QFile>

namespace carvelle {

namespace {

using platform::m3d::ByteReader;
using platform::m3d::ByteWriter;

constexpr qsizetype kTrailerHeader = 40;
constexpr qsizetype kDescriptorSize = 96;
// The fields in use take the first 40 bytes; the writer fills the other 28 with zeros.
constexpr qsizetype kAttachSize = 68;
// An integer of 4 bytes, one byte and two reals of 4 bytes each.
constexpr qsizetype kReflectionSize = 13;
constexpr quint32 kCategoryText = 1;
constexpr quint32 kCategoryBlock = 2;
constexpr quint32 kTypeBlock = 4;
// Larger material pictures are not read for their table.
constexpr qint64 kMaxMaterialPicture = 64 * 1024 * 1024;

const QString kAttachName = QStringLiteral(u"貼付方法");
const QString kReflectionName = QStringLiteral(u"反射方法");

// Reads up to 32 little-endian UTF-16 units and stops at the first zero. The caller must know that
// 64 bytes from `at` exist; in a checked descriptor they are its bytes 32 to 95.
QString descriptorName(const QByteArray &bytes, qsizetype at)
{
    QString name;
    for (qsizetype i = 0; i + 1 < 64; i += 2) {
        const char16_t unit = char16_t(quint8(bytes[at + i]) | (quint8(bytes[at + i + 1]) << 8));
        if (unit == 0)
            break;
        name.append(QChar(unit));
    }
    return name;
}

TextureAttach readAttach(const QByteArray &bytes, qsizetype at)
{
    ByteReader r(bytes, at, at + kAttachSize);
    TextureAttach a;
    a.kind = r.i32();
    a.parameter = r.i32();
    a.flags = r.i32();
    a.further = r.i32();
    a.opacity = r.f32();
    a.fitFlag = r.i32();
    a.tileWidth = r.f64();
    a.tileHeight = r.f64();
    return a;
}

} // namespace

std::optional<MaterialTable> ReadMaterialTable(const QByteArray &file)
{
    ByteReader head(file);
    if (head.u16() != 0x4D42)
        return std::nullopt;
    // The size stored in the bitmap header is where the trailer starts; a value below 14 would lie
    // inside that file header.
    const quint32 bitmapSize = head.u32();
    const qsizetype trailer = qsizetype(bitmapSize);
    if (bitmapSize < 14 || trailer + kTrailerHeader > file.size() || file.mid(trailer, 6) != QByteArray("M\0T\0B\0", 6))
        return std::nullopt;
    ByteReader t(file, trailer + 12);
    const quint32 tableOffset = t.u32();
    ByteReader counts(file, trailer + 28);
    const quint32 count = counts.u32();
    const quint32 valueLength = counts.u32();
    // The table offset counts from the trailer's start. The sums are made in 64 bits, so a huge
    // count from a damaged file cannot wrap round and pass the size check.
    const quint64 table = quint64(trailer) + tableOffset;
    const quint64 values = table + quint64(count) * kDescriptorSize;
    if (!t.ok() || !counts.ok() || values + valueLength > quint64(file.size()))
        return std::nullopt;

    MaterialTable result;
    bool attached = false;
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype at = qsizetype(table + quint64(i) * kDescriptorSize);
        ByteReader d(file, at, at + kDescriptorSize);
        const quint32 category = d.u32();
        const quint32 type = d.u32();
        d.u32();
        // Offsets count from the start of the values. Held in 64 bits, an offset near the 32-bit
        // limit still fails the range checks below.
        const quint64 offset = d.u32();
        const QString name = descriptorName(file, at + 32);
        if (category != kCategoryBlock || type != kTypeBlock)
            continue;
        // A later entry of the same name counts.
        if (name == kAttachName && offset + kAttachSize <= valueLength) {
            result.attach = readAttach(file, qsizetype(values + offset));
            attached = true;
        } else if (name == kReflectionName && offset + 8 <= valueLength) {
            ByteReader block(file, qsizetype(values + offset), qsizetype(values + valueLength));
            block.u32();
            // The block has an unused word, a length and then the data. A length above 13 is
            // accepted and the surplus ignored; a shorter one, or one past the end of the values,
            // skips the entry.
            const quint32 length = block.u32();
            if (!block.ok() || length < kReflectionSize || length > quint64(block.remaining()))
                continue;
            TextureReflection reflection;
            reflection.kind = block.i32();
            reflection.percent = block.u8();
            reflection.strength = block.f32();
            reflection.size = block.f32();
            result.reflection = reflection;
        }
    }
    // The attach block is required, while a missing reflection merely leaves that member empty.
    if (!attached)
        return std::nullopt;
    return result;
}

std::optional<MaterialTable> ReadMaterialTableFile(const QString &path)
{
    QFile file(path);
    // The size is tested before readAll, so an oversized file is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMaterialPicture)
        return std::nullopt;
    return ReadMaterialTable(file.readAll());
}

QByteArray WriteMaterialTable(const MaterialTable &table)
{
    // The values are built first because the header needs their total size and the reflection's
    // descriptor needs its offset, which is 68, right after the attach block.
    ByteWriter values;
    ByteWriter attach;
    attach.i32(table.attach.kind);
    attach.i32(table.attach.parameter);
    attach.i32(table.attach.flags);
    attach.i32(table.attach.further);
    attach.f32(table.attach.opacity);
    attach.i32(table.attach.fitFlag);
    attach.f64(table.attach.tileWidth);
    attach.f64(table.attach.tileHeight);
    attach.zeros(kAttachSize - attach.size());
    values.bytes(attach.data());
    const qsizetype reflectionAt = values.size();
    if (table.reflection) {
        values.u32(0);
        values.u32(quint32(kReflectionSize));
        values.i32(table.reflection->kind);
        values.u8(table.reflection->percent);
        values.f32(table.reflection->strength);
        values.f32(table.reflection->size);
    }
    ByteWriter w;
    w.bytes(QByteArray("M\0T\0B\0", 6));
    // The 6 bytes of the mark and these 6 zeros put the table offset at 12; 12 zeros after it put
    // the count at 28 and the values' size at 32, where ReadMaterialTable looks for them.
    w.zeros(6);
    w.u32(quint32(kTrailerHeader));
    w.zeros(12);
    // The name's text entry and the attach block are always written, the reflection only when
    // present.
    w.u32(table.reflection ? 3 : 2);
    w.u32(quint32(values.size()));
    w.zeros(kTrailerHeader - w.size());
    w.bytes(platform::material::WriteMaterialDescriptor(kCategoryText, 1, 0, QStringLiteral(u"名称")));
    w.bytes(platform::material::WriteMaterialDescriptor(kCategoryBlock, kTypeBlock, 0, kAttachName));
    if (table.reflection)
        w.bytes(platform::material::WriteMaterialDescriptor(kCategoryBlock, kTypeBlock, quint32(reflectionAt),
                                                            kReflectionName));
    w.bytes(values.data());
    return w.data();
}

} // namespace carvelle
