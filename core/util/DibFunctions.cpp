/*
 * Works on packed DIB blocks and turns them into pictures and back. The pixel functions first have
 * the block's header parsed into a DibLayout and then address rows and channels through it, so a
 * block that fails this check is left alone. Colours cross the interface with red in the low byte,
 * while the platform's pixel reader gives red in the high byte, and a swap sits between the two.
 * Scaling runs on 32-bit images: weights are worked out once per axis, then one pass either
 * spreads source pixels over the target or gathers them for it.
 */
#include "core/util/DibFunctions.h"

#include "platform/image/DibPixels.h"

#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

using namespace platform::image;

namespace {

// Swaps red and blue and leaves green: 0x112233 becomes 0x332211. Applying it twice gives the
// first value back.
std::uint32_t rgbToColorRef(std::uint32_t rrggbb)
{
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

// A channel of 0-255 placed into its bit field.
std::uint32_t packChannel(int value, std::uint32_t mask)
{
    const MaskChannel channel(mask);
    if (channel.bits == 0)
        return 0;
    // A narrow field keeps the channel's top bits: 200 in 5 bits is 200 >> 3 = 25. A wider one is
    // filled with zeros from below: 255 in 10 bits is 1020, not 1023.
    const std::uint64_t v = channel.bits <= 8 ? std::uint64_t(value) >> (8 - channel.bits)
                                              : std::uint64_t(value) << (channel.bits - 8);
    return std::uint32_t(v << channel.shift) & mask;
}

bool readLayout(QByteArrayView dib, DibLayout& layout) { return ReadDibLayout(dib, layout) == DibError::None; }

// The row must already be checked against the height. In a bottom-up block of height 3, row 0 lies
// at stored row 2. The offset is computed in 64 bits, and data() detaches a shared array, so other
// copies keep their pixels.
std::uint8_t* rowOf(QByteArray& dib, const DibLayout& l, int y)
{
    const std::int64_t stored = l.topDown ? y : l.height - 1 - y;
    return reinterpret_cast<std::uint8_t*>(dib.data()) + l.bitsOffset + std::uint64_t(stored) * l.stride;
}

// The layout must have been read from this same block, as it supplies the row offset, the stride
// and the masks. Palette and run-length blocks are refused because their bytes hold no direct
// colour at a fixed place.
bool setPixel(QByteArray& dib, const DibLayout& l, int x, int y, std::uint32_t rgb)
{
    if (x < 0 || y < 0 || x >= l.width || y >= l.height || l.bitCount <= 8 || l.compression == BI_RLE8
        || l.compression == BI_RLE4)
        return false;
    const int r = int(rgb & 0xFF), g = int((rgb >> 8) & 0xFF), b = int((rgb >> 16) & 0xFF);
    std::uint8_t* row = rowOf(dib, l, y);
    if (l.bitCount == 24) {
        // A 24-bit pixel lies in memory as blue, green, red, so blue goes into the low byte: an
        // rgb of 0x332211 is written as 0x112233.
        WriteRowPixel(row, x, 24, std::uint32_t(b) | (std::uint32_t(g) << 8) | (std::uint32_t(r) << 16));
        return true;
    }
    WriteRowPixel(row, x, l.bitCount,
                  packChannel(r, l.masks[0]) | packChannel(g, l.masks[1]) | packChannel(b, l.masks[2]));
    return true;
}

// One axis of the area-weighted scaling: n cells of the finer grid, each of which covers a part
// of one cell of the coarser grid of a cells and, where it straddles a boundary, a part of the
// next. first is the share in the cell it starts in; second the share in the next cell (> 0), or
// -1 where the cell ends exactly on a boundary (the coarser cell is then complete), else 0.
// Shrinking measures the shares in target cells (of the source pixel's value), enlarging in
// source cells (of the target pixel's value).
struct AxisWeight
{
    float first = 0;
    float second = 0;
};

// Needs a <= n, so that a finer cell touches at most two coarser ones. Shrinking 3 to 2 gives the
// shares 2/3, then 1/3 with 1/3 spilling over, then 2/3 with the boundary mark, so each target
// cell sums to 1. Enlarging 2 to 3 gives 1, then 1/2 and 1/2, then 1.
std::vector<AxisWeight> axisWeights(int n, int a, bool shrinking)
{
    std::vector<AxisWeight> weights(static_cast<std::size_t>(n));
    const float x = float(shrinking ? n : a);
    // How far the current coarser cell is already covered, in units of 1/n of it; it returns to 0
    // when a cell ends exactly on a boundary.
    int carry = 0;
    for (AxisWeight& weight : weights) {
        const int s = a + carry;
        if (s > n) {
            weight.first = float(n - carry) / x;
            weight.second = float(s - n) / x;
            carry = s - n;
        } else {
            weight.first = shrinking ? float(a) / float(n) : 1.0f;
            weight.second = s == n ? -1.0f : 0.0f;
            carry = s == n ? 0 : s;
        }
    }
    return weights;
}

constexpr float kWeightEpsilon = 0.0001f;

// True for a real spill and for the -1 mark alike, since both mean that the next finer cell starts
// in another coarser cell. The mark must not be used as a weight, which is what spills guards
// against.
bool moves(const AxisWeight& weight) { return std::abs(weight.second) > kWeightEpsilon; }
bool spills(const AxisWeight& weight) { return weight.second > kWeightEpsilon; }

// The colour channels of a pixel, blue first as a 24-bit DIB holds them.
std::array<float, 3> channels(QRgb pixel) { return {float(qBlue(pixel)), float(qGreen(pixel)), float(qRed(pixel))}; }

// The fraction is cut off, not rounded, so a sum of 254.9 gives 254. The sums are blue first while
// qRgb takes red first, hence the reversed order.
QRgb truncatedPixel(const float* sum)
{
    const auto byte = [](float value) { return int(std::clamp(value, 0.0f, 255.0f)); };
    return qRgb(byte(sum[2]), byte(sum[1]), byte(sum[0]));
}

// Rows are taken from the bottom, as a bottom-up DIB holds them, so that the weights fall as the
// stored pictures had them.
const QRgb* bottomUpRow(const QImage& image, int row)
{
    // Reading four bytes per pixel relies on the 32-bit format that ScaleBitmap gives both images.
    return reinterpret_cast<const QRgb*>(image.constScanLine(image.height() - 1 - row));
}
QRgb* bottomUpRow(QImage& image, int row) { return reinterpret_cast<QRgb*>(image.scanLine(image.height() - 1 - row)); }

// Every source pixel adds its share to the target pixel it lies in and to those it spills into;
// two rows of float sums are kept.
void shrinkByArea(const QImage& source, QImage& target)
{
    const int w = target.width(), h = target.height();
    const std::vector<AxisWeight> columns = axisWeights(source.width(), w, true);
    const std::vector<AxisWeight> rows = axisWeights(source.height(), h, true);
    // The spare column keeps the write to targetColumn + 1 inside the buffer even when
    // targetColumn is w - 1.
    std::vector<float> current(std::size_t(w + 1) * 3), next(std::size_t(w + 1) * 3);
    int targetRow = 0;
    for (int y = 0; y < source.height() && targetRow < h; ++y) {
        const QRgb* in = bottomUpRow(source, y);
        const AxisWeight& row = rows[std::size_t(y)];
        int targetColumn = 0;
        for (int x = 0; x < source.width(); ++x) {
            const AxisWeight& column = columns[std::size_t(x)];
            const std::array<float, 3> value = channels(in[x]);
            float* here = &current[std::size_t(targetColumn) * 3];
            for (int c = 0; c < 3; ++c) {
                // A source pixel is shared among up to four target pixels: here, the column beside
                // it, the next row, and the one diagonal to it. Each share is the product of a
                // column weight and a row weight.
                here[c] += value[c] * column.first * row.first;
                if (spills(column))
                    here[3 + c] += value[c] * column.second * row.first;
                if (spills(row)) {
                    next[std::size_t(targetColumn) * 3 + c] += value[c] * column.first * row.second;
                    if (spills(column))
                        next[std::size_t(targetColumn + 1) * 3 + c] += value[c] * column.second * row.second;
                }
            }
            if (moves(column))
                targetColumn = std::min(targetColumn + 1, w - 1);
        }
        // The target row is not complete yet, so the following source row adds to the same sums.
        if (!moves(row))
            continue;
        QRgb* out = bottomUpRow(target, targetRow++);
        for (int x = 0; x < w; ++x)
            out[x] = truncatedPixel(&current[std::size_t(x) * 3]);
        // What spilled into the next target row becomes the start of its sums. The finished sums
        // must be cleared after the swap, or they would be counted again in a later row.
        current.swap(next);
        std::fill(next.begin(), next.end(), 0.0f);
    }
}

// Every target pixel takes its share of the source pixel under it and of the next ones where it
// straddles their boundary.
void enlargeByArea(const QImage& source, QImage& target)
{
    const int w = target.width(), h = target.height();
    const int lastColumn = source.width() - 1, lastRow = source.height() - 1;
    const std::vector<AxisWeight> columns = axisWeights(w, source.width(), false);
    const std::vector<AxisWeight> rows = axisWeights(h, source.height(), false);
    int sourceRow = 0;
    for (int y = 0; y < h; ++y) {
        const AxisWeight& row = rows[std::size_t(y)];
        const QRgb* in = bottomUpRow(source, sourceRow);
        // At the last row the neighbour is clamped to the row itself, which keeps the pointer
        // inside the image; the same holds for nextColumn.
        const QRgb* above = bottomUpRow(source, std::min(sourceRow + 1, lastRow));
        QRgb* out = bottomUpRow(target, y);
        int sourceColumn = 0;
        for (int x = 0; x < w; ++x) {
            const AxisWeight& column = columns[std::size_t(x)];
            const int nextColumn = std::min(sourceColumn + 1, lastColumn);
            float sum[3] = {};
            const std::array<float, 3> base = channels(in[sourceColumn]);
            const std::array<float, 3> right = channels(in[nextColumn]);
            const std::array<float, 3> up = channels(above[sourceColumn]);
            const std::array<float, 3> diagonal = channels(above[nextColumn]);
            for (int c = 0; c < 3; ++c) {
                // The weights of the pixels taken add up to 1, so a plain area keeps its colour. A
                // target pixel halfway across both boundaries takes 1/4 of each of four source
                // pixels.
                sum[c] = base[c] * column.first * row.first;
                if (spills(column))
                    sum[c] += right[c] * column.second * row.first;
                if (spills(row)) {
                    sum[c] += up[c] * column.first * row.second;
                    if (spills(column))
                        sum[c] += diagonal[c] * column.second * row.second;
                }
            }
            out[x] = truncatedPixel(sum);
            if (moves(column))
                sourceColumn = std::min(sourceColumn + 1, lastColumn);
        }
        // Several target rows may read the same source row; it advances once its upper boundary is
        // reached or crossed.
        if (moves(row))
            sourceRow = std::min(sourceRow + 1, lastRow);
    }
}

} // namespace

QByteArray AllocDib24(int width, int height)
{
    if (!PictureSizeAllowed(width, height))
        return {};
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets (15 + 3) & ~3
    // = 16.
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
    // Both layouts are read once, before the loop, and nothing is written unless all the
    // conditions hold. A run-length source is refused as well.
    if (!readLayout(target, to) || !readLayout(source, from) || to.bitCount != 24 || from.compression == BI_RLE8
        || from.compression == BI_RLE4)
        return false;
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
        // biClrUsed lies at offset 32 and the bit count at offset 14. A count that is set is
        // returned as it stands, even above 256, so callers must compare the table's size with the
        // block before reading it.
        const std::uint32_t used = ReadU32(p + 32);
        if (used != 0)
            return used > 0x7FFFFFFFu ? 0 : int(used);
        bitCount = ReadU16(p + 14);
    } else {
        if (header.size() < qsizetype(kCoreHeaderSize))
            return 0;
        // The 12-byte header has no colour count, so the bit count at offset 10 alone decides: 8
        // bits give 256 entries, 24 bits none.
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
    // Table entries take 4 bytes after a 40-byte header and 3 after the older form. An 8-bit block
    // with biClrUsed 0 thus has its rows at 40 + 4 * 256 = 1064.
    const std::uint64_t entry = headerSize == kInfoHeaderSize ? 4 : 3;
    const std::uint64_t offset = std::uint64_t(headerSize) + entry * std::uint64_t(DibColorCount(dib));
    // An offset equal to the size is accepted, so the result can point just past the last byte.
    // The pointer belongs to the block and ends with it.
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
    // Checked before the entries are allocated, so an oversized count in the header costs no
    // memory.
    if (headerSize + entry * std::uint64_t(count) > std::uint64_t(dib.size()))
        return false;
    LogPalette made;
    made.entries.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* e = p + headerSize + entry * std::uint64_t(i);
        // The table stores blue, green, red; a palette entry starts with red.
        made.entries[std::size_t(i)] = {e[2], e[1], e[0], 0};
    }
    // Assigned at the end, so the caller's palette is unchanged after a failure.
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
    // The lower bound also keeps the subtraction from wrapping below zero, so it has to be tested
    // first.
    if (fileHeader.bfSize < kFileHeaderSize + kCoreHeaderSize || qint64(fileHeader.bfSize - kFileHeaderSize) > available)
        return {};
    // Just the announced bytes are read; whatever follows the bitmap stays unread in the file.
    const QByteArray rest = file.read(qint64(fileHeader.bfSize - kFileHeaderSize));
    if (rest.size() != qsizetype(fileHeader.bfSize - kFileHeaderSize))
        return {};
    DibError error = DibError::None;
    QByteArray dib = PackedDibOfFile(head + rest, error);
    if (dib.isEmpty())
        return {};
    // Filled in on success only, so a failed read leaves the caller's header as it was.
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
    // A top-down block stores a negative height, so the sizes are taken without sign. Zero becomes
    // 1 because both are divisors below.
    w = w == 0 ? 1 : std::llabs(w);
    h = h == 0 ? 1 : std::llabs(h);
    // The covering size: the relatively wider side decides.
    std::int64_t coverW = width, coverH = height;
    // Cross-multiplying compares the proportions without fractions. A 200 x 100 picture in a 50 x
    // 50 box gives 10000 > 5000, so the height stays 50 and the width becomes 200 * 50 / 100 =
    // 100.
    if (w * height > h * width)
        coverW = w * height / h;
    else if (w * height < h * width)
        coverH = h * width / w;

    DibLayout layout;
    const bool readable = readLayout(dib, layout);
    const QImage picture = readable ? DibToImage(dib, layout, RowOrder::TopDown) : QImage();
    // A block whose header gives a size but whose layout cannot be read yields null here, while
    // the unscaled form still returns the white box.
    if (scaled)
        return picture.isNull() ? QImage() : ScaleBitmap(picture, int(coverW), int(coverH));
    QImage box(width, height, QImage::Format_RGB32);
    if (box.isNull())
        return box;
    // A new QImage holds undefined pixels, so it is filled before anything is drawn.
    box.fill(Qt::white);
    if (!picture.isNull()) {
        // The painter lives in its own block so that it has finished with the box before the box
        // is returned.
        QPainter painter(&box);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(0, 0, double(coverW), double(coverH)), picture);
    }
    return box;
}

QImage ScaleBitmap(const QImage& bitmap, int width, int height)
{
    // Keeping 16 bits turns 65536 into 0, which is then refused, and 65537 into 1.
    const int w = width & 0xFFFF;
    const int h = height & 0xFFFF;
    if (bitmap.isNull() || w == 0 || h == 0)
        return {};
    const bool widthGrows = w > bitmap.width(), widthShrinks = w < bitmap.width();
    const bool heightGrows = h > bitmap.height(), heightShrinks = h < bitmap.height();
    // Each pass treats both axes in one direction, and axisWeights needs the finer grid first, so
    // mixed scaling has no pass to go to.
    if ((widthGrows && heightShrinks) || (widthShrinks && heightGrows))
        return {};
    QImage target(w, h, QImage::Format_RGB32);
    if (target.isNull())
        return {};
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    // A side of equal size gets weight 1 and the boundary mark throughout and is copied. When both
    // sides are equal, the shrinking pass makes the copy.
    if (widthGrows || heightGrows)
        enlargeByArea(source, target);
    else
        shrinkByArea(source, target);
    return target;
}

bool GetDibBits24(QByteArray& rows, BITMAPINFOHEADER& header, const QImage& bitmap, std::uint32_t& size)
{
    if (bitmap.isNull())
        return false;
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    const std::uint64_t stride = DibStride(source.width(), 24);
    // Set before the allocation, so it changes even when memory runs out; rows and header do not.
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
        // Picture row 0 goes into the last stored row, as the positive height in the header
        // declares.
        auto* row = reinterpret_cast<std::uint8_t*>(rows.data()) + std::uint64_t(source.height() - 1 - y) * stride;
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        // The low 24 bits of a QRgb already have blue lowest, as a 24-bit row needs it; the mask
        // drops the alpha byte.
        for (int x = 0; x < source.width(); ++x)
            WriteRowPixel(row, x, 24, pixels[x] & 0xFFFFFF);
    }
    return true;
}

// The layout is parsed on every call, so a loop over many pixels is cheaper with one shared
// layout, as in CopyDibPixels. A result of 0 can also be a black pixel.
std::uint32_t GetDibPixel(int x, int y, QByteArrayView dib)
{
    DibLayout layout;
    if (!readLayout(dib, layout))
        return 0;
    return rgbToColorRef(DibPixelColor(dib, layout, x, y));
}

bool SetDibPixel(QByteArray& dib, int x, int y, std::uint32_t rgb)
{
    DibLayout layout;
    return readLayout(dib, layout) && setPixel(dib, layout, x, y, rgb);
}
