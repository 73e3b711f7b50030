// Device-independent bitmaps: the header records of BMP files and packed DIBs,
// and the one reader that checks a header, its colour table and its rows
// against the bytes before anything else looks at them.
//
// A packed DIB is a header (12-byte core form, 40-byte info form or one of the
// longer info forms of 52, 56, 108 and 124 bytes), the colour masks when the
// 40-byte form says BI_BITFIELDS, the colour table, then the pixel rows, each
// padded to a multiple of 4 bytes, bottom row first unless the height is
// negative. A BMP file puts a 14-byte file header in front.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::image {

enum : std::uint32_t {
    kFileHeaderSize = 14,
    kCoreHeaderSize = 12,
    kInfoHeaderSize = 40,
    kV2HeaderSize = 52,
    kV3HeaderSize = 56,
    kV4HeaderSize = 108,
    kV5HeaderSize = 124,
};

enum : std::uint16_t { kBmpSignature = 0x4D42 }; // "BM"

enum : std::uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5, BI_ALPHABITFIELDS = 6 };

// The largest picture any reader of this library makes, in pixels, and the
// longest side.
inline constexpr std::int64_t kMaxPixels = 100'000'000;
inline constexpr std::int64_t kMaxSide = 65535;

// Whether a picture of this size may be made.
inline bool PictureSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

struct RGBQUAD
{
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;
    friend bool operator==(const RGBQUAD&, const RGBQUAD&) = default;
};

struct PALETTEENTRY
{
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
    friend bool operator==(const PALETTEENTRY&, const PALETTEENTRY&) = default;
};

// The bytes of a stored record.
inline const std::uint8_t* bytesOf(QByteArrayView view) { return reinterpret_cast<const std::uint8_t*>(view.data()); }

// Little-endian fields of stored records.
std::uint16_t ReadU16(const std::uint8_t* p);
std::uint32_t ReadU32(const std::uint8_t* p);
void WriteU16(std::uint8_t* p, std::uint16_t value);
void WriteU32(std::uint8_t* p, std::uint32_t value);

struct BITMAPFILEHEADER
{
    std::uint16_t bfType = 0;
    std::uint32_t bfSize = 0;
    std::uint16_t bfReserved1 = 0;
    std::uint16_t bfReserved2 = 0;
    std::uint32_t bfOffBits = 0;

    // From the first 14 bytes; false when there are fewer.
    bool Read(QByteArrayView bytes);
    void Write(std::uint8_t* to) const;
};

// The 40-byte header; the other forms are read into it by the layout reader.
struct BITMAPINFOHEADER
{
    std::uint32_t biSize = kInfoHeaderSize;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = BI_RGB;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;

    // The first 40 bytes as the info form; false when there are fewer.
    bool Read(QByteArrayView bytes);
    void Write(std::uint8_t* to) const;
    QByteArray Bytes() const;
};

// Bytes of one row of pixels: ((width * bitCount + 31) / 32) * 4.
std::uint64_t DibStride(std::int64_t width, int bitCount);

// Why a DIB was refused.
enum class DibError {
    None,
    NotBmp,         // no "BM" signature
    Truncated,      // fewer bytes than the header form needs
    HeaderSize,     // a header size of no known form
    Dimensions,     // width or height zero, negative where not allowed, or too large
    Planes,         // planes other than 1
    BitCount,       // a bit count the compression does not allow
    Compression,    // a compression this reader does not take
    Masks,          // colour masks missing, empty or wider than the pixel
    ColorTable,     // more colour-table entries than the bit count allows or the bytes hold
    PixelOffset,    // the file's pixel offset points into the header or past the end
    Pixels,         // fewer bytes than the rows need
};

// The reason for the user; empty for None.
QString DibErrorText(DibError error);

// A checked description of a packed DIB: every offset and size below lies
// within the bytes it was read from.
struct DibLayout
{
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // always positive
    bool topDown = false;    // rows stored top row first (negative height)
    int bitCount = 0;
    std::uint32_t compression = BI_RGB;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0; // the header's field as stored
    // Red, green, blue and alpha masks of 16- and 32-bit pixels: the stored
    // bit fields, or 5-5-5 and 8-8-8 for BI_RGB.
    std::array<std::uint32_t, 4> masks{};
    std::uint32_t colorCount = 0;     // entries in the colour table
    std::uint32_t colorEntrySize = 4; // 4 (RGBQUAD), 3 in the core form
    std::size_t colorTableOffset = 0;
    std::size_t bitsOffset = 0;
    std::uint64_t stride = 0;   // bytes per row of uncompressed pixels
    std::uint64_t bitsSize = 0; // bytes of pixel data: stride * height, or the compressed size

    // Colour-table entry i as 0x00RRGGBB; black beyond the table.
    std::uint32_t TableColor(QByteArrayView dib, std::uint32_t index) const;
    // Entries the pixels may address: 2^bitCount for palette pictures, else 0.
    std::uint32_t PaletteSize() const { return bitCount <= 8 ? 1u << bitCount : 0u; }
};

// Reads and checks a packed DIB. When pixelOffset is not 0 the rows start
// there (a BMP file's offset, taken relative to the DIB); otherwise right
// after the colour table.
DibError ReadDibLayout(QByteArrayView dib, DibLayout& layout, std::uint64_t pixelOffset = 0);

// Reads and checks a whole BMP file: the file header and the DIB after it,
// whose bytes start at kFileHeaderSize. The file header's size field is not
// trusted; the bytes given are the file.
DibError ReadBmpLayout(QByteArrayView file, DibLayout& layout);

// The packed DIB of a whole BMP file, checked: rows moved up to follow the
// colour table where the file's pixel offset leaves a gap, the header's colour
// count set to the entries the file has where its table is shorter than
// announced. Empty, with the reason, for a file that is refused.
QByteArray PackedDibOfFile(QByteArrayView file, DibError& error);

} // namespace platform::image
