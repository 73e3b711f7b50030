/*
 * Measures a four-cornered rectangle and stretches it in place. SideLengths has to come first: it
 * decides whether the corners qualify, and the a and b it yields are what WidthAndDepth sorts and
 * what Resize divides by. No state is kept between calls. The direction of the first side alone
 * settles which length counts as the width, in measuring and resizing alike.
 */
#include "elements/polyline/RectangleShape.h"

#include "core/geometry/skMatrix2D.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kShortestSide = 0.001;
constexpr double kLargestCosine = 0.001;

skPoint side(const skPoint* corners, int k)
{
    const skPoint& from = corners[k % 4];
    const skPoint& to = corners[(k + 1) % 4];
    return skPoint(to.x - from.x, to.y - from.y);
}

double length(const skPoint& v) { return std::hypot(v.x, v.y); }

double sign(double value) { return value < 0 ? -1.0 : 1.0; }

} // namespace

namespace RectangleShape {

bool SideLengths(const skPoint* corners, double& a, double& b)
{
    const double first = length(side(corners, 0));
    if (first < kShortestSide)
        return false;
    // Each pass checks the next side before dividing by its length; side 0 was checked above.
    // Three right corners leave the fourth right as well, so k stops at 2.
    for (int k = 0; k < 3; ++k) {
        const skPoint u = side(corners, k);
        const skPoint v = side(corners, k + 1);
        const double lu = length(u);
        const double lv = length(v);
        if (lv < kShortestSide)
            return false;
        if (std::fabs((u.x * v.x + u.y * v.y) / (lu * lv)) > kLargestCosine)
            return false;
    }
    a = first;
    b = length(side(corners, 1));
    return true;
}

void WidthAndDepth(const skPoint* corners, double a, double b, double* width, double* depth)
{
    if (!width || !depth)
        return;
    const skPoint s = side(corners, 0);
    // A tie at 45 degrees goes to x. Side (3, 4) is nearer y, so the width is b and the depth is
    // a.
    const bool nearerX = std::fabs(s.y) <= std::fabs(s.x);
    *width = nearerX ? a : b;
    *depth = nearerX ? b : a;
}

void Resize(std::vector<skPoint>& points, double a, double b, double width, double depth)
{
    const skPoint s = side(points.data(), 0);
    const skPoint c((points[0].x + points[2].x) / 2, (points[0].y + points[2].y) / 2);
    const double w = width / 2;
    const double h = depth / 2;
    // An axis-parallel rectangle is rebuilt from its centre without trigonometry, so its sides
    // stay exactly parallel. The signs keep the corner order: (0,0), (4,0), (4,2), (0,2) at width
    // 6 and depth 2 becomes (-1,0), (5,0), (5,2), (-1,2).
    if (s.x == 0 || s.y == 0) {
        const bool vertical = s.x == 0;
        const skPoint& p1 = points[1];
        const skPoint& p2 = points[2];
        // p1 and p2 refer into points, so both signs must be taken before the corners are
        // overwritten.
        const double sx = vertical ? sign(p2.x - p1.x) : sign(s.x);
        const double sy = vertical ? sign(s.y) : sign(p2.y - p1.y);
        points[0] = skPoint(c.x - sx * w, c.y - sy * h);
        points[2] = skPoint(c.x + sx * w, c.y + sy * h);
        points[1] = vertical ? skPoint(c.x - sx * w, c.y + sy * h) : skPoint(c.x + sx * w, c.y - sy * h);
        points[3] = vertical ? skPoint(c.x + sx * w, c.y - sy * h) : skPoint(c.x - sx * w, c.y + sy * h);
        for (std::size_t i = 4; i < points.size(); ++i)
            points[i] = points[0];
        return;
    }
    const double phi = std::atan2(s.y, s.x);
    double alongX = a, alongY = b, psi = 0;
    if (std::fabs(s.y) > std::fabs(s.x)) {
        alongX = b;
        alongY = a;
        // psi turns side 0 onto its nearest axis without flipping it: side (3, 4) has phi of about
        // 53.1 degrees and psi of about 36.9, which puts it on +y.
        psi = s.y < 0 ? -phi - std::numbers::pi / 2 : std::numbers::pi / 2 - phi;
    } else {
        psi = s.x < 0 ? std::numbers::pi - phi : -phi;
    }
    // The scale works along the axes, so it has to sit between the turn by psi and the turn back;
    // applied to the slanted shape directly it would spoil the right angles.
    skMatrix2D m(1, 0, 0, 1, -c.x, -c.y);
    m.Rotate(psi);
    m.ScaleXY(width / alongX, depth / alongY);
    m.Rotate(-psi);
    m.Concat(skMatrix2D(1, 0, 0, 1, c.x, c.y));
    for (skPoint& point : points)
        m.TransformPointInPlace(point);
}

} // namespace RectangleShape
