// Helpers for device-independent bitmaps held as packed blocks (header, colour
// table, rows): making a 24-bit one, reading a BMP file into one, reading and
// writing its pixels, its palette, and pictures made from it for swatches and
// thumbnails. Every block is checked before its pixels are touched.
#pragma once

#include "platform/image/DibFormat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <cstdint>
#include <vector>

class QIODevice;

// A logical palette: version 0x300 and its entries.
struct LogPalette
{
    std::uint16_t version = 0x300;
    std::vector<platform::image::PALETTEENTRY> entries;
};

// A zero-filled 24-bit DIB of the size: the 40-byte header, then the rows
// (stride (3 * width + 3) rounded down to a multiple of 4), then 1024 spare
// bytes. Empty for a size no picture may have, or when memory runs out.
QByteArray AllocDib24(int width, int height);

// The colours of the overlap of two DIBs (the smaller width and height, from
// the top-left) copied pixel by pixel into the 24-bit target. False when
// either block cannot be read or the target is not 24 bits.
bool CopyDibPixels(QByteArray& target, QByteArrayView source);

// Colour-table entries of a header: a 40-byte header's biClrUsed, or 2, 16 or
// 256 for 1, 4 or 8 bits; any other header size is read as the 12-byte form by
// its bit count. 0 when the bytes do not hold the header.
int DibColorCount(QByteArrayView header);

// Where the rows start in the block: after the header and the colour table.
// Null for a null or empty block and when that place lies beyond its end.
const std::uint8_t* GetDibBitsPointer(QByteArrayView dib);

// The palette of a DIB with a colour table; false without one, or when the
// table does not fit in the block.
bool CreatePaletteFromDib(QByteArrayView dib, LogPalette& palette);

// Reads a BMP file from its current position into a packed DIB. The file
// header's size field is checked against the bytes the file has before
// anything is allocated, and the DIB against its header; empty when the file
// is no BMP or does not hold what it announces. The file header is copied out
// when asked.
QByteArray ReadBmpFileToDib(QIODevice& file, platform::image::BITMAPFILEHEADER* header = nullptr);

// A picture of the DIB that covers a box of width x height with its
// proportions kept (integer arithmetic; a width or height of 0 counts as 1).
// scaled: the picture at the covering size; otherwise a picture of the box,
// white, with the covering picture from the top-left and what overflows cut
// off. Null for no DIB or a box of no size.
QImage CreateBitmapFromDib(QByteArrayView dib, int width, int height, bool scaled);

// A new picture of exactly the size (each side taken as 16 bits), the source
// enlarged or shrunk by area-weighted averaging: each target pixel takes the
// source pixels it covers in proportion to the area they share, each channel
// truncated to a byte; equal sizes copy. Null when one side would grow while
// the other shrinks.
QImage ScaleBitmap(const QImage& bitmap, int width, int height);

// The picture's pixels as 24-bit rows, bottom row first, with the 40-byte
// header that describes them and their size in bytes. False for a null picture.
bool GetDibBits24(QByteArray& rows, platform::image::BITMAPINFOHEADER& header, const QImage& bitmap,
                  std::uint32_t& size);

// The colour of pixel x, y (y from the top) as an RGB value with red in the
// low byte: palette pixels give their table colour, 16-bit pixels are 5-5-5 or
// their bit fields. 0 outside the picture or for a block that cannot be read.
std::uint32_t GetDibPixel(int x, int y, QByteArrayView dib);

// Writes an RGB value (red in the low byte) into pixel x, y of a 16-, 24- or
// 32-bit DIB. False outside the picture, for palette DIBs and blocks that
// cannot be read.
bool SetDibPixel(QByteArray& dib, int x, int y, std::uint32_t rgb);
