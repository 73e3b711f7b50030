/*
 * Reads, converts, draws and saves pictures, and tests paths and clears folders for the job.
 * Picture input goes through readPicture, which reports failure as a null image that each caller
 * tests, and output goes through writePicture. The format written follows the target's extension,
 * except where ConvertImageFile is asked for a BMP.
 */
#include "converter/job/FileUtilities.h"

#include "platform/image/CxImage.h"
#include "platform/paths/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace {

// A picture file by its content (a part model file begins with its BMP thumbnail), else by
// its extension; null when it cannot be read.
QImage readPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::uint32_t type = CxImage::GetTypeIdFromContent(bytes);
    if (type == 0)
        type = CxImage::GetTypeIdFromName(QFileInfo(path).suffix());
    if (type == 0)
        return {};
    CxImage image(bytes, type);
    return image.IsValid() ? image.GetPicture() : QImage();
}

// Encodes in memory first, so an unknown type or a failed encoding leaves an existing target as it
// was.
bool writePicture(const QImage& picture, const QString& path, std::uint32_t type)
{
    if (type == 0)
        return false;
    CxImage image(picture);
    QByteArray bytes;
    return image.Encode(bytes, type) && platform::paths::WriteFileReplacing(path, bytes);
}

}  // namespace

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

void DeleteFolderFiles(const QString& folder)
{
    // An empty path must not get further, because QDir takes it as the current folder and the loop
    // would remove the files there.
    if (folder.size() <= 2)
        return;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
    QDir().rmdir(folder);
}

void DrawImageCentered(QPainter& painter, const QRect& client, const QString& path)
{
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // One pixel less each way, because the pen's outline reaches one pixel beyond the rectangle's
    // size: for 100 x 80 the frame drawn for 99 x 79 fills the area exactly.
    painter.drawRect(client.adjusted(0, 0, -1, -1));
    const QImage picture = readPicture(path);
    // A picture larger than the area gets a negative offset and extends past it on both sides, as
    // no clipping is set here.
    if (!picture.isNull())
        painter.drawImage(client.left() + (client.width() - picture.width()) / 2,
                          client.top() + (client.height() - picture.height()) / 2, picture);
    painter.restore();
}

bool SaveImageWithAlpha(const QString& source, const QString& target, bool blackToColour, int b0, int b1, int b2,
                        int b3)
{
    const QImage picture = readPicture(source);
    if (picture.isNull())
        return false;
    // Either format has 32 bits a pixel, which the loop needs to read the rows as QRgb.
    const QImage from = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QImage out(from.size(), QImage::Format_ARGB32);
    const QRgb replacement = qRgba(b2 & 0xFF, b1 & 0xFF, b0 & 0xFF, b3 & 0xFF);
    for (int y = 0; y < from.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < from.width(); ++x) {
            const QRgb c = in[x];
            // Alpha is not part of the test, so a transparent black pixel is replaced too.
            if (blackToColour && qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0)
                row[x] = replacement;
            else
                row[x] = picture.hasAlphaChannel() ? c : (c | 0xFF000000u);
        }
    }
    return writePicture(out, target, CxImage::GetTypeIdFromName(QFileInfo(target).suffix()));
}

int ConvertImageFile(const QString& source, const QString& target, int mode, int width, int height, int format)
{
    QImage picture = readPicture(source);
    if (picture.isNull())
        return 0;
    if (mode == 1) {
        // Scales down only, keeping the proportions; `height` plays no part. With a width of 400,
        // 800 x 600 becomes 400 x 300 and 300 x 1200 becomes 100 x 400.
        const int longer = std::max(picture.width(), picture.height());
        if (longer > width && width > 0) {
            const double ratio = double(longer) / width;
            const int w = picture.width() >= picture.height() ? width : int(picture.width() / ratio);
            const int h = picture.width() >= picture.height() ? int(picture.height() / ratio) : width;
            // A very narrow picture can lose its shorter side to truncation: 1000 x 1 fitted to
            // 100 gives a height of 0, and nothing is written.
            if (w <= 0 || h <= 0)
                return 0;
            picture = picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    } else if (mode == 2) {
        if (width <= 0 || height <= 0)
            return 0;
        picture = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (format == 1)
        return writePicture(picture.convertToFormat(QImage::Format_RGB888), target, CxImage::CXIMAGE_FORMAT_BMP) ? 1 : 0;
    return writePicture(picture, target, CxImage::GetTypeIdFromName(QFileInfo(target).suffix())) ? 1 : 0;
}
