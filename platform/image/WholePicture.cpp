#include "platform/image/WholePicture.h"

#include "platform/image/CxImage.h"

#include <QFile>

namespace platform::image {

QImage ReadWholePicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const std::uint32_t type = CxImage::GetTypeIdFromContent(bytes);
    if (type == CxImage::CXIMAGE_FORMAT_UNKNOWN)
        return QImage::fromData(bytes);
    return CxImage(bytes, type).GetPicture();
}

} // namespace platform::image
