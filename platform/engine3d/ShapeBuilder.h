// Geometry of the engine's parametric shapes, built in the unit cube [-0.5, 0.5]^3 that
// the shape's placement (centre, rotation, size) then maps into its group.
#pragma once

#include "platform/engine3d/MeshData.h"

#include <vector>

namespace platform::engine3d {

struct Point2f {
    float x = 0, y = 0;
};

// A rectangle cut through a box: width, height, left and lower offsets as fractions of
// the box's length (x) and height (z). The cut runs through the thickness (y).
struct BoxOpening {
    float width = 0, height = 0, left = 0, lower = 0;
};

MeshData buildBox(const std::vector<BoxOpening>& openings);

// A closed outline (points in 0..1 over its bounding box) extruded over z 0..1.
// Returns an empty mesh for an outline that does not enclose an area.
MeshData buildExtrusion(const std::vector<Point2f>& outline);

MeshData buildCone(int segments);
MeshData buildSphere(int segments);

// Triangles of a simple polygon (any winding, convex or not); empty when degenerate.
std::vector<std::uint32_t> triangulate(const std::vector<Point2f>& polygon);

}  // namespace platform::engine3d
