/*
 * Fits a saved frame rectangle into the available area, or returns that whole area when no
 * complete placement is saved.
 */
#include "app/mainframe/FramePlacement.h"

#include "app/settings/AppSettings.h"

#include <algorithm>

namespace FramePlacement {

QRect FirstGeometry(const AppSettings& settings, const QRect& available)
{
    const bool saved = settings.mainX != AppSettings::kUnset && settings.mainY != AppSettings::kUnset &&
                       settings.mainCx > 0 && settings.mainCy > 0;
    if (!saved)
        return available;
    // The size comes first so that clamp's upper bound cannot fall below its lower one: a saved
    // width of 2560 in an area of 1920 becomes 1920, leaving left() as the only x.
    const int width = std::min(settings.mainCx, available.width());
    const int height = std::min(settings.mainCy, available.height());
    const int x = std::clamp(settings.mainX, available.left(), available.left() + available.width() - width);
    const int y = std::clamp(settings.mainY, available.top(), available.top() + available.height() - height);
    return QRect(x, y, width, height);
}

} // namespace FramePlacement
