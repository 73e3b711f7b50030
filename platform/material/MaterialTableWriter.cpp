/*
 * Builds a material picture file in memory: the picture, a 40-byte trailer header, the
 * descriptors, then the value area. Descriptors and values grow in two separate writers, because
 * each descriptor needs the offset at which its value will start.
 */
#include "platform/material/MaterialTableWriter.h"

#include "platform/image/DibFormat.h"
#include "platform/m3d/M3dBytes.h"

namespace platform::material {

namespace {

using platform::m3d::ByteWriter;

constexpr quint32 kTrailerHeaderSize = 40;
constexpr qsizetype kDescriptorSize = 96;

} // namespace

QByteArray WriteMaterialDescriptor(quint32 category, quint32 type, quint32 offset, const QString& name)
{
    ByteWriter w;
    w.u32(category);
    w.u32(type);
    w.u32(0);
    w.u32(offset);
    w.u32(0);
    w.u32(0);
    w.zeros(8);
    // 32 bytes stand before the name, so the loop stops at 94 after 31 units and leaves two bytes
    // for a closing zero.
    for (qsizetype i = 0; i < name.size() && w.size() + 2 < kDescriptorSize; ++i)
        w.u16(name[i].unicode());
    w.zeros(kDescriptorSize - w.size());
    return w.data();
}

QByteArray WriteMaterialTable(const QByteArray& picture, const MaterialTableHeader& header,
                              const std::vector<MaterialTableItem>& items)
{
    platform::image::BITMAPFILEHEADER file;
    // A reader looks for the trailer at bfSize, so the picture has to end exactly there.
    if (!file.Read(picture) || file.bfType != platform::image::kBmpSignature || file.bfSize != quint64(picture.size()))
        return {};
    ByteWriter values;
    const auto record = header.ToRecord();
    values.bytes(QByteArray(reinterpret_cast<const char*>(record.data()), qsizetype(record.size())));
    ByteWriter table;
    table.bytes(WriteMaterialDescriptor(2, platform::image::kTrailerBlock, 0, QStringLiteral(u"貼付方法")));
    for (const MaterialTableItem& item : items) {
        // The offset is taken before the value is appended: the first item gets 68, behind the
        // header record, and with 10 data bytes the next gets 86.
        table.bytes(WriteMaterialDescriptor(2, platform::image::kTrailerBlock, quint32(values.size()), item.name));
        values.u32(0);
        values.u32(quint32(item.data.size()));
        values.bytes(item.data);
    }
    ByteWriter w;
    w.bytes(picture);
    for (const char unit : {'M', 'T', 'B'})
        w.u16(quint16(unit));
    w.zeros(6);
    w.u32(kTrailerHeaderSize);
    w.zeros(12);
    // The extra one is the header item.
    w.u32(quint32(items.size() + 1));
    w.u32(quint32(values.size()));
    w.zeros(4);
    w.bytes(table.data());
    w.bytes(values.data());
    return w.data();
}

} // namespace platform::material
