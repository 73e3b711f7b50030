/*
 * Leaves the geometry of clipping regions to QRegion and translates between its calls and the
 * integer modes, kinds and exclusive edges used here.
 */
#include "platform/gdi/Region.h"

#include <QPolygon>

namespace platform::gdi {

Region Region::FromRect(const Rect& rect)
{
    // QRegion wants a corner and a size, so swapped corners are put in order first: (10, 10) to
    // (4, 2) becomes 6 by 8 at (4, 2).
    const Rect r = rect.Normalized();
    return Region(QRegion(r.left, r.top, r.Width(), r.Height()));
}

Region Region::FromPolygon(const Point* points, int count, int fillMode)
{
    if (!points || count < 3)
        return {};
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, points[i].x, points[i].y);
    return Region(QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int Region::Combine(const Region& a, const Region& b, int mode)
{
    switch (mode) {
    case RGN_AND:
        m_region = a.m_region.intersected(b.m_region);
        break;
    case RGN_OR:
        m_region = a.m_region.united(b.m_region);
        break;
    case RGN_XOR:
        m_region = a.m_region.xored(b.m_region);
        break;
    case RGN_DIFF:
        m_region = a.m_region.subtracted(b.m_region);
        break;
    case RGN_COPY:
        m_region = a.m_region;
        break;
    default:
        // An unknown mode leaves this region as it was.
        return RGN_ERROR;
    }
    return Kind();
}

int Region::Kind() const
{
    if (m_region.isEmpty())
        return NULLREGION;
    return m_region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

Rect Region::Bounds() const
{
    // QRect::right() is left + width - 1, so the exclusive edge is worked out from the width: left
    // 4 and width 6 give 10.
    const QRect r = m_region.boundingRect();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace platform::gdi
