/*
 * Turns bitmap files into pictures in two steps: ReadDibFile checks the file header and loads what
 * follows it, then dibPicture reads the layout and decodes the pixels. CreateFittedBitmap adds
 * scaling to an already loaded DIB, while LoadBitmapFile keeps the picture's own size and
 * DrawBitmapFile stretches it. Failures travel as empty byte arrays or null images, so a caller
 * can test the final result alone.
 */
#include "Wizerd/Carvelle/DibFile.h"

#include "Wizerd/Carvelle/ResizeBitmap.h"
#include "platform/image/DibFormat.h"
#include "platform/image/DibPixels.h"

#include <QFile>
#include <QIODevice>
#include <QPainter>

#include <limits>

namespace carvelle {

namespace {

namespace img = platform::image;

// Bitmap files larger than this are not pictures the wizard shows.
constexpr qint64 kMaxBitmapFile = 256 * 1024 * 1024;

QImage dibPicture(QByteArrayView dib)
{
    img::DibLayout layout;
    if (img::ReadDibLayout(dib, layout) != img::DibError::None)
        return {};
    return img::DibToImage(dib, layout, img::RowOrder::TopDown);
}

} // namespace

QByteArray ReadDibFile(QIODevice &file)
{
    const QByteArray head = file.read(img::kFileHeaderSize);
    img::BITMAPFILEHEADER header;
    if (head.size() != qsizetype(img::kFileHeaderSize) || !header.Read(head) || header.bfType != img::kBmpSignature)
        return {};
    // The stated size is bounded by what the file holds before anything is allocated.
    const qint64 left = file.isSequential() ? file.bytesAvailable() : file.size() - file.pos();
    const qint64 stated = qint64(header.bfSize);
    if (stated <= qint64(img::kFileHeaderSize) || stated - qint64(img::kFileHeaderSize) > left
        || stated > kMaxBitmapFile)
        return {};
    QByteArray dib = file.read(stated - qint64(img::kFileHeaderSize));
    if (dib.size() + qint64(img::kFileHeaderSize) != stated)
        return {};
    return dib;
}

quint32 DibColorTableSize(QByteArrayView header)
{
    if (header.size() < 4)
        return 0;
    const std::uint8_t *bytes = img::bytesOf(header);
    const quint32 size = img::ReadU32(bytes);
    if (size == img::kCoreHeaderSize && header.size() >= qsizetype(img::kCoreHeaderSize)) {
        // This header has three-byte colours, so 1, 4 and 8 bits per pixel give 2, 16 and 256
        // entries of 3 bytes. Other depths have no table.
        switch (img::ReadU16(bytes + 10)) {
        case 1: return 6;
        case 4: return 48;
        case 8: return 768;
        default: return 0;
        }
    }
    if (size < img::kInfoHeaderSize || header.size() < qsizetype(img::kInfoHeaderSize))
        return 0;
    const quint32 used = img::ReadU32(bytes + 32);
    // An explicit colour count goes before the bit depth. Entries take 4 bytes here, and the count
    // is cut to 16 bits, which bounds the result at 262140.
    if (used != 0)
        return (used & 0xFFFF) * 4;
    switch (img::ReadU16(bytes + 14)) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    default: return 0;
    }
}

QSize FittedBitmapSize(quint32 width, quint32 height, quint32 boxWidth, quint32 boxHeight)
{
    // Sizes are taken modulo 65536 and a zero becomes 1, so the divisions below never meet a zero.
    width = width & 0xFFFF ? width & 0xFFFF : 1;
    height = height & 0xFFFF ? height & 0xFFFF : 1;
    if (boxWidth == 0 || boxHeight == 0)
        return {};
    quint64 w = boxWidth;
    quint64 h = boxHeight;
    const double ratioX = double(width) / double(boxWidth);
    const double ratioY = double(height) / double(boxHeight);
    // The side that is relatively shorter fits the box exactly and the other one overhangs. For
    // 200 x 100 in a 36 x 36 box the ratios are 5.56 and 2.78, so the width becomes 200 * 36 / 100
    // = 72 and the height stays 36. The products are formed in 64 bits because they can exceed 32.
    if (ratioX != ratioY) {
        if (ratioX > ratioY)
            w = quint64(width) * boxHeight / height;
        else
            h = quint64(height) * boxWidth / width;
    }
    // ResizeBitmap is given 16-bit sizes, so a very long strip is refused here instead of being
    // cut short by the cast.
    if (w == 0 || h == 0 || w > std::numeric_limits<quint16>::max() || h > std::numeric_limits<quint16>::max())
        return {};
    return QSize(int(w), int(h));
}

QImage CreateFittedBitmap(QByteArrayView dib, int boxWidth, int boxHeight)
{
    if (dib.isEmpty() || boxWidth <= 0 || boxHeight <= 0)
        return {};
    const QImage picture = dibPicture(dib);
    if (picture.isNull())
        return {};
    const QSize size = FittedBitmapSize(quint32(picture.width()), quint32(picture.height()), quint32(boxWidth),
                                        quint32(boxHeight));
    if (size.isEmpty())
        return {};
    return ResizeBitmap(picture, quint16(size.width()), quint16(size.height()));
}

QImage LoadBitmapFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray dib = ReadDibFile(file);
    return dib.isEmpty() ? QImage() : dibPicture(dib);
}

void DrawBitmapFile(const QRect &rect, QPainter &painter, const QString &path)
{
    const QImage picture = LoadBitmapFile(path);
    if (picture.isNull())
        return;
    // The hint is put back after drawing, so the caller's painter keeps its setting.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect, picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

} // namespace carvelle
