// Whole picture files written from a picture: the 24-bit Windows bitmap (the 14-byte file
// header, the 40-byte information header, the rows) and the JPEG. Both go through a
// temporary file beside the target, so a failed write never leaves the target emptied.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The bytes of a 24-bit bitmap file of the picture: "BM", the file size (the rows plus 54),
// the rows at offset 54. Empty for a null picture or when memory runs out.
QByteArray BitmapFileBytes(const QImage& picture);

// The picture as a 24-bit bitmap file. False, the target untouched, when it cannot be written;
// the reason goes to `error` when given.
bool WriteBitmapFile(const QImage& picture, const QString& path, QString* error = nullptr);

// The picture as a JPEG file; false, the target untouched, when it cannot be encoded or written
// (the reason of a failed write goes to `error` when given).
bool SaveImageAsJpeg(const QImage& picture, const QString& targetPath, QString* error = nullptr);

// The extension of a picture path in lower case, without the dot.
QString PictureExtension(const QString& path);
// "jpg", "jpeg" or "jpe".
bool IsJpegExtension(const QString& extension);
