/*
 * Loads pictures into memory for later drawing: pins from a folder on disk, the default pin and
 * the markers from the current resource module. Each load is a separate call, and until it is made
 * the matching getter has nothing to give.
 */
#include "app/services/AppIcons.h"

#include "platform/gdi/Color.h"
#include "platform/ui/ResourceSource.h"

#include <QDir>
#include <QFileInfo>

using platform::gdi::RGB;

void AppIcons::LoadPinIcons(const QString& programFolder)
{
    const QDir folder(QDir(programFolder).filePath(QStringLiteral("Icon/Pin")));
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.ico"), QStringLiteral("*.ICO")}, QDir::Files);
    for (const QFileInfo& file : files) {
        const QImage icon(file.filePath());
        // Unreadable files are left out. Only the last suffix is cut, so "Desk.A.ico" is stored as
        // "desk.a"; of two files with the same key the later wins.
        if (!icon.isNull())
            m_pins.insert(file.completeBaseName().toLower(), icon);
    }
}

QImage AppIcons::LoadResourceIcon(unsigned id)
{
    const platform::ui::ResourceSource* source = platform::ui::currentResourceSource();
    const platform::resource::Picture* picture =
        source ? source->picture(platform::resource::PictureKind::Icon, id) : nullptr;
    return picture ? QImage::fromData(picture->bytes) : QImage();
}

void AppIcons::LoadDefaultPin()
{
    const QImage icon = LoadResourceIcon(894);
    m_defaultPin = icon.isNull() ? QImage() : icon.scaled(36, 36, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void AppIcons::BuildMarkerPalette()
{
    static const std::pair<unsigned, unsigned> entries[] = {
        {155, RGB(255, 0, 0)},   {895, RGB(0, 255, 0)},   {896, RGB(255, 255, 0)}, {897, RGB(0, 0, 255)},
        {898, RGB(255, 0, 255)}, {899, RGB(0, 128, 128)}, {900, RGB(0, 0, 128)},   {901, RGB(128, 128, 0)},
        {902, RGB(0, 128, 0)},   {903, RGB(128, 0, 0)}};
    // A marker whose icon cannot be loaded is still added with a null image, so the positions of
    // the others hold.
    for (const auto& [icon, colour] : entries)
        m_markers.push_back({LoadResourceIcon(icon), colour});
}
