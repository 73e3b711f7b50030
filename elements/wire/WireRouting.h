// The path of a routed wire: axis-parallel runs from the start point to the
// end point that leave each end's object through its exit side and keep 400 mm
// clear of the objects where the path has to pass around them. Only the sizes
// of the two objects' rectangles count, never where they lie; an end without
// an object has a rectangle of size 0.
#pragma once

#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"

#include <cstdint>
#include <vector>

class skPrimitive;

// The side of an object through which a wire leaves it.
namespace WireExitSide {
inline constexpr int Top = 0;    // +y
inline constexpr int Bottom = 1; // -y
inline constexpr int Right = 2;  // +x
inline constexpr int Left = 3;   // -x
} // namespace WireExitSide

// One corner of a routed path: kind 0 when the corner ends a horizontal run
// (it keeps the y of the point before it), 1 when it ends a vertical run; the
// value is the corner's x.
struct skWireSub
{
    std::int32_t kind = 0;
    double value = 0.0;
};

struct WirePath
{
    std::vector<skPoint> points;
    std::vector<skWireSub> bends;
};

// The start point, the corners and the end point. Wire type 0 is not routed:
// one straight segment without bends. An exit side outside 0 to 3 gives no corners.
WirePath BuildWirePath(const skPoint& start, const skPoint& end, int wireType, int startSide, int endSide,
                       const skRect& startRect, const skRect& endRect);

// The side of the object's bounds on which the point lies (a point inside goes
// to the nearer of the bottom and top edges); Right without object or point.
int ClassifyWireExitSide(const skPrimitive* object, const skPoint* point);
// With an object as ClassifyWireExitSide; without one by where the point lies
// from the reference point: Left when right of it, Bottom straight below,
// Top straight above or on it, else Right.
int ClassifyWireExitSideAt(const skPrimitive* object, const skPoint& point, const skPoint& reference);
