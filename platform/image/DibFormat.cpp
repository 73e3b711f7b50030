/*
 * Turns the raw bytes of a BMP file or packed DIB into a checked DibLayout, and closes the gaps of
 * a file to make a packed DIB. ReadBmpLayout takes off the file header and hands the rest to
 * ReadDibLayout, which checks header form, dimensions, planes, compression, masks, colour table
 * and rows in that order, because later steps calculate with fields that earlier ones have
 * limited. PackedDibOfFile starts from that result and corrects the header fields that no longer
 * match. Record fields are read and written byte by byte, so neither alignment nor the machine's
 * byte order matters.
 */
#include "platform/image/DibFormat.h"

#include <cstdlib>

namespace platform::image {

namespace {

std::int32_t readI32(const std::uint8_t* p) { return static_cast<std::int32_t>(ReadU32(p)); }

// These forms agree in their first 40 bytes, so ReadDibLayout can use one set of offsets for them.
// The match is exact: a size of 64 is refused although it is larger than 40.
bool isInfoForm(std::uint32_t size)
{
    return size == kInfoHeaderSize || size == kV2HeaderSize || size == kV3HeaderSize || size == kV4HeaderSize
        || size == kV5HeaderSize;
}

bool isPlainBitCount(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Every compression with the bit counts it allows.
DibError checkCompression(const DibLayout& l)
{
    // bitCount, compression and topDown must be filled in before this runs. What passes also
    // limits bitCount, which PaletteSize later uses as a shift.
    switch (l.compression) {
    case BI_RGB:
        return isPlainBitCount(l.bitCount) ? DibError::None : DibError::BitCount;
    case BI_RLE8:
    case BI_RLE4:
        if (l.bitCount != (l.compression == BI_RLE8 ? 8 : 4))
            return DibError::BitCount;
        // Run-length rows are always stored bottom row first.
        return l.topDown ? DibError::Dimensions : DibError::None;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        return l.bitCount == 16 || l.bitCount == 32 ? DibError::None : DibError::BitCount;
    // BI_JPEG and BI_PNG end here too, so embedded pictures are refused rather than read as rows.
    default:
        return DibError::Compression;
    }
}

// The masks of 16- and 32-bit pictures. Stored masks follow a 40-byte header
// (three, four with alpha) or sit inside the longer forms.
DibError readMasks(QByteArrayView dib, DibLayout& l, std::uint64_t& tableOffset)
{
    // Other bit counts keep the zero masks of a fresh layout, and the colour table stays right
    // behind the header.
    if (l.bitCount != 16 && l.bitCount != 32)
        return DibError::None;
    if (l.compression == BI_RGB) {
        // The fourth mask is 0, so a BI_RGB picture counts as having no alpha even at 32 bits.
        l.masks = l.bitCount == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                   : std::array<std::uint32_t, 4>{0x00FF0000, 0x0000FF00, 0x000000FF, 0};
        return DibError::None;
    }
    const bool withAlpha = l.headerSize >= kV3HeaderSize
        || (l.headerSize == kInfoHeaderSize && l.compression == BI_ALPHABITFIELDS);
    const int count = withAlpha ? 4 : 3;
    // Either way the masks start at byte 40: behind the 40-byte form, or as the next fields of a
    // longer one.
    const std::uint64_t at = l.headerSize == kInfoHeaderSize ? l.headerSize : kInfoHeaderSize;
    if (at + 4u * count > std::uint64_t(dib.size()))
        return DibError::Masks;
    for (int i = 0; i < count; ++i)
        l.masks[std::size_t(i)] = ReadU32(bytesOf(dib) + at + 4u * i);
    // Masks outside the header push the colour table back, from 40 to 52 with three masks or to 56
    // with four.
    if (l.headerSize == kInfoHeaderSize)
        tableOffset += 4u * count;
    const std::uint32_t room = l.bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    // An alpha mask alone is not enough, since the picture would have no colour to show.
    if ((l.masks[0] | l.masks[1] | l.masks[2]) == 0)
        return DibError::Masks;
    // A 16-bit pixel has no bits above 0xFFFF, so a mask such as 0x00FF0000 is refused there. At
    // 32 bits ~room is 0 and every mask passes.
    for (std::uint32_t mask : l.masks)
        if (mask & ~room)
            return DibError::Masks;
    return DibError::None;
}

} // namespace

std::uint16_t ReadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::uint32_t ReadU32(const std::uint8_t* p)
{
    // Each byte is widened to unsigned first; shifted as a plain int, a top byte of 0x80 or more
    // would run into the sign bit.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

void WriteU16(std::uint8_t* p, std::uint16_t value)
{
    p[0] = std::uint8_t(value);
    p[1] = std::uint8_t(value >> 8);
}

void WriteU32(std::uint8_t* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(value >> (8 * i));
}

bool BITMAPFILEHEADER::Read(QByteArrayView bytes)
{
    if (bytes.size() < qsizetype(kFileHeaderSize))
        return false;
    const std::uint8_t* p = bytesOf(bytes);
    // The fields are taken one at a time because bfSize is stored at byte 2, while the struct in
    // memory normally has padding before it. Copying the record whole would shift the fields.
    bfType = ReadU16(p);
    bfSize = ReadU32(p + 2);
    bfReserved1 = ReadU16(p + 6);
    bfReserved2 = ReadU16(p + 8);
    bfOffBits = ReadU32(p + 10);
    return true;
}

// The caller provides 14 writable bytes; nothing is checked here.
void BITMAPFILEHEADER::Write(std::uint8_t* to) const
{
    WriteU16(to, bfType);
    WriteU32(to + 2, bfSize);
    WriteU16(to + 6, bfReserved1);
    WriteU16(to + 8, bfReserved2);
    WriteU32(to + 10, bfOffBits);
}

// biSize is read but not judged, so the caller has to know that the bytes hold an info form and
// not the 12-byte core form.
bool BITMAPINFOHEADER::Read(QByteArrayView bytes)
{
    if (bytes.size() < qsizetype(kInfoHeaderSize))
        return false;
    const std::uint8_t* p = bytesOf(bytes);
    biSize = ReadU32(p);
    biWidth = readI32(p + 4);
    biHeight = readI32(p + 8);
    biPlanes = ReadU16(p + 12);
    biBitCount = ReadU16(p + 14);
    biCompression = ReadU32(p + 16);
    biSizeImage = ReadU32(p + 20);
    biXPelsPerMeter = readI32(p + 24);
    biYPelsPerMeter = readI32(p + 28);
    biClrUsed = ReadU32(p + 32);
    biClrImportant = ReadU32(p + 36);
    return true;
}

void BITMAPINFOHEADER::Write(std::uint8_t* to) const
{
    WriteU32(to, biSize);
    // The cast keeps the bit pattern of negative values: a height of -2 is stored as 0xFFFFFFFE
    // and readI32 gives -2 again.
    WriteU32(to + 4, std::uint32_t(biWidth));
    WriteU32(to + 8, std::uint32_t(biHeight));
    WriteU16(to + 12, biPlanes);
    WriteU16(to + 14, biBitCount);
    WriteU32(to + 16, biCompression);
    WriteU32(to + 20, biSizeImage);
    WriteU32(to + 24, std::uint32_t(biXPelsPerMeter));
    WriteU32(to + 28, std::uint32_t(biYPelsPerMeter));
    WriteU32(to + 32, biClrUsed);
    WriteU32(to + 36, biClrImportant);
}

QByteArray BITMAPINFOHEADER::Bytes() const
{
    QByteArray bytes(qsizetype(kInfoHeaderSize), '\0');
    Write(reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

std::uint64_t DibStride(std::int64_t width, int bitCount)
{
    // A negative width would become a huge number in the unsigned arithmetic below.
    if (width <= 0 || bitCount <= 0)
        return 0;
    // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes for 15 bytes of pixels.
    return ((std::uint64_t(width) * std::uint64_t(bitCount) + 31) / 32) * 4;
}

QString DibErrorText(DibError error)
{
    // Without a default case, compilers can warn when a new DibError has no text.
    switch (error) {
    case DibError::None:
        return {};
    case DibError::NotBmp:
        return QStringLiteral("BMP ファイルではありません");
    case DibError::Truncated:
        return QStringLiteral("ビットマップのヘッダが途中で切れています");
    case DibError::HeaderSize:
        return QStringLiteral("ビットマップのヘッダの形式が分かりません");
    case DibError::Dimensions:
        return QStringLiteral("ビットマップの幅か高さが扱える範囲を超えています");
    case DibError::Planes:
        return QStringLiteral("ビットマップのプレーン数が 1 ではありません");
    case DibError::BitCount:
        return QStringLiteral("ビットマップの 1 画素のビット数を扱えません");
    case DibError::Compression:
        return QStringLiteral("ビットマップの圧縮形式を扱えません");
    case DibError::Masks:
        return QStringLiteral("ビットマップのカラーマスクが正しくありません");
    case DibError::ColorTable:
        return QStringLiteral("ビットマップのカラーテーブルがデータに収まりません");
    case DibError::PixelOffset:
        return QStringLiteral("ビットマップの画素データの位置が正しくありません");
    case DibError::Pixels:
        return QStringLiteral("ビットマップの画素データが途中で切れています");
    }
    return {};
}

std::uint32_t DibLayout::TableColor(QByteArrayView dib, std::uint32_t index) const
{
    if (index >= colorCount)
        return 0;
    const std::uint64_t at = colorTableOffset + std::uint64_t(index) * colorEntrySize;
    // Three bytes are enough because the fourth byte of an RGBQUAD is not read; the same code
    // therefore serves the 3-byte entries of the core form.
    if (at + 3 > std::uint64_t(dib.size()))
        return 0;
    const std::uint8_t* p = bytesOf(dib) + at;
    return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}

DibError ReadDibLayout(QByteArrayView dib, DibLayout& layout, std::uint64_t pixelOffset)
{
    // The caller's layout is cleared first and filled only at the very end, so a refused DIB
    // leaves an empty layout and no half-checked values.
    layout = DibLayout{};
    DibLayout l;
    const std::uint64_t size = std::uint64_t(dib.size());
    if (size < 4)
        return DibError::Truncated;
    const std::uint8_t* p = bytesOf(dib);
    l.headerSize = ReadU32(p);
    if (l.headerSize != kCoreHeaderSize && !isInfoForm(l.headerSize))
        return DibError::HeaderSize;
    if (size < l.headerSize)
        return DibError::Truncated;

    int planes = 0;
    std::int64_t height = 0;
    // The core form has unsigned 16-bit sizes, so its rows can't be top-down, and no compression
    // field, so BI_RGB stays from the default.
    if (l.headerSize == kCoreHeaderSize) {
        l.width = ReadU16(p + 4);
        height = ReadU16(p + 6);
        planes = ReadU16(p + 8);
        l.bitCount = ReadU16(p + 10);
        l.colorEntrySize = 3;
        if (l.bitCount != 1 && l.bitCount != 4 && l.bitCount != 8 && l.bitCount != 24)
            return DibError::BitCount;
    } else {
        l.width = readI32(p + 4);
        height = readI32(p + 8);
        planes = ReadU16(p + 12);
        l.bitCount = ReadU16(p + 14);
        l.compression = ReadU32(p + 16);
        l.xPelsPerMeter = readI32(p + 24);
        l.yPelsPerMeter = readI32(p + 28);
        l.clrUsed = ReadU32(p + 32);
    }
    l.topDown = height < 0;
    // height is 64 bits wide so that the most negative 32-bit value can be negated without
    // overflow; the size check then refuses it.
    height = std::llabs(height);
    if (!PictureSizeAllowed(l.width, height))
        return DibError::Dimensions;
    l.height = std::int32_t(height);
    if (planes != 1)
        return DibError::Planes;
    if (const DibError e = checkCompression(l); e != DibError::None)
        return e;

    std::uint64_t tableOffset = l.headerSize;
    if (const DibError e = readMasks(dib, l, tableOffset); e != DibError::None)
        return e;

    // Palette pictures use clrUsed entries (all 2^bitCount when 0); others may
    // carry a table they do not use, which the rows follow.
    std::uint64_t colors = l.clrUsed;
    if (l.bitCount <= 8) {
        // The core form has no count field, so its table is taken as full: 16 entries at 4 bits.
        if (colors == 0 || l.headerSize == kCoreHeaderSize)
            colors = l.PaletteSize();
        if (colors > l.PaletteSize())
            return DibError::ColorTable;
    }
    // With a 40-byte header and 256 colours the rows follow at 40 + 256 * 4 = 1064. If the file
    // puts them at 104 instead, (104 - 40) / 4 = 16 entries remain.
    std::uint64_t bitsOffset = tableOffset + colors * l.colorEntrySize;
    if (pixelOffset != 0) {
        // An offset equal to size passes here, but is refused below because no pixel bytes are
        // left.
        if (pixelOffset < tableOffset || pixelOffset > size)
            return DibError::PixelOffset;
        // A table shorter than announced ends where the file says the rows start.
        if (pixelOffset < bitsOffset)
            colors = (pixelOffset - tableOffset) / l.colorEntrySize;
        bitsOffset = pixelOffset;
    }
    if (bitsOffset > size)
        return DibError::ColorTable;
    l.colorCount = std::uint32_t(colors);
    l.colorTableOffset = std::size_t(tableOffset);
    l.bitsOffset = std::size_t(bitsOffset);
    l.stride = DibStride(l.width, l.bitCount);

    const std::uint64_t remaining = size - bitsOffset;
    if (l.compression == BI_RLE8 || l.compression == BI_RLE4) {
        const std::uint32_t stored = ReadU32(p + 20);
        // A stored size of 0, or one larger than the bytes left, is replaced by everything up to
        // the end.
        l.bitsSize = stored != 0 && stored <= remaining ? stored : remaining;
        // Runs can say much with few bytes; a picture far larger than its data
        // would only make an allocation of hostile size.
        constexpr std::uint64_t kFreePixels = 1u << 22;
        constexpr std::uint64_t kPixelsPerByte = 1024;
        // 100 bytes of runs allow 4194304 + 100 * 1024 = 4296704 pixels, so small pictures pass
        // whatever their data size.
        if (l.bitsSize == 0 || std::uint64_t(l.width) * l.height > kFreePixels + l.bitsSize * kPixelsPerByte)
            return DibError::Pixels;
    } else {
        l.bitsSize = l.stride * std::uint64_t(l.height);
        if (l.bitsSize > remaining)
            return DibError::Pixels;
    }
    layout = l;
    return DibError::None;
}

DibError ReadBmpLayout(QByteArrayView file, DibLayout& layout)
{
    layout = DibLayout{};
    BITMAPFILEHEADER header;
    // The signature is tested before the length, so a file cut off after "BM" is reported as
    // Truncated and not as NotBmp.
    if (file.size() < 2 || ReadU16(bytesOf(file)) != kBmpSignature)
        return DibError::NotBmp;
    if (!header.Read(file))
        return DibError::Truncated;
    // An offset of 14 would become 0 below, which ReadDibLayout takes as no offset given, and a
    // smaller one would wrap around.
    if (header.bfOffBits != 0 && header.bfOffBits <= kFileHeaderSize)
        return DibError::PixelOffset;
    const std::uint64_t pixelOffset = header.bfOffBits == 0 ? 0 : header.bfOffBits - kFileHeaderSize;
    return ReadDibLayout(file.sliced(kFileHeaderSize), layout, pixelOffset);
}

QByteArray PackedDibOfFile(QByteArrayView file, DibError& error)
{
    DibLayout l;
    error = ReadBmpLayout(file, l);
    if (error != DibError::None)
        return {};
    const QByteArrayView dib = file.sliced(kFileHeaderSize);
    const std::uint64_t tableEnd = l.colorTableOffset + std::uint64_t(l.colorCount) * l.colorEntrySize;
    // Copies header, masks and the entries really present; the append that follows leaves out any
    // gap before the rows and any bytes after them.
    QByteArray packed = dib.first(qsizetype(tableEnd)).toByteArray();
    packed.append(dib.sliced(qsizetype(l.bitsOffset), qsizetype(l.bitsSize)));
    // Taken after the append, which may move the buffer.
    auto* header = reinterpret_cast<std::uint8_t*>(packed.data());
    // A core header has no count to correct, so a shortened table can't be expressed and the file
    // is refused.
    if (l.headerSize == kCoreHeaderSize)
        return l.colorCount == l.PaletteSize() ? packed : (error = DibError::ColorTable, QByteArray());
    // A palette picture cannot announce no table at all: 0 stands for a full one.
    const std::uint32_t announced = l.bitCount <= 8 && l.clrUsed == 0 ? l.PaletteSize() : l.clrUsed;
    if (l.colorCount != announced) {
        // Writing 0 here would announce a full table, and a reader would take pixel rows for
        // colours.
        if (l.bitCount <= 8 && l.colorCount == 0) {
            error = DibError::ColorTable;
            return {};
        }
        WriteU32(header + 32, l.colorCount);
    }
    // The stored size may have been 0 or too large; now it matches the bytes appended.
    if (l.compression == BI_RLE8 || l.compression == BI_RLE4)
        WriteU32(header + 20, std::uint32_t(l.bitsSize));
    return packed;
}

} // namespace platform::image
