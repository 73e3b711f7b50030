// A picture file laid on faces (a texture, a material picture): read only when it is whole.
// Qt's readers give a picture cut short with its missing rows black, see-through or
// undefined; this library's codecs read every row or refuse the file.
#pragma once

#include <QImage>
#include <QString>

namespace platform::image {

// The picture of the file, top row first; null when the file cannot be read, ends early or is
// damaged. Kinds this library has no codec for are read by Qt's readers.
QImage ReadWholePicture(const QString& path);

} // namespace platform::image
