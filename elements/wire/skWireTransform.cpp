// The wire's in-place transforms and snaps. Every transform maps the recorded
// ends as it maps the points; the sides, rectangles and bends stay (only a
// connection point's move turns a side).
#include "elements/wire/skWire.h"

#include "core/skPrimitiveList.h"

namespace {

// The kind of the snap candidates that wires give.
constexpr int kWireSnapKind = 16;

} // namespace

void skWire::ApplyMap(const PlanMap& map)
{
    // ScaleAtEx comes back as ScaleAt, and a division by zero moves nothing.
    if (map.slot != 108 && !map.DividesByZero()) {
        m_startPoint = MapPoint(map, m_startPoint);
        m_endPoint = MapPoint(map, m_endPoint);
    }
    skPolyline::ApplyMap(map);
}

int skWire::CollectSnapEdges(SnapList& snap, const skRect& rect)
{
    return CollectSnapSegments(snap, rect, nullptr, kWireSnapKind, 0);
}

int skWire::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    return CollectSnapVertices(snap, rect, nullptr, kWireSnapKind, 0);
}
