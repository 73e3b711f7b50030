// Where the main frame first appears: the placement saved at the last exit (MainFrm x, y, cx,
// cy) or, without one, the whole available area, always fitted into the screen's available area
// (a saved placement from a larger screen, or none, never puts the frame off the screen).
#pragma once

#include <QRect>

struct AppSettings;

namespace FramePlacement {

QRect FirstGeometry(const AppSettings& settings, const QRect& available);

} // namespace FramePlacement
