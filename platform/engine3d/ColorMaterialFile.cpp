/*
 * Reads and writes colour-material files, in which the preview picture's own size field tells
 * where the material data begins. Both directions go through the same size check, so what is
 * composed can be located again on reading.
 */
#include "platform/engine3d/ColorMaterialFile.h"

#include "platform/m3d/M3dBitmap.h"
#include "platform/m3d/M3dBytes.h"

#include <limits>

namespace platform::engine3d {

namespace {

// A file header (14 bytes) and an info header (40 bytes), which the header reader asks for.
constexpr quint32 kSmallestBmp = 54;

}  // namespace

quint32 colorMaterialPictureSize(const QByteArray& bytes)
{
    m3d::BmpInfo info;
    // The stated size must hold both headers and end within the data; 0 can then stand for
    // failure, as no accepted size is below 54.
    if (!m3d::readBmpInfo(bytes, info) || info.fileSize < kSmallestBmp || info.fileSize > quint64(bytes.size()))
        return 0;
    return info.fileSize;
}

bool readColorMaterial(const QByteArray& bytes, ColorMaterial& out)
{
    const quint32 start = colorMaterialPictureSize(bytes);
    if (start == 0)
        return false;
    m3d::ByteReader r(bytes, qsizetype(start));
    r.skip(kColorMaterialReserved);
    // Filled apart from `out`, which is replaced only after every read has succeeded.
    ColorMaterial read;
    for (float& v : read.record.values)
        v = r.f32();
    read.record.flags = r.i32();
    const quint32 length = r.u32();
    const QByteArray name = r.bytes(length);  // a length past the end fails here, unallocated
    if (!r.ok())
        return false;
    read.name = name.toStdString();
    out = std::move(read);
    return true;
}

QByteArray composeColorMaterial(const QByteArray& previewBmp, const ColorMaterial& material)
{
    // Bytes after the picture's stated size are refused: reading starts at that size, so 6 extra
    // bytes would shift every later field by 6.
    if (colorMaterialPictureSize(previewBmp) != quint32(previewBmp.size()) ||
        material.name.size() > std::numeric_limits<quint32>::max())
        return {};
    m3d::ByteWriter w;
    w.bytes(previewBmp);
    w.zeros(kColorMaterialReserved);
    for (float v : material.record.values)
        w.f32(v);
    w.i32(material.record.flags);
    w.u32(quint32(material.name.size()));
    w.bytes(QByteArray::fromStdString(material.name));
    return w.data();
}

}  // namespace platform::engine3d
