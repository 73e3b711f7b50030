// The plan drawing that ceilings and beams share: a solid pen of the line
// colour (the line style is not used), the polygon's fill with its hatch, or
// the outline only for style 1, and the selection grips without a matrix.
#pragma once

#include "elements/polygon/skPolygon.h"

namespace SlabDraw {

// A solid pen of the line colour at the view's pen width, dimmed through the display colours.
platform::gdi::Pen CreateLinePen(const skPolygon& shape, int dimmed, const ViewTransform& view);

void Draw(skPolygon& shape, const ViewTransform& view, platform::gdi::DeviceContext& dc, int dimmed, int style,
          const skMatrix2D* matrix);

// The outline in device units, each vertex first mapped by the matrix when one is given.
std::vector<platform::gdi::Point> DevicePoints(const skPolygon& shape, const ViewTransform& view,
                                               const skMatrix2D* matrix);

// Filled squares at the points: red for the primary selection, blue for
// another selected object, none when it is not selected.
void DrawSelectionGrips(const skPrimitive& object, platform::gdi::DeviceContext& dc,
                        const std::vector<platform::gdi::Point>& points);

} // namespace SlabDraw
