// The Shift constraints of an input point (eight directions, the 45-degree
// diagonal) and the snap of a rectangle placed by size through its nine
// reference points.
#pragma once

#include "planview/snap/SnapList.h"

#include <array>

class skPrimitiveList;
struct GridSettings;

// Direction codes: 0 east, 1 north-east, 2 north ... 7 south-east.
int SnapToOctant(const skPoint& point, const skPoint& base, skPoint& out);
// The point moved onto the 45-degree line through the base; with the grid flag onto the grid.
void ConstrainDiagonal(const skPoint& base, skPoint& point, const GridSettings& grid, bool useGrid);
// Eight directions from the base, then onto a nearby line along that direction or the grid.
void ConstrainAndSnap(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point,
                      const skPoint& base, double unit);
void ConstrainOnSegment(skPoint& out, const skPoint& constrained, const skPoint& a, const skPoint& b, int code);
// The rectangle's centre, moved so that the best of its nine reference points snaps (range 750).
void SnapToRectPoints(const std::array<skPoint, 4>& corners, SnapList& snap, const GridSettings& grid,
                      skPrimitiveList& list, skPoint& centre);
