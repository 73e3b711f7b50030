// The wire's in-place transforms and snaps. Every transform maps the recorded
// ends as it maps the points; the sides, rectangles and bends stay (only a
// connection point's move turns a side).
#include "elements/wire/skWire.h"

#include "core/skPrimitiveList.h"

namespace {

// The kind of the snap candidates that wires give.
constexpr int kWireSnapKind = 16;

} // namespace

template <class Op>
void skWire::TransformEnds(const Op& op)
{
    skPolyline ends;
    ends.m_points = {m_startPoint, m_endPoint};
    op(ends);
    m_startPoint = ends.m_points[0];
    m_endPoint = ends.m_points[1];
}

// The recorded ends first, then the polyline's own transform of the points. The polyline
// passes every other transform on to these through its slots.
#define TESSARO_WIRE_TRANSFORM(name, parameters, arguments)                                                      \
    void skWire::name parameters                                                                               \
    {                                                                                                          \
        TransformEnds([&](skPolyline& ends) { ends.skPolyline::name arguments; });                              \
        skPolyline::name arguments;                                                                            \
    }

TESSARO_WIRE_TRANSFORM(MoveBy, (double dx, double dy), (dx, dy))
TESSARO_WIRE_TRANSFORM(RotateCosSinAtXY, (double c, double s, double cx, double cy), (c, s, cx, cy))
TESSARO_WIRE_TRANSFORM(MirrorLineABC, (double a, double b, double c), (a, b, c))
TESSARO_WIRE_TRANSFORM(MirrorLineXY, (double x1, double y1, double x2, double y2), (x1, y1, x2, y2))
TESSARO_WIRE_TRANSFORM(ScaleXYAtXYXY, (double sx, double sy, double cx, double cy), (sx, sy, cx, cy))
TESSARO_WIRE_TRANSFORM(Transform, (const skMatrix2D& matrix), (matrix))
TESSARO_WIRE_TRANSFORM(DivideBy, (double divisor), (divisor))

#undef TESSARO_WIRE_TRANSFORM

int skWire::CollectSnapEdges(SnapList& snap, const skRect& rect)
{
    return CollectSnapSegments(snap, rect, nullptr, kWireSnapKind, 0);
}

int skWire::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    return CollectSnapVertices(snap, rect, nullptr, kWireSnapKind, 0);
}
