/*
 * Reads pictures from files or from the current resource module and builds picture paths; a failed
 * read comes back as a null image, not as an error.
 */
#include "uikit/bars/PictureFile.h"

#include "platform/ui/ResourceSource.h"

#include <QDir>
#include <QImageReader>

QImage LoadPictureFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    QImage image = reader.read();
    return image;
}

QString PicturePath(const QString& folder, const QString& name)
{
    QString joined = QDir::fromNativeSeparators(folder);
    QString tail = name;
    // Done by hand because Qt's fromNativeSeparators converts backslashes on Windows only.
    tail.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (joined.endsWith(QLatin1Char('/')))
        joined.chop(1);
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    // "pics//" and "\new2.bmp" give "pics/new2.bmp"; an empty folder gives "/new2.bmp".
    return joined + QLatin1Char('/') + tail;
}

QImage LoadResourceBitmap(unsigned id)
{
    const platform::ui::ResourceSource* source = platform::ui::currentResourceSource();
    const platform::resource::Picture* picture =
        source ? source->picture(platform::resource::PictureKind::Bitmap, id) : nullptr;
    return picture ? QImage::fromData(picture->bytes) : QImage();
}
