/*
 * Computes where a dragged vertex or image corner lands under its constraint. The functions keep
 * no state: they take the fixed points and the pointer and return new positions, with free
 * coordinates of a vertex rounded by RoundTo50.
 */
#include "planview/modes/VertexConstraint.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCatch = 200.0;

} // namespace

// The floor makes halves go up on both sides of zero: 25 gives 50, -25 gives 0 and -30 gives -50.
double RoundTo50(double v) { return std::floor((v + 25.0) / 50.0) * 50.0; }

skPoint ConstrainBetween(const skPoint& a, const skPoint& b, const skPoint& p)
{
    // Neighbours on one vertical or horizontal line span no rectangle, so the vertex stays on that
    // line.
    if (a.x == b.x)
        return skPoint(a.x, RoundTo50(p.y));
    if (a.y == b.y)
        return skPoint(RoundTo50(p.x), a.y);
    const double x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x);
    const double y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
    const double gx1 = std::fabs(p.x - x1), gx2 = std::fabs(p.x - x2);
    const double gy1 = std::fabs(p.y - y1), gy2 = std::fabs(p.y - y2);
    // An edge catches when it is nearer than 200 and nearer than its opposite; at equal distance
    // neither does. A corner needs a catch in both directions.
    const bool xs1 = gx1 < kCatch && gx1 < gx2;
    const bool xs2 = gx2 < kCatch && gx1 > gx2;
    const bool ys2 = gy2 < kCatch && gy2 < gy1;
    const bool ys1 = gy1 < kCatch && gy2 > gy1;
    if ((xs1 || xs2) && (ys1 || ys2))
        return skPoint(xs1 ? x1 : x2, ys2 ? y2 : y1);
    // Otherwise the nearest of the four lines wins. With neighbours (0,0) and (1000,600) and the
    // pointer at (430,90), y1 is nearest at 90 and the result is (450,0).
    const double g = std::min(gx1, gx2);
    if (gy2 < std::min(gy1, g))
        return skPoint(RoundTo50(p.x), y2);
    if (gy1 < g)
        return skPoint(RoundTo50(p.x), y1);
    if (gx1 > gx2)
        return skPoint(x2, RoundTo50(p.y));
    return skPoint(x1, RoundTo50(p.y));
}

skPoint ConstrainEnd(const skPoint& n, const skPoint& p)
{
    if (std::fabs(p.y - n.y) > std::fabs(p.x - n.x))
        return skPoint(n.x, RoundTo50(p.y));
    return skPoint(RoundTo50(p.x), n.y);
}

std::array<skPoint, 4> ConstrainImageCorner(const std::array<skPoint, 4>& c, int dragged, const skPoint& p)
{
    // The mask keeps the index within 0 to 3, and the corner two further on is the fixed one.
    const std::size_t i = std::size_t(dragged & 3);
    const skPoint& opposite = c[(i + 2) % 4];
    const skPoint& old = c[i];
    const double width = std::fabs(old.x - opposite.x);
    const double height = std::fabs(old.y - opposite.y);
    if (!(width > 0.0) || !(height > 0.0))
        return c;
    const double ratio = width / height;
    double w = 0.0, h = 0.0;
    // The direction in which the pointer moved further sets the size. A 200 by 100 image with its
    // fixed corner at (0,0), dragged from (200,100) to (300,120), becomes 300 by 150.
    if (std::fabs(p.x - old.x) > std::fabs(p.y - old.y)) {
        w = std::fabs(p.x - opposite.x);
        h = w / ratio;
    } else {
        h = std::fabs(p.y - opposite.y);
        w = h * ratio;
    }
    // The same side of the opposite corner as before.
    const double sx = old.x >= opposite.x ? 1.0 : -1.0;
    const double sy = old.y >= opposite.y ? 1.0 : -1.0;
    std::array<skPoint, 4> out = c;
    const skPoint moved(opposite.x + sx * w, opposite.y + sy * h);
    out[i] = moved;
    // The adjacent corners share one coordinate with the moved corner and one with the opposite one.
    for (std::size_t k : {(i + 1) % 4, (i + 3) % 4}) {
        // Exact equality works for upright corners, and since the new ones copy their coordinates
        // from moved and opposite, it still holds at the next drag.
        const bool sharesXWithOld = c[k].x == old.x;
        out[k] = sharesXWithOld ? skPoint(moved.x, opposite.y) : skPoint(opposite.x, moved.y);
    }
    return out;
}
