// Division of a plan outline into triangular faces (GLU's tessellator), for the filled footprint
// of hatched symbol polygons.
#pragma once

#include "core/geometry/skPoint.h"

#include <cstdint>
#include <vector>

struct OutlineFaces
{
    std::vector<double> vertices;       // x, y, 0 per vertex
    std::vector<std::int32_t> indices;  // three per face
    std::vector<std::int32_t> faceEnds; // per face: the end of its indices
};

// Empty when the outline encloses no area (fewer than three points, all on a line...).
OutlineFaces DivideOutline(const std::vector<skPoint>& outline);
