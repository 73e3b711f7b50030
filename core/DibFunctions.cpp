/*
 * Reads, writes and converts packed DIBs: header, colour table and rows in one byte array. Pixel
 * access goes through a layout parsed from the header, so a DIB that cannot be parsed is turned
 * away first. Two colour orders meet here: DibPixelColor and QRgb hold red in the high byte, the
 * rgb values passed to setPixel hold it in the low byte, and rgbToColorRef converts between them.
 */
#include "core/DibFunctions.h"

#include "platform/image/DibPixels.h"

#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <new>

using namespace platform::image;

namespace {

// Swaps red and blue and drops the top byte: 0x112233 becomes 0x332211.
std::uint32_t rgbToColorRef(std::uint32_t rrggbb)
{
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

// A channel of 0-255 placed into its bit field.
std::uint32_t packChannel(int value, std::uint32_t mask)
{
    // Narrow fields keep the value's high bits, so 255 in a 5-bit field is 255 >> 3 = 31; wider
    // ones shift it up. An empty mask has no field to fill.
    const MaskChannel channel(mask);
    if (channel.bits == 0)
        return 0;
    const std::uint64_t v = channel.bits <= 8 ? std::uint64_t(value) >> (8 - channel.bits)
                                              : std::uint64_t(value) << (channel.bits - 8);
    return std::uint32_t(v << channel.shift) & mask;
}

bool readLayout(QByteArrayView dib, DibLayout& layout) { return ReadDibLayout(dib, layout) == DibError::None; }

std::uint8_t* rowOf(QByteArray& dib, const DibLayout& l, int y)
{
    // y counts from the top, but rows are stored bottom-up unless topDown is set: with 10 rows, y
    // 0 is stored row 9. The caller must have checked y.
    const std::int64_t stored = l.topDown ? y : l.height - 1 - y;
    return reinterpret_cast<std::uint8_t*>(dib.data()) + l.bitsOffset + std::uint64_t(stored) * l.stride;
}

bool setPixel(QByteArray& dib, const DibLayout& l, int x, int y, std::uint32_t rgb)
{
    // Palette DIBs hold indexes and RLE rows have no fixed pixel positions, so neither can take a
    // colour in place.
    if (x < 0 || y < 0 || x >= l.width || y >= l.height || l.bitCount <= 8 || l.compression == BI_RLE8
        || l.compression == BI_RLE4)
        return false;
    const int r = int(rgb & 0xFF), g = int((rgb >> 8) & 0xFF), b = int((rgb >> 16) & 0xFF);
    std::uint8_t* row = rowOf(dib, l, y);
    // 24-bit pixels have a fixed order with blue lowest; the other depths place their channels by
    // mask.
    if (l.bitCount == 24) {
        WriteRowPixel(row, x, 24, std::uint32_t(b) | (std::uint32_t(g) << 8) | (std::uint32_t(r) << 16));
        return true;
    }
    WriteRowPixel(row, x, l.bitCount,
                  packChannel(r, l.masks[0]) | packChannel(g, l.masks[1]) | packChannel(b, l.masks[2]));
    return true;
}

} // namespace

QByteArray AllocDib24(int width, int height)
{
    if (!PictureSizeAllowed(width, height))
        return {};
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15, and (15 + 3) & ~3 gives 16.
    const std::uint64_t stride = (3 * std::uint64_t(width) + 3) & ~std::uint64_t(3);
    QByteArray dib;
    try {
        dib = QByteArray(qsizetype(kInfoHeaderSize + 1024 + stride * std::uint64_t(height)), '\0');
    } catch (const std::bad_alloc&) {
        return {};
    }
    BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = 24;
    header.biSizeImage = std::uint32_t(stride * std::uint64_t(height));
    header.Write(reinterpret_cast<std::uint8_t*>(dib.data()));
    return dib;
}

bool CopyDibPixels(QByteArray& target, QByteArrayView source)
{
    DibLayout to, from;
    if (!readLayout(target, to) || !readLayout(source, from) || to.bitCount != 24 || from.compression == BI_RLE8
        || from.compression == BI_RLE4)
        return false;
    // Only the top left area common to both is copied; a larger target keeps its other pixels.
    const int width = std::min(to.width, from.width);
    const int height = std::min(to.height, from.height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            setPixel(target, to, x, y, rgbToColorRef(DibPixelColor(source, from, x, y)));
    return true;
}

int DibColorCount(QByteArrayView header)
{
    if (header.size() < 4)
        return 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(header.data());
    int bitCount = 0;
    if (ReadU32(p) == kInfoHeaderSize) {
        if (header.size() < qsizetype(kInfoHeaderSize))
            return 0;
        // A colour count in the header wins over the bit depth: 8 bits with a count of 16 gives
        // 16, not 256. A count too big for int yields 0.
        const std::uint32_t used = ReadU32(p + 32);
        if (used != 0)
            return used > 0x7FFFFFFFu ? 0 : int(used);
        bitCount = ReadU16(p + 14);
    } else {
        if (header.size() < qsizetype(kCoreHeaderSize))
            return 0;
        bitCount = ReadU16(p + 10);
    }
    return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
}

const std::uint8_t* GetDibBitsPointer(QByteArrayView dib)
{
    if (dib.size() < 4)
        return nullptr;
    const auto* p = reinterpret_cast<const std::uint8_t*>(dib.data());
    const std::uint32_t headerSize = ReadU32(p);
    // Colour entries take 4 bytes after an info header, else 3. An 8-bit DIB with a full table
    // thus has its bits at 40 + 4 * 256 = 1064.
    const std::uint64_t entry = headerSize == kInfoHeaderSize ? 4 : 3;
    const std::uint64_t offset = std::uint64_t(headerSize) + entry * std::uint64_t(DibColorCount(dib));
    // The offset may equal the size, so a non-null pointer can stand just past the last byte.
    return offset <= std::uint64_t(dib.size()) ? p + offset : nullptr;
}

bool CreatePaletteFromDib(QByteArrayView dib, LogPalette& palette)
{
    const int count = DibColorCount(dib);
    if (count <= 0 || dib.size() < 4)
        return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(dib.data());
    const std::uint32_t headerSize = ReadU32(p);
    const std::uint64_t entry = headerSize == kInfoHeaderSize ? 4 : 3;
    if (headerSize + entry * std::uint64_t(count) > std::uint64_t(dib.size()))
        return false;
    LogPalette made;
    made.entries.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* e = p + headerSize + entry * std::uint64_t(i);
        // Entries are stored blue, green, red, hence the reversed indexes.
        made.entries[std::size_t(i)] = {e[2], e[1], e[0], 0};
    }
    palette = std::move(made);
    return true;
}

QByteArray ReadBmpFileToDib(QIODevice& file, BITMAPFILEHEADER* header)
{
    const QByteArray head = file.read(kFileHeaderSize);
    BITMAPFILEHEADER fileHeader;
    if (!fileHeader.Read(head) || fileHeader.bfType != kBmpSignature)
        return {};
    // The announced size must hold a header and lie within the file.
    const qint64 available = file.size() - file.pos();
    // The lower bound also keeps the unsigned subtractions from wrapping.
    if (fileHeader.bfSize < kFileHeaderSize + kCoreHeaderSize || qint64(fileHeader.bfSize - kFileHeaderSize) > available)
        return {};
    const QByteArray rest = file.read(qint64(fileHeader.bfSize - kFileHeaderSize));
    if (rest.size() != qsizetype(fileHeader.bfSize - kFileHeaderSize))
        return {};
    DibError error = DibError::None;
    QByteArray dib = PackedDibOfFile(head + rest, error);
    if (dib.isEmpty())
        return {};
    if (header)
        *header = fileHeader;
    return dib;
}

QImage CreateBitmapFromDib(QByteArrayView dib, int width, int height, bool scaled)
{
    BITMAPINFOHEADER info;
    if (dib.size() < 4 || width <= 0 || height <= 0)
        return {};
    const auto* p = reinterpret_cast<const std::uint8_t*>(dib.data());
    std::int64_t w = 0, h = 0;
    if (ReadU32(p) == kCoreHeaderSize && dib.size() >= qsizetype(kCoreHeaderSize)) {
        w = ReadU16(p + 4);
        h = ReadU16(p + 6);
    } else if (info.Read(dib)) {
        w = info.biWidth;
        h = info.biHeight;
    } else {
        return {};
    }
    // A negative height marks top-down rows, so only the magnitude counts; 0 becomes 1 because
    // both values are divisors below.
    w = w == 0 ? 1 : std::llabs(w);
    h = h == 0 ? 1 : std::llabs(h);
    // The covering size: the relatively wider side decides.
    std::int64_t coverW = width, coverH = height;
    // Cross-multiplying compares the proportions without fractions: a 200 x 100 picture for a 100
    // x 100 box has 20000 > 10000, so the cover is 200 x 100.
    if (w * height > h * width)
        coverW = w * height / h;
    else if (w * height < h * width)
        coverH = h * width / w;

    DibLayout layout;
    const bool readable = readLayout(dib, layout);
    const QImage picture = readable ? DibToImage(dib, layout, RowOrder::TopDown) : QImage();
    // Scaled returns the whole covering picture, which may exceed the box, or null when
    // unreadable. Otherwise the overhang is cut off at the right or bottom, and an unreadable
    // picture leaves the box white.
    if (scaled)
        return picture.isNull() ? QImage() : ScaleBitmap(picture, int(coverW), int(coverH));
    QImage box(width, height, QImage::Format_RGB32);
    if (box.isNull())
        return box;
    box.fill(Qt::white);
    if (!picture.isNull()) {
        QPainter painter(&box);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(0, 0, double(coverW), double(coverH)), picture);
    }
    return box;
}

QImage ScaleBitmap(const QImage& bitmap, int width, int height)
{
    // Only the low 16 bits count, so a size of 65536 acts as 0 and gives null.
    const int w = width & 0xFFFF;
    const int h = height & 0xFFFF;
    if (bitmap.isNull() || w == 0 || h == 0)
        return {};
    const bool widthGrows = w > bitmap.width(), widthShrinks = w < bitmap.width();
    const bool heightGrows = h > bitmap.height(), heightShrinks = h < bitmap.height();
    // Growing one way while shrinking the other is refused: 100 x 100 to 200 x 50 gives null.
    if ((widthGrows && heightShrinks) || (widthShrinks && heightGrows))
        return {};
    return bitmap.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool GetDibBits24(QByteArray& rows, BITMAPINFOHEADER& header, const QImage& bitmap, std::uint32_t& size)
{
    if (bitmap.isNull())
        return false;
    // RGB32 makes every pixel one QRgb, so the loop can read scan lines directly whatever format
    // came in.
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    const std::uint64_t stride = DibStride(source.width(), 24);
    size = std::uint32_t(stride * std::uint64_t(source.height()));
    try {
        rows = QByteArray(qsizetype(size), '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    header = BITMAPINFOHEADER{};
    header.biWidth = source.width();
    header.biHeight = source.height();
    header.biBitCount = 24;
    header.biSizeImage = size;
    for (int y = 0; y < source.height(); ++y) {
        // A positive biHeight means bottom-up rows, so the top scan line goes last.
        auto* row = reinterpret_cast<std::uint8_t*>(rows.data()) + std::uint64_t(source.height() - 1 - y) * stride;
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            WriteRowPixel(row, x, 24, pixels[x] & 0xFFFFFF);
    }
    return true;
}

std::uint32_t GetDibPixel(int x, int y, QByteArrayView dib)
{
    DibLayout layout;
    // 0 is also black, so the result alone does not reveal a failure.
    if (!readLayout(dib, layout))
        return 0;
    return rgbToColorRef(DibPixelColor(dib, layout, x, y));
}

bool SetDibPixel(QByteArray& dib, int x, int y, std::uint32_t rgb)
{
    DibLayout layout;
    return readLayout(dib, layout) && setPixel(dib, layout, x, y, rgb);
}
