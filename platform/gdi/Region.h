// A clipping region in device pixels.
#pragma once

#include "platform/gdi/Types.h"

#include <QRegion>

namespace platform::gdi {

enum : int { ALTERNATE = 1, WINDING = 2 };
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
// Results of region operations: the shape of the region, or RGN_ERROR.
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

class Region
{
public:
    Region() = default;
    explicit Region(const QRegion& region) : m_region(region) {}

    static Region FromRect(const Rect& rect);
    // Device points; fillMode is ALTERNATE or WINDING. Fewer than three points give an empty region.
    static Region FromPolygon(const Point* points, int count, int fillMode);

    // Combines a and b into this region; answers the kind of the result.
    int Combine(const Region& a, const Region& b, int mode);
    int Kind() const;
    bool Contains(const Point& p) const { return m_region.contains(QPoint(p.x, p.y)); }
    Rect Bounds() const;
    const QRegion& ToQRegion() const { return m_region; }
    friend bool operator==(const Region&, const Region&) = default;

private:
    QRegion m_region;
};

} // namespace platform::gdi
