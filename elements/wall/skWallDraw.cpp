// The wall on the plan: hit tests and moves.
#include "elements/wall/skWall.h"

bool skWall::ContainsPoint(const skPoint& point, double tolerance) const
{
    if (m_outline[0] || m_outline[1]) {
        if (skPolyline::ContainsPoint(point, tolerance))
            return true;
        // Both outline polygons: a closed wall's first segment is the second one.
        for (const auto& outline : m_outline)
            if (outline && outline->ContainsPoint(point, tolerance))
                return true;
        return false;
    }
    skRect grown = m_bounds;
    grown.Normalize();
    if (point.x < grown.x1 - tolerance || point.x > grown.x2 + tolerance || point.y < grown.y1 - tolerance
        || point.y > grown.y2 + tolerance)
        return false;
    return CrossesRect(skRect(point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance));
}

void skWall::MoveByVector(const skPoint& offset)
{
    skPolyline::MoveByVector(offset);
    for (const auto& outline : m_outline)
        if (outline)
            outline->MoveByVector(offset);
    RecomputeBounds();
}
