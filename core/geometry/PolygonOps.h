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
// The same for rings kept elsewhere (not copied).
std::vector<Ring> Union(const std::vector<const Ring*>& rings);
// The parts that both rings cover.
std::vector<Ring> Intersection(const Ring& a, const Ring& b);

// Regions are sets of rings filled by their winding (outer contours
// counter-clockwise, holes clockwise, as the results come back); each ring
// keeps its orientation. What both regions cover, and what the subject covers
// outside every clip region.
std::vector<Ring> RegionIntersection(const std::vector<Ring>& a, const std::vector<Ring>& b);
std::vector<Ring> RegionDifference(const std::vector<Ring>& subject, const std::vector<Ring>& clips);

} // namespace PolygonOps
