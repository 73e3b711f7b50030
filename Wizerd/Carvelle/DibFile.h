#pragma once
// Bitmap files for the wizard's pictures: reading a file's DIB into memory,
// turning it into a picture that covers a box, and drawing a file into a
// rectangle.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;
class QPainter;
class QRect;

namespace carvelle {

// The DIB of an open bitmap file (header, colour table, pixels) without its
// 14-byte file header; empty when the file is not a "BM" file, its stated size
// exceeds what the file holds, or fewer bytes come than it states.
QByteArray ReadDibFile(QIODevice &file);

// Bytes of the colour table that follows a 12-byte or 40-byte bitmap header.
quint32 DibColorTableSize(QByteArrayView header);

// The size a w x h picture is scaled to so that it covers a box, keeping its
// aspect ratio; an empty size when the box is empty or the result too large.
QSize FittedBitmapSize(quint32 width, quint32 height, quint32 boxWidth, quint32 boxHeight);

// The DIB scaled to cover the box (see FittedBitmapSize); a null picture when the
// DIB is empty or damaged.
QImage CreateFittedBitmap(QByteArrayView dib, int boxWidth, int boxHeight);

// A bitmap file (or the picture at the start of a part model file) as a picture;
// null when the file is missing or not a bitmap.
QImage LoadBitmapFile(const QString &path);

// Stretches the bitmap file smoothly into the rectangle; draws nothing when the
// file is missing or not a bitmap.
void DrawBitmapFile(const QRect &rect, QPainter &painter, const QString &path);

} // namespace carvelle
