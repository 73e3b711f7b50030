// The plane geometry of placed island patterns: turns about a point, the outline size a dragged
// grip asks for, and the drag direction code of a grip as the screen shows it.
#pragma once

#include "core/geometry/skPoint.h"

#include <algorithm>
#include <cmath>

namespace layoutgeometry {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kAngleTolerance = 1e-6;

inline double Radians(double degrees) { return degrees * kPi / 180.0; }
inline bool IsTurned(double degrees) { return std::abs(degrees) > kAngleTolerance; }
inline skPoint Midpoint(const skPoint& a, const skPoint& b) { return skPoint((a.x + b.x) / 2, (a.y + b.y) / 2); }

inline skPoint RotatedAbout(const skPoint& p, const skPoint& centre, double radians)
{
    const double c = std::cos(radians), s = std::sin(radians);
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return skPoint(centre.x + c * dx - s * dy, centre.y + s * dx + c * dy);
}

// Within -180..180.
inline double NormalizedDegrees(double degrees)
{
    while (degrees > 180.0)
        degrees -= 360.0;
    while (degrees < -180.0)
        degrees += 360.0;
    return degrees;
}

// The width and depth of the unturned outline from leftBottom to rightTop with the grip moved
// to p; 1 x 1 for grips past 7. Negative sizes (a grip across the opposite edge) are 0.
struct GripSize
{
    double width = 1.0, depth = 1.0;
};

inline GripSize SizeForGrip(int grip, const skPoint& leftBottom, const skPoint& rightTop, const skPoint& p)
{
    const double L = leftBottom.x, B = leftBottom.y, R = rightTop.x, T = rightTop.y;
    GripSize size;
    switch (grip) {
    case 0: size = {R - p.x, T - p.y}; break;
    case 1: size = {p.x - L, T - p.y}; break;
    case 2: size = {p.x - L, p.y - B}; break;
    case 3: size = {R - p.x, p.y - B}; break;
    case 4: size = {R - p.x, T - B}; break;
    case 5: size = {R - L, T - p.y}; break;
    case 6: size = {p.x - L, T - B}; break;
    case 7: size = {R - L, p.y - B}; break;
    default: return size;
    }
    size.width = std::max(size.width, 0.0);
    size.depth = std::max(size.depth, 0.0);
    return size;
}

// The drag direction code of a grip (0 to 7) for the pattern's turn: at angle 0, 6 and 8 are the
// two diagonal pairs, 9 the left and right edges, 7 the top and bottom edges.
inline int HitCodeForGrip(int grip, double degrees)
{
    auto near = [](double a, double b) { return std::abs(a - b) < kAngleTolerance; };
    // Codes of grips {0, 2}, {1, 3}, {4, 6} and {5, 7}.
    static constexpr int kLevel[4] = {6, 8, 9, 7};
    static constexpr int kUpright[4] = {8, 6, 7, 9};
    static constexpr int kSecondQuarter[4] = {9, 7, 8, 6};
    static constexpr int kFirstQuarter[4] = {7, 9, 6, 8};
    const int pair = grip < 4 ? grip % 2 : 2 + grip % 2;
    if (near(degrees, 0) || near(degrees, 180) || near(degrees, -180))
        return kLevel[pair];
    if (near(degrees, 90) || near(degrees, -90))
        return kUpright[pair];
    if ((degrees > 90 && degrees < 180) || (degrees > -90 && degrees < 0))
        return kSecondQuarter[pair];
    return kFirstQuarter[pair];
}

} // namespace layoutgeometry
