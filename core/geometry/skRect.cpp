/*
 * Answers range, overlap and clipping questions on rectangles with closed borders. Width, Height,
 * Center, Contains and Intersects accept corners in either orientation; the other operations
 * compare x1 and x2 directly and rely on Normalize having been applied. The segment test sorts out
 * the plain cases by region codes and computes edge crossings only for the rest.
 */
#include "core/geometry/skRect.h"

#include <algorithm>
#include <cmath>

namespace {

bool InRange(double value, double a, double b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

bool RangesOverlap(double a1, double a2, double b1, double b2)
{
    // The ranges meet when the larger lower end does not exceed the smaller upper end: 0..2 and
    // 2..5 give 2 <= 2.
    return std::max(std::min(a1, a2), std::min(b1, b2)) <= std::min(std::max(a1, a2), std::max(b1, b2));
}

// Where the segment PQ's line crosses the horizontal line at height y, if it does.
bool CrossingAtHeight(const skPoint& p, const skPoint& q, double y, double& x)
{
    // A vertical line has the same x at every height. Testing it first leaves the equal-y case
    // below to mean a horizontal line, which would divide by zero.
    if (p.x == q.x) {
        x = q.x;
        return true;
    }
    if (p.y == q.y)
        return false;
    x = q.x + (p.x - q.x) * (y - q.y) / (p.y - q.y);
    return true;
}

} // namespace

double skRect::Width() const
{
    return std::fabs(x2 - x1);
}

double skRect::Height() const
{
    return std::fabs(y2 - y1);
}

skPoint skRect::Center() const
{
    return {(x1 + x2) / 2.0, (y1 + y2) / 2.0};
}

bool skRect::Contains(const skPoint& point) const
{
    return InRange(point.x, x1, x2) && InRange(point.y, y1, y2);
}

bool skRect::Intersects(const skRect& other) const
{
    return RangesOverlap(x1, x2, other.x1, other.x2) && RangesOverlap(y1, y2, other.y1, other.y2);
}

// A default rectangle is the point (0, 0), so growing one keeps the origin inside.
void skRect::ExtendTo(double x, double y)
{
    if (x < x1)
        x1 = x;
    if (x > x2)
        x2 = x;
    if (y < y1)
        y1 = y;
    if (y > y2)
        y2 = y;
}

void skRect::Normalize()
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
}

bool skRect::Intersect(const skRect& a, const skRect& b, skRect& out)
{
    // Built apart from out, so out stays untouched on failure and may be a or b.
    const skRect overlap(std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2));
    if (overlap.x1 > overlap.x2 || overlap.y1 > overlap.y2)
        return false;
    out = overlap;
    return true;
}

bool skRect::Union(const skRect& a, const skRect& b, skRect& out)
{
    out = skRect(std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2));
    return true;
}

// The comparisons are strict, so a border point has code 0. A point left and above gets 1 | 4 = 5.
int OutCode(const skPoint& point, const skRect& rect)
{
    int code = 0;
    if (point.x < rect.x1)
        code |= 1;
    if (point.x > rect.x2)
        code |= 2;
    if (point.y < rect.y1)
        code |= 8;
    if (point.y > rect.y2)
        code |= 4;
    return code;
}

bool SegmentIntersectsRect(const skPoint& p, const skRect& rect, const skPoint& q)
{
    const int cq = OutCode(q, rect);
    const int cp = OutCode(p, rect);
    if (cq == 0 || cp == 0)
        return true;
    // A shared bit puts both ends beyond the same side, so the segment cannot reach the rectangle.
    if ((cq & cp) != 0)
        return false;
    // 3 is one end left and one right, 12 one below and one above, with no other side violated:
    // the segment must cross.
    if ((cq | cp) == 3 || (cq | cp) == 12)
        return true;
    double x = 0.0;
    // The line's crossing suffices: each end is beyond a side the other is not, so the line past
    // either end stays outside. From (-6, 5) to (5, 16) with the rectangle 0..10, height 10 is
    // crossed at x = -1, a miss.
    for (double edgeY : {rect.y1, rect.y2}) {
        if (CrossingAtHeight(p, q, edgeY, x) && x >= rect.x1 && x <= rect.x2)
            return true;
    }
    // The vertical edges are the same test with the axes swapped.
    const skPoint ps(p.y, p.x);
    const skPoint qs(q.y, q.x);
    double y = 0.0;
    // Needed for a line that passes through the left and right edges alone, as from (-10, -1) to
    // (11, 9) through the rectangle 0..10.
    for (double edgeX : {rect.x1, rect.x2}) {
        if (CrossingAtHeight(ps, qs, edgeX, y) && y >= rect.y1 && y <= rect.y2)
            return true;
    }
    return false;
}
