/*
 * Writes a 24-bit BMP file and reads the size fields of a BMP header back, in the same field
 * order.
 */
#include "platform/m3d/M3dBitmap.h"

#include "platform/m3d/M3dBytes.h"

namespace platform::m3d {

namespace {
constexpr quint32 kFileHeaderSize = 14;
constexpr quint32 kInfoHeaderSize = 40;
} // namespace

bool readBmpInfo(const QByteArray& head, BmpInfo& info)
{
    ByteReader r(head);
    if (r.u8() != 'B' || r.u8() != 'M')
        return false;
    info.fileSize = r.u32();
    r.skip(8); // reserved words, pixel offset
    const quint32 infoSize = r.u32();
    info.width = r.i32();
    info.height = r.i32();
    r.u16(); // planes
    info.bitCount = r.u16();
    // One check is enough, since a read past the end is remembered; the size test also rejects the
    // older 12-byte header with its 16-bit width and height.
    return r.ok() && infoSize >= kInfoHeaderSize;
}

QByteArray makeBmp(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    // The single white pixel passes this test itself, so the recursion ends there.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return makeBmp(1, 1, {0xFFFFFFFFu});
    // Rows fill whole groups of 4 bytes: width 5 gives 15 + 3 = 18, masked to 16, one padding
    // byte.
    const quint32 stride = (quint32(width) * 3 + 3) & ~3u;
    const quint32 imageSize = stride * quint32(height);
    ByteWriter w;
    w.u8('B');
    w.u8('M');
    w.u32(kFileHeaderSize + kInfoHeaderSize + imageSize);
    w.u32(0);
    w.u32(kFileHeaderSize + kInfoHeaderSize);
    w.u32(kInfoHeaderSize);
    w.i32(width);
    w.i32(height);
    w.u16(1);
    w.u16(24);
    w.u32(0); // no compression
    w.u32(imageSize);
    w.i32(2835); // 72 dpi
    w.i32(2835);
    w.u32(0);
    w.u32(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
            // Blue goes first, then green and red; alpha is dropped.
            w.u8(quint8(p));
            w.u8(quint8(p >> 8));
            w.u8(quint8(p >> 16));
        }
        w.zeros(stride - quint32(width) * 3);
    }
    return w.data();
}

} // namespace platform::m3d
