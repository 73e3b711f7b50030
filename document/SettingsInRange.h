// The layout's own numbers a file gives (the drawing scale, the stored view, the grid, the ceiling
// height, the ellipse size), checked as they are read: one that is no number or lies outside the
// range its use takes is replaced by its default, so that the view, the grid, the print and the 3D
// window take every value as it is.
#pragma once

#include "core/ModelServices.h"

#include <optional>

struct CCorbelDocState;

namespace SettingsInRange {

// The drawing scale, the grid's span and the ceiling height of the main settings.
void MainSettings(CCorbelDocState& s);
// The grid's origin and the ellipse's size of the later settings.
void LaterSettings(CCorbelDocState& s);
// The view the layout was saved with; none (the plan then shows the whole layout) when its
// origin lies beyond any plan or its scale outside the view's zoom range.
std::optional<ViewTransform> StoredView(const ViewTransform& view);

} // namespace SettingsInRange
