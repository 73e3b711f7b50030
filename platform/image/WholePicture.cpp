/*
 * Picks the reader by the bytes' content: kinds CxImage recognises are decoded there, and the rest
 * go to Qt with the format hint, which is null for pictures read by path.
 */
#include "platform/image/WholePicture.h"

#include "platform/image/CxImage.h"

#include <QFile>

namespace platform::image {

QImage DecodeWholePicture(const QByteArray& bytes, const char* format)
{
    const std::uint32_t type = CxImage::GetTypeIdFromContent(bytes);
    if (type == CxImage::CXIMAGE_FORMAT_UNKNOWN)
        return QImage::fromData(bytes, format);
    return CxImage(bytes, type).GetPicture();
}

QImage ReadWholePicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DecodeWholePicture(file.readAll());
}

} // namespace platform::image
