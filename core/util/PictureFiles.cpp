/*
 * Converts a picture to a complete bitmap file in memory, then passes the bytes to the replacing
 * writer, so the target path is not involved until the conversion has succeeded. An empty byte
 * array is how the conversion reports failure to the writing step.
 */
#include "core/util/PictureFiles.h"

#include "core/util/DibFunctions.h"
#include "platform/paths/ReplacingFile.h"

#include <QFileInfo>

using platform::image::BITMAPFILEHEADER;
using platform::image::BITMAPINFOHEADER;

namespace {

constexpr std::uint32_t kHeadersSize = 14 + 40;

} // namespace

QByteArray BitmapFileBytes(const QImage& picture)
{
    QByteArray rows;
    BITMAPINFOHEADER info;
    std::uint32_t size = 0;
    if (!GetDibBits24(rows, info, picture, size))
        return {};
    BITMAPFILEHEADER file;
    file.bfType = 0x4D42; // "BM"
    // With 16 bytes of rows the file size is 16 + 54 = 70.
    file.bfSize = size + kHeadersSize;
    file.bfOffBits = kHeadersSize;
    QByteArray bytes;
    try {
        // The 54 zeroed bytes must exist before the headers are written into them in place.
        bytes = QByteArray(qsizetype(kHeadersSize), '\0');
        file.Write(reinterpret_cast<std::uint8_t*>(bytes.data()));
        info.Write(reinterpret_cast<std::uint8_t*>(bytes.data()) + 14);
        bytes += rows;
    } catch (const std::bad_alloc&) {
        return {};
    }
    return bytes;
}

bool WriteBitmapFile(const QImage& picture, const QString& path, QString* error)
{
    const QByteArray bytes = BitmapFileBytes(picture);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("画像をビットマップに変換できません");
        return false;
    }
    return platform::paths::WriteFileReplacing(path, bytes, error);
}

QString PictureExtension(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

bool IsJpegExtension(const QString& extension)
{
    // Case matters here: "JPG" matches only after PictureExtension has lowered it.
    return extension == QLatin1String("jpg") || extension == QLatin1String("jpeg") || extension == QLatin1String("jpe");
}
