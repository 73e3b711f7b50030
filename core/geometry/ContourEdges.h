// The edges of a union's contours in one form whatever the union made of the
// figure: the union may split a straight run where contours touch, leave a
// spike where figures meet at a point, or part a figure into contours
// differently when it is given more or fewer polygons around it. Here every
// edge is cut at each contour vertex that lies on it, the pieces the contours
// hold twice (either way) are dropped, and pieces that run straight on
// through a point that no other piece touches are joined again. Edges are
// cut at the corners of the united rings that lie on them as well: no edge
// runs on past the figure it came from. The edges
// keep the union's direction (the figure on their left), so the result
// around a point depends only on the figure near it.
#pragma once

#include "core/geometry/skPoint.h"

#include <utility>
#include <vector>

namespace ContourEdges {

using Edge = std::pair<skPoint, skPoint>;

// Points closer than this (mm) are one point; a vertex this near an edge lies on it.
constexpr double kOnEdge = 1e-3;

// The edges in that form, ordered by their first and then their second point.
// A contour vertex within kOnEdge of a vertex of the united rings is taken as
// the nearest of those: where several edges cross near one point the union
// may place the crossing a ten-thousandth off, one way or another.
std::vector<Edge> Canonical(std::vector<std::vector<skPoint>> contours, const std::vector<std::vector<skPoint>>& rings);
// The same for rings kept elsewhere (not copied).
std::vector<Edge> Canonical(std::vector<std::vector<skPoint>> contours,
                            const std::vector<const std::vector<skPoint>*>& rings);

} // namespace ContourEdges
