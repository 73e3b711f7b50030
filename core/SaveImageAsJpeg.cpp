#include "core/CImage.h"

#include "platform/image/CxImage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool SaveImageAsJpeg(const QString& sourcePath, const QString& targetPath)
{
    std::uint32_t jpeg = 0;
    if (CImage::GetEncoderClsid(QStringLiteral("image/jpeg"), jpeg) < 0)
        return false;
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    std::uint32_t type = CxImage::GetTypeIdFromContent(bytes);
    if (type == CxImage::CXIMAGE_FORMAT_UNKNOWN)
        type = CxImage::GetTypeIdFromName(QFileInfo(sourcePath).suffix());
    CxImage picture(bytes, type);
    QByteArray encoded;
    if (!picture.IsValid() || !picture.Encode(encoded, jpeg))
        return false;
    QSaveFile target(targetPath);
    return target.open(QIODevice::WriteOnly) && target.write(encoded) == encoded.size() && target.commit();
}
