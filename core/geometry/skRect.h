// An axis-parallel rectangle of the plan: the bounds of every drawing object.
// The corners may lie in either orientation; operations that need x1 <= x2 and
// y1 <= y2 say so.
#pragma once

#include "core/geometry/skPoint.h"

struct skRect
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;

    skRect() = default;
    skRect(double left, double bottom, double right, double top) : x1(left), y1(bottom), x2(right), y2(top) {}

    double Width() const;
    double Height() const;
    skPoint Center() const;
    // Inside or on the edge, either orientation.
    bool Contains(const skPoint& point) const;
    // The closed ranges overlap on both axes (touching edges count), either orientation.
    bool Intersects(const skRect& other) const;
    // Expects a normalised rectangle.
    void ExtendTo(double x, double y);
    void Normalize();
    skRect Normalized() const
    {
        skRect r = *this;
        r.Normalize();
        return r;
    }

    // Expect normalised rectangles. Intersect leaves out unchanged and answers
    // false when the overlap is empty; a zero-width overlap still counts.
    static bool Intersect(const skRect& a, const skRect& b, skRect& out);
    static bool Union(const skRect& a, const skRect& b, skRect& out);
};

// Cohen-Sutherland region code of a point: 1 left, 2 right, 8 below, 4 above.
// Expects a normalised rectangle.
int OutCode(const skPoint& point, const skRect& rect);
// Whether the segment PQ meets the (normalised) rectangle, border included.
bool SegmentIntersectsRect(const skPoint& p, const skRect& rect, const skPoint& q);
