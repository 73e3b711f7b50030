// Union and intersection of plan polygons (the merged outline of walls and
// pillars, overlaps of parts, net areas). Coordinates are scaled to integers
// for the clipping; every result vertex that is an input vertex comes back as
// that input's exact coordinates, so equal edges of different results compare
// equal, and new vertices (crossings) are exact to a ten-thousandth of a
// millimetre.
#pragma once

#include "core/geometry/skPoint.h"

#include <vector>

namespace PolygonOps {

using Ring = std::vector<skPoint>;

// The outline of everything the rings cover (non-zero fill, either
// orientation): outer contours counter-clockwise, holes clockwise (y up).
std::vector<Ring> Union(const std::vector<Ring>& rings);
// The parts that both rings cover.
std::vector<Ring> Intersection(const Ring& a, const Ring& b);

} // namespace PolygonOps
