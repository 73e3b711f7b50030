// Zoom to everything drawn (or the selection) and zoom to the paper, on the first view. Zoom all
// may also choose the drawing scale (without a drawing frame) and centre the paper on the drawing.
#pragma once

#include "planview/DocumentCommands.h"

#include "core/geometry/skRect.h"

namespace ZoomCommands {

void Map(const DocCommandContext& context);
void ZoomAll(const DocCommandContext& context);
void ZoomToPaper(const DocCommandContext& context);
// The rectangle zoom all fits and its margin factor (without the selection's override).
skRect ZoomAllTarget(const CCorbelDoc& document, double& margin, bool& paperInstead);

} // namespace ZoomCommands
