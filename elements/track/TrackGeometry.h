#pragma once
// What the track's files share: its angles, the view cone's colour, the arrow at its end, and
// small point helpers.

#include "core/geometry/Geometry2D.h"
#include "core/geometry/skPoint.h"
#include "platform/gdi/DeviceContext.h"

#include <numbers>

namespace trackgeometry {

inline constexpr platform::gdi::COLORREF kConeColor = 0x800000;
inline constexpr double kArrowLength = 640.0;

inline skPoint turned(const skPoint& p, double c, double s, const skPoint& centre)
{
    const double x = p.x - centre.x, y = p.y - centre.y;
    return {centre.x + x * c - y * s, centre.y + x * s + y * c};
}

inline double segmentAngle(const skPoint& d)
{
    double angle = 0.0;
    SignedAngleBetween(skPoint(20000.0, 0.0), d, angle);
    return angle;
}

} // namespace trackgeometry
