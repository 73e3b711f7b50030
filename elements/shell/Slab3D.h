// The 3D prisms of ceilings, beams and pillars: an extruded outline shape
// placed over the outline's bounds between two heights, with a colour-table
// entry's material.
#pragma once

#include "elements/engine/ElementEngine.h"

#include <span>

class skPolygon;

namespace Slab3D {

// The outline's bounds as the bodies are placed: centre, extents, and the
// texture divisors (an extent below 0.1 counts as 0.1).
struct Frame
{
    double cx = 0.0;
    double cy = 0.0;
    double width = 0.0;
    double depth = 0.0;
    double textureWidth = 0.1;
    double textureDepth = 0.1;
};
Frame FrameOf(const skPolygon& shape);

// An extruded shape of the outline in the group; the engine's failure answer when it cannot be made.
int CreateOutlineShape(ElementEngine& engine, ElementEngine::Handle group, const skPolygon& shape);

// Places the shape over the frame, grown by `grow` on every side, from
// centre height z with the height, and gives it the colour.
void PlaceAndColor(ElementEngine& engine, ElementEngine::Handle group, int shape, const Frame& frame, double z,
                   double height, double grow, std::int32_t color, double textureHeight, int mappingKind);

} // namespace Slab3D
