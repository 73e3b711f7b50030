/*
 * Finds pictures by kind and number in the current resource source and decodes their bytes with
 * Qt. Both loaders share one lookup, which gives null when there is no source.
 */
#include "Wizerd/Carvelle/ResourcePictures.h"

#include "platform/ui/ResourceSource.h"

#include <QPixmap>

namespace carvelle {

namespace {

const platform::resource::Picture *wizardPicture(platform::resource::PictureKind kind, unsigned id)
{
    const platform::ui::ResourceSource *source = platform::ui::currentResourceSource();
    return source ? source->picture(kind, id) : nullptr;
}

} // namespace

QImage LoadWizardBitmap(unsigned id)
{
    const auto *picture = wizardPicture(platform::resource::PictureKind::Bitmap, id);
    return picture ? QImage::fromData(picture->bytes) : QImage();
}

QCursor LoadWizardCursor(unsigned id)
{
    const auto *picture = wizardPicture(platform::resource::PictureKind::Cursor, id);
    const QImage image = picture ? QImage::fromData(picture->bytes) : QImage();
    // Missing pictures and undecodable bytes both end here, so picture is not null where the hot
    // spot is read.
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(image), picture->hotspot.x(), picture->hotspot.y());
}

} // namespace carvelle
