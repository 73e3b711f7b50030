/*
 * Converts between DIB rows and QImage. DibToImage picks the picture format and then one of three
 * decoders: run-length, palette or direct colour. ImageToDib chooses a bit count from the picture,
 * writes header, colour table and bottom-up rows, and ImageToBmp puts a file header in front. The
 * decoders and DibPixelColor rely on a layout that ReadDibLayout filled from the same bytes; they
 * do not check offsets or row sizes again. ReadRowPixel and MaskChannel are the shared steps from
 * stored bits to a value and from a value to a channel.
 */
#include "platform/image/DibPixels.h"

#include <QList>

#include <bit>
#include <cstring>

namespace platform::image {

namespace {

// The picture row that DIB row y (counted as stored) goes to.
int targetRow(const DibLayout& l, std::int64_t storedRow, RowOrder order)
{
    const bool storedBottomUp = !l.topDown;
    const bool wantBottomUp = order == RowOrder::BottomUp;
    // When both orders agree the row keeps its number; otherwise it is mirrored, so in a picture
    // of 3 rows stored row 0 goes to row 2.
    return int(storedBottomUp == wantBottomUp ? storedRow : l.height - 1 - storedRow);
}

QList<QRgb> colorTable(QByteArrayView dib, const DibLayout& l)
{
    // The table gets its full size even if fewer colours are stored, so every index a pixel can
    // hold finds an entry.
    QList<QRgb> table(qsizetype(l.PaletteSize()), qRgb(0, 0, 0));
    // The 0xFF000000 below makes each colour opaque, as TableColor leaves the top byte 0.
    for (std::uint32_t i = 0; i < l.colorCount && i < l.PaletteSize(); ++i)
        table[i] = 0xFF000000u | l.TableColor(dib, i);
    return table;
}

// Run-length rows (bottom row first): runs of one index (4 bits: two
// alternating ones), absolute stretches, line ends, deltas and the end. Every
// position is checked; what falls outside the picture is dropped.
void decodeRunLength(QByteArrayView dib, const DibLayout& l, QImage& out, RowOrder order)
{
    const std::uint8_t* p = bytesOf(dib) + l.bitsOffset;
    const std::uint64_t size = l.bitsSize;
    const bool four = l.compression == BI_RLE4;
    std::uint64_t i = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    // x moves on even when the pixel is dropped, so an overlong run does not wrap into the next
    // row. Neither x nor y ever decreases below 0, so the upper limits are enough.
    auto put = [&](std::uint8_t index) {
        if (x < l.width && y < l.height)
            out.scanLine(targetRow(l, y, order))[x] = index;
        ++x;
    };
    // Each code takes two bytes, so a single byte left at the end is ignored.
    while (i + 1 < size && y < l.height) {
        const std::uint8_t count = p[i];
        const std::uint8_t value = p[i + 1];
        i += 2;
        // In the 4-bit form a count of 5 with value 0x12 gives the indexes 1, 2, 1, 2, 1.
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                put(four ? std::uint8_t(k % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // delta
            // The two distance bytes must both be there; if not, decoding stops and keeps what has
            // been drawn.
            if (i + 1 >= size)
                break;
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else { // absolute: value pixels, padded to a 16-bit boundary
            // Five 4-bit pixels take (5 + 1) / 2 = 3 bytes, and the step at the end adds one more
            // to reach an even length.
            const std::uint64_t bytes = four ? (value + 1u) / 2 : value;
            // Checked before the loop, so a stretch that is cut short is left out entirely.
            if (i + bytes > size)
                break;
            for (int k = 0; k < value; ++k)
                put(four ? std::uint8_t(k % 2 == 0 ? p[i + k / 2] >> 4 : p[i + k / 2] & 0x0F) : p[i + k]);
            i += bytes + (bytes & 1);
        }
    }
}

void decodePalette(QByteArrayView dib, const DibLayout& l, QImage& out, RowOrder order)
{
    const std::uint8_t* bits = bytesOf(dib) + l.bitsOffset;
    for (std::int64_t y = 0; y < l.height; ++y) {
        const std::uint8_t* row = bits + std::uint64_t(y) * l.stride;
        std::uint8_t* target = out.scanLine(targetRow(l, y, order));
        if (l.bitCount == 8) {
            // Only width bytes are copied, not the stride: the padding of the stored row is no
            // part of the picture.
            std::memcpy(target, row, std::size_t(l.width));
            continue;
        }
        // 1- and 4-bit pixels are spread to one byte each, since the target is Indexed8 for all
        // palette pictures.
        for (std::int64_t x = 0; x < l.width; ++x)
            target[x] = std::uint8_t(ReadRowPixel(row, x, l.bitCount));
    }
}

void decodeColor(QByteArrayView dib, const DibLayout& l, QImage& out, RowOrder order)
{
    const std::uint8_t* bits = bytesOf(dib) + l.bitsOffset;
    // Built once for the whole picture. At 24 bits the masks are 0 and the channels go unused.
    const MaskChannel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]), alpha(l.masks[3]);
    for (std::int64_t y = 0; y < l.height; ++y) {
        const std::uint8_t* row = bits + std::uint64_t(y) * l.stride;
        auto* target = reinterpret_cast<QRgb*>(out.scanLine(targetRow(l, y, order)));
        for (std::int64_t x = 0; x < l.width; ++x) {
            if (l.bitCount == 24) {
                const std::uint8_t* px = row + 3 * x;
                target[x] = qRgb(px[2], px[1], px[0]);
                continue;
            }
            const std::uint32_t v = ReadRowPixel(row, x, l.bitCount);
            // Without an alpha mask Expand would give 0, a fully transparent pixel, so 0xFF is put
            // in instead.
            target[x] = qRgba(red.Expand(v), green.Expand(v), blue.Expand(v), alpha.mask ? alpha.Expand(v) : 0xFF);
        }
    }
}

} // namespace

MaskChannel::MaskChannel(std::uint32_t m) : mask(m)
{
    // For 0 both bit counts below would be 32 and bits would come out negative; left at 0 it tells
    // Expand that there is no channel.
    if (m == 0)
        return;
    shift = std::countr_zero(m);
    // The width runs from the lowest to the highest set bit: 0xF800 has 11 zeros below and 16
    // above, so shift is 11 and bits is 5.
    bits = 32 - shift - std::countl_zero(m);
}

std::uint8_t MaskChannel::Expand(std::uint32_t pixel) const
{
    // Also keeps top below from being 0, which would divide by zero.
    if (bits == 0)
        return 0;
    const std::uint64_t value = (pixel & mask) >> shift;
    // Wide channels keep their top 8 bits: 1023 of a 10-bit channel becomes 1023 >> 2 = 255.
    if (bits >= 8)
        return std::uint8_t(value >> (bits - 8));
    const std::uint64_t top = (std::uint64_t(1) << bits) - 1;
    // Narrow channels are scaled with rounding so that the full value reaches 255: at 5 bits, 31
    // gives 255 and 16 gives (4080 + 15) / 31 = 132.
    return std::uint8_t((value * 255 + top / 2) / top);
}

std::uint32_t ReadRowPixel(const std::uint8_t* row, std::int64_t x, int bitCount)
{
    switch (bitCount) {
    case 1:
        // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted down by 7 - 2 = 5.
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        // Even pixels are in the high half of the byte, odd ones in the low half.
        return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case 8:
        return row[x];
    case 16:
        return ReadU16(row + 2 * x);
    case 24: {
        const std::uint8_t* p = row + 3 * x;
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
    }
    case 32:
        return ReadU32(row + 4 * x);
    default:
        return 0;
    }
}

void WriteRowPixel(std::uint8_t* row, std::int64_t x, int bitCount, std::uint32_t value)
{
    switch (bitCount) {
    case 1: {
        // Pixels below 8 bits share a byte, so these cases change only their own bits. Writing
        // 0x0A to 4-bit pixel 3 turns the byte 0x57 into 0x5A.
        const std::uint8_t bit = std::uint8_t(0x80 >> (x % 8));
        row[x / 8] = value ? row[x / 8] | bit : row[x / 8] & ~bit;
        break;
    }
    case 4:
        row[x / 2] = x % 2 == 0 ? std::uint8_t((row[x / 2] & 0x0F) | ((value & 0x0F) << 4))
                                : std::uint8_t((row[x / 2] & 0xF0) | (value & 0x0F));
        break;
    case 8:
        row[x] = std::uint8_t(value);
        break;
    case 16:
        WriteU16(row + 2 * x, std::uint16_t(value));
        break;
    case 24:
        row[3 * x] = std::uint8_t(value);
        row[3 * x + 1] = std::uint8_t(value >> 8);
        row[3 * x + 2] = std::uint8_t(value >> 16);
        break;
    case 32:
        WriteU32(row + 4 * x, value);
        break;
    default:
        break;
    }
}

std::uint32_t DibPixelColor(QByteArrayView dib, const DibLayout& l, std::int64_t x, std::int64_t y)
{
    // Run-length rows have no fixed stride, so a single pixel can't be located. The 0 returned
    // here looks the same as black.
    if (x < 0 || y < 0 || x >= l.width || y >= l.height || l.compression == BI_RLE8 || l.compression == BI_RLE4)
        return 0;
    const std::int64_t stored = l.topDown ? y : l.height - 1 - y;
    const std::uint8_t* row = bytesOf(dib) + l.bitsOffset + std::uint64_t(stored) * l.stride;
    const std::uint32_t v = ReadRowPixel(row, x, l.bitCount);
    if (l.bitCount <= 8)
        return l.TableColor(dib, v);
    // The bytes are stored blue, green, red, so the little-endian value is already 0x00RRGGBB.
    if (l.bitCount == 24)
        return v;
    const MaskChannel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
    return (std::uint32_t(red.Expand(v)) << 16) | (std::uint32_t(green.Expand(v)) << 8) | blue.Expand(v);
}

QImage DibToImage(QByteArrayView dib, const DibLayout& l, RowOrder order)
{
    const bool palette = l.bitCount <= 8;
    QImage out(l.width, l.height,
               palette ? QImage::Format_Indexed8 : l.masks[3] ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // QImage reports a failed allocation as a null image, and the decoders would write through its
    // missing rows.
    if (out.isNull())
        return out;
    // The resolution is taken only if both values are positive; otherwise the defaults of QImage
    // stay.
    if (l.xPelsPerMeter > 0 && l.yPelsPerMeter > 0) {
        out.setDotsPerMeterX(l.xPelsPerMeter);
        out.setDotsPerMeterY(l.yPelsPerMeter);
    }
    if (!palette) {
        decodeColor(dib, l, out, order);
        return out;
    }
    out.setColorTable(colorTable(dib, l));
    if (l.compression == BI_RLE8 || l.compression == BI_RLE4) {
        // Deltas, early line ends and cut-off data leave pixels unwritten, and a new QImage holds
        // undefined bytes. Those pixels get index 0.
        out.fill(0);
        decodeRunLength(dib, l, out, order);
    } else {
        decodePalette(dib, l, out, order);
    }
    return out;
}

QByteArray ImageToDib(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QImage source = picture;
    int bitCount = 24;
    std::uint32_t headerSize = kInfoHeaderSize;
    if (source.format() == QImage::Format_Indexed8 && source.colorCount() <= 256) {
        bitCount = 8;
    } else if (source.hasAlphaChannel()) {
        bitCount = 32;
        headerSize = kV4HeaderSize;
        // ARGB32 is not premultiplied, so its words can be stored unchanged under the masks below;
        // premultiplied pictures are converted here.
        source = source.convertToFormat(QImage::Format_ARGB32);
    } else {
        source = source.convertToFormat(QImage::Format_RGB32);
    }
    // A conversion gives a null image when memory runs out.
    if (source.isNull())
        return {};
    const std::int64_t width = source.width();
    const std::int64_t height = source.height();
    const std::uint64_t stride = DibStride(width, bitCount);
    const std::uint32_t colors = bitCount == 8 ? std::uint32_t(source.colorCount()) : 0;
    const std::uint64_t tableBytes = 4u * colors;
    QByteArray dib;
    // The zero fill is needed: row padding, the fourth byte of each colour entry and the rest of
    // the 108-byte header are not written later.
    dib.resize(qsizetype(headerSize + tableBytes + stride * height), '\0');
    if (dib.isEmpty())
        return {};
    auto* p = reinterpret_cast<std::uint8_t*>(dib.data());

    BITMAPINFOHEADER header;
    header.biSize = headerSize;
    header.biWidth = std::int32_t(width);
    // A positive height announces bottom-up rows, which must agree with the row order of the loop
    // at the end.
    header.biHeight = std::int32_t(height);
    header.biBitCount = std::uint16_t(bitCount);
    header.biCompression = bitCount == 32 ? BI_BITFIELDS : BI_RGB;
    header.biSizeImage = std::uint32_t(stride * height);
    header.biXPelsPerMeter = source.dotsPerMeterX();
    header.biYPelsPerMeter = source.dotsPerMeterY();
    header.biClrUsed = colors;
    // Writes 40 bytes only, even when biSize says 108; the masks that BI_BITFIELDS promises follow
    // in the next block.
    header.Write(p);
    if (bitCount == 32) {
        // Masks of 0xAARRGGBB words, then the sRGB colour space tag.
        WriteU32(p + 40, 0x00FF0000);
        WriteU32(p + 44, 0x0000FF00);
        WriteU32(p + 48, 0x000000FF);
        WriteU32(p + 52, 0xFF000000);
        WriteU32(p + 56, 0x73524742); // 'sRGB'
    }
    for (std::uint32_t i = 0; i < colors; ++i) {
        const QRgb c = source.color(int(i));
        std::uint8_t* entry = p + headerSize + 4 * i;
        entry[0] = std::uint8_t(qBlue(c));
        entry[1] = std::uint8_t(qGreen(c));
        entry[2] = std::uint8_t(qRed(c));
    }
    std::uint8_t* bits = p + headerSize + tableBytes;
    for (std::int64_t y = 0; y < height; ++y) {
        // Picture row 0 goes to the last stored row.
        std::uint8_t* row = bits + std::uint64_t(height - 1 - y) * stride;
        const std::uint8_t* line = source.constScanLine(int(y));
        if (bitCount == 8) {
            std::memcpy(row, line, std::size_t(width));
            continue;
        }
        const auto* pixels = reinterpret_cast<const QRgb*>(line);
        for (std::int64_t x = 0; x < width; ++x) {
            const QRgb c = pixels[x];
            // A QRgb is 0xAARRGGBB, which fits the four masks as it is.
            if (bitCount == 32)
                WriteU32(row + 4 * x, c);
            else
                WriteRowPixel(row, x, 24, std::uint32_t(qBlue(c)) | (qGreen(c) << 8) | (qRed(c) << 16));
        }
    }
    return dib;
}

QByteArray ImageToBmp(const QImage& picture)
{
    const QByteArray dib = ImageToDib(picture);
    if (dib.isEmpty())
        return {};
    BITMAPINFOHEADER header;
    // Header size and colour count are read back from the finished DIB, so the choices made in
    // ImageToDib are not repeated here.
    header.Read(dib);
    BITMAPFILEHEADER file;
    file.bfType = kBmpSignature;
    file.bfSize = std::uint32_t(kFileHeaderSize + dib.size());
    // The masks lie inside the 108-byte header and need no extra term: 14 + 108 = 122 with alpha,
    // 14 + 40 = 54 at 24 bits, 14 + 40 + 1024 = 1078 with 256 colours.
    file.bfOffBits = kFileHeaderSize + header.biSize + 4 * header.biClrUsed;
    QByteArray bytes(qsizetype(kFileHeaderSize), '\0');
    file.Write(reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes + dib;
}

} // namespace platform::image
