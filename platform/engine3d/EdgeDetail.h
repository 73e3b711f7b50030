// How much of a mesh's outline edges a view can show. Outline edges shorter on screen than a
// pixel are passed over by the edges' shader; these bounds let the renderer leave them out of
// the draw altogether, so that a far model does not cost the vertex work of edges that end
// up hidden. Every bound errs on the long side: an edge left out is one the shader hides.
#pragma once

#include "platform/engine3d/MeshData.h"

#include <QMatrix4x4>

#include <vector>

namespace platform::engine3d {

// The most a placement lengthens a segment (its largest singular value, or a bound above it).
float placementStretch(const QMatrix4x4& placement);

// The most pixels a segment of unit length inside `box` (world) spans on screen through
// `viewProjection` onto a viewport of half size `halfWidth` x `halfHeight`; infinite when the
// box reaches the eye's plane or behind it.
float pixelsPerUnit(const QMatrix4x4& viewProjection, const Bounds& box, float halfWidth, float halfHeight);

// How many of a mesh's edges, longest first (`lengths`, descending), may reach `shortest`
// pixels at `pixels` per unit; rounded up to one of a few steps, so that instances fall into
// a few groups drawn by one call each.
int edgesToDraw(const std::vector<float>& lengths, float pixels, float shortest);

// The edge that may stand for another: the nearest edge before it (longest first) whose ends
// each lie within `distance` of its own, in the mesh's units; none (-1) within a quarter of
// its length. A view on which the two lie within a pixel draws the one line: a thin part (a
// leg, a board) would otherwise draw three or four lines onto the same pixels.
struct EdgeStandIn {
    int edge = -1;
    float distance = 0;
};
// `ends` holds every edge's two ends, longest edge first.
std::vector<EdgeStandIn> edgeStandIns(const std::vector<Vec3f>& ends);

}  // namespace platform::engine3d
