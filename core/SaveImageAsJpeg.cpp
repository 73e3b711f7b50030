/*
 * Writes a picture, read from a file or handed over in memory, as a JPEG file. Both overloads look
 * up the encoder first, then build a CxImage and share WriteJpeg for the output.
 */
#include "core/CImage.h"
#include "core/util/PictureFiles.h"

#include "platform/image/CxImage.h"
#include "platform/paths/ReplacingFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool WriteJpeg(CxImage& picture, std::uint32_t jpeg, const QString& targetPath, QString* error = nullptr)
{
    QByteArray encoded;
    // The whole picture is encoded in memory first, so a failed encoding never touches the target
    // file.
    return picture.Encode(encoded, jpeg) && platform::paths::WriteFileReplacing(targetPath, encoded, error);
}

} // namespace

bool SaveImageAsJpeg(const QString& sourcePath, const QString& targetPath)
{
    std::uint32_t jpeg = 0;
    if (CImage::GetEncoderClsid(QStringLiteral("image/jpeg"), jpeg) < 0)
        return false;
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    // The content decides the type; the file name's suffix is asked only when the bytes are not
    // recognised.
    std::uint32_t type = CxImage::GetTypeIdFromContent(bytes);
    if (type == CxImage::CXIMAGE_FORMAT_UNKNOWN)
        type = CxImage::GetTypeIdFromName(QFileInfo(sourcePath).suffix());
    CxImage picture(bytes, type);
    return picture.IsValid() && WriteJpeg(picture, jpeg, targetPath);
}

// Only the file writing step is given error, so a false answer from an earlier step leaves it as
// it was.
bool SaveImageAsJpeg(const QImage& picture, const QString& targetPath, QString* error)
{
    std::uint32_t jpeg = 0;
    if (picture.isNull() || CImage::GetEncoderClsid(QStringLiteral("image/jpeg"), jpeg) < 0)
        return false;
    CxImage image(picture);
    return image.IsValid() && WriteJpeg(image, jpeg, targetPath, error);
}
