// Pixels of device-independent bitmaps: reading the rows of a checked DIB into
// a picture, making a packed DIB or a BMP file of a picture, and the reads and
// writes of single pixel values that other code shares.
#pragma once

#include "platform/image/DibFormat.h"

#include <QImage>

#include <cstdint>

namespace platform::image {

// Which row of a picture comes first: the top (as pictures are shown), or the
// bottom (as DIB rows are stored).
enum class RowOrder { TopDown, BottomUp };

// A colour channel of a 16- or 32-bit pixel given by its mask.
struct MaskChannel
{
    explicit MaskChannel(std::uint32_t mask);
    // The channel scaled to 0-255; 0 without a mask, 255 for alpha without one is the caller's choice.
    std::uint8_t Expand(std::uint32_t pixel) const;

    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

// The raw value of pixel x of a row: a palette index (1, 4, 8 bits), or the
// little-endian word of 2, 3 or 4 bytes. The caller keeps x inside the row.
std::uint32_t ReadRowPixel(const std::uint8_t* row, std::int64_t x, int bitCount);
// Writes a value read by ReadRowPixel back (1 bit: set for any non-zero value).
void WriteRowPixel(std::uint8_t* row, std::int64_t x, int bitCount, std::uint32_t value);

// Pixel x, y (y counted from the top) of a checked, uncompressed DIB as
// 0x00RRGGBB: palette pixels give their table colour, masked pixels their channels.
std::uint32_t DibPixelColor(QByteArrayView dib, const DibLayout& layout, std::int64_t x, std::int64_t y);

// The picture of a checked DIB: palette pictures (run-length ones too) as
// Indexed8 with the colour table filled up to 2^bitCount entries (black),
// 16-, 24- and 32-bit pictures as RGB32, or ARGB32 when the DIB has an alpha
// mask. The resolution is taken over. A null image when memory runs out.
QImage DibToImage(QByteArrayView dib, const DibLayout& layout, RowOrder order);

// A packed DIB of a picture given top row first: Indexed8 as 8 bits with its
// colour table, pictures with alpha as 32 bits with a 108-byte header and an
// alpha mask, all others as 24 bits with the 40-byte header. Empty for a null image.
QByteArray ImageToDib(const QImage& picture);
// The same behind a BMP file header.
QByteArray ImageToBmp(const QImage& picture);

} // namespace platform::image
