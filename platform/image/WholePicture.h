// Pictures laid on faces (textures, material pictures, the pictures inside part models): read
// only when whole. Qt's readers give a picture cut short with its missing rows black,
// see-through or undefined; this library's codecs read every row or refuse the bytes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform::image {

// The picture of the bytes, top row first; null when they are cut short or damaged. Kinds this
// library has no codec for are read by Qt's readers (`format` names the kind for them, or null).
QImage DecodeWholePicture(const QByteArray& bytes, const char* format = nullptr);
// The same of a file; null too when it cannot be read.
QImage ReadWholePicture(const QString& path);

} // namespace platform::image
