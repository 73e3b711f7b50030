// What is derived from the plan symbol and never stored: the fills of hatched symbol polygons
// divided into faces, and the edge segments that placed parts snap their guides to.
#include "parts/master/skPartMaster.h"

#include "elements/polygon/skPolygon.h"
#include "parts/master/OutlineFaces.h"

#include <cmath>

namespace {

// A copy of the polygon scaled by the factor about the centre of its bounds.
std::shared_ptr<skPolygon> ScaledCopy(const skPolygon& polygon, double factor)
{
    // Works on a copy, so the plan symbol itself keeps its size.
    auto copy = std::make_shared<skPolygon>(polygon);
    skRect bounds;
    copy->CalcBounds(bounds, nullptr);
    copy->ScaleXYAtXYXY(factor, factor, (bounds.x1 + bounds.x2) / 2, (bounds.y1 + bounds.y2) / 2);
    return copy;
}

// The cast gives null for a symbol of another kind, so callers test the result before they use it.
const skPolygon* SymbolPolygon(CObject* object)
{
    return dynamic_cast<const skPolygon*>(object);
}

// The tolerance of 0.01 applies to x and y separately, so the points may lie a little more than
// 0.01 apart on a diagonal.
bool Near(const skPoint& a, const skPoint& b)
{
    return std::fabs(a.x - b.x) <= 0.01 && std::fabs(a.y - b.y) <= 0.01;
}

// Directions 0° or 180° apart within 1e-6°.
bool Parallel(const skPoint& p, const skPoint& q, const skPoint& r, const skPoint& s)
{
    const double a = std::atan2(q.y - p.y, q.x - p.x) * 180 / M_PI;
    const double b = std::atan2(s.y - r.y, s.x - r.x) * 180 / M_PI;
    // Opposite directions differ by 180° and the remainder takes them to 0. The next line folds
    // values just under 180 back as well: 179.9999995 becomes 0.0000005 and counts as parallel.
    double d = std::fmod(std::fabs(a - b), 180.0);
    d = std::min(d, 180.0 - d);
    return d <= 1e-6;
}

// The hatch counts as well as the line, so edges are joined only between polygons that agree in
// all five attributes.
bool SamePen(const skPolygon& a, const skPolygon& b)
{
    return a.m_lineStyle == b.m_lineStyle && a.m_lineWidth == b.m_lineWidth && a.m_lineColor == b.m_lineColor
        && a.m_hatchStyle == b.m_hatchStyle && a.m_hatchColor == b.m_hatchColor;
}

skPrimitive* Segment(const skPolygon& pen, const skPoint& from, const skPoint& to)
{
    return new skPolyline(0, pen.m_lineStyle, pen.m_lineWidth, pen.m_lineColor, {from, to});
}

// The segment that joins two parallel edges meeting at an end, or null when they do not meet.
skPrimitive* JoinedSegment(const skPolygon& pen, const skPoint& p, const skPoint& q, const skPoint& r,
                           const skPoint& s)
{
    if (!Parallel(p, q, r, s) || !(Near(p, r) || Near(s, p) || Near(r, q) || Near(s, q)))
        return nullptr;
    // With p and r shared, q and s are the far ends. If they meet too, the edges coincide and one
    // of them is returned; otherwise the joint drops out: (0,0)-(5,0) and (0,0)-(-3,0) give
    // (5,0)-(-3,0).
    if (Near(p, r))
        return Near(q, s) ? Segment(pen, p, q) : Segment(pen, q, s);
    if (Near(q, r))
        return Near(s, p) ? Segment(pen, p, q) : Segment(pen, p, s);
    // The test at the top leaves only s as the meeting point here, with either p or q.
    return Near(s, p) ? Segment(pen, q, r) : Segment(pen, p, r);
}

template <class Visit>
void ForEachEdge(const skPolygon& polygon, Visit&& visit)
{
    const std::vector<skPoint>& points = polygon.Points();
    // The modulo closes the outline by pairing the last point with the first. An empty polygon
    // gives no edge.
    for (std::size_t i = 0; i < points.size(); ++i)
        visit(points[i], points[(i + 1) % points.size()]);
}

} // namespace

// The first call fills entries for the whole symbol and later calls only look them up. Code that
// changes Symbols must therefore clear the cache, as ShiftSymbols does. Returns the index, or -1
// when it has no entry.
int skPartMaster::BuildFillCache(qsizetype index, const Fill** fill)
{
    if (m_fills.empty() && !Symbols.IsEmpty()) {
        m_fills.resize(std::size_t(Symbols.GetSize()));
        for (qsizetype i = 0; i < Symbols.GetSize(); ++i) {
            const skPolygon* polygon = SymbolPolygon(Symbols[i]);
            // Skipped symbols keep an empty entry, so that an index into m_fills is also the index
            // into Symbols.
            if (!polygon || polygon->m_hatchStyle == 0)
                continue;
            Fill& entry = m_fills[std::size_t(i)];
            auto inner = ScaledCopy(*polygon, 0.95);
            OutlineFaces faces = DivideOutline(inner->Points());
            if (faces.faceEnds.empty())
                continue;
            entry.faceCount = std::int32_t(faces.faceEnds.size());
            // The vertices are a flat list with three numbers each. Both counts have to be taken
            // before the vectors are moved away below.
            entry.vertexCount = std::int32_t(faces.vertices.size() / 3);
            entry.vertices = std::move(faces.vertices);
            entry.indices = std::move(faces.indices);
            entry.faceEnds = std::move(faces.faceEnds);
            entry.inner = std::move(inner);
            entry.outer = ScaledCopy(*polygon, 1.01);
        }
    }
    if (index < 0 || index >= Symbols.GetSize() || std::size_t(index) >= m_fills.size())
        return -1;
    // The pointer leads into m_fills and is good only until the cache is cleared.
    if (fill)
        *fill = &m_fills[std::size_t(index)];
    return int(index);
}

// Builds the segments once and afterwards returns their count. Joined segments come first in the
// array, then the plain edges of each polygon.
qsizetype skPartMaster::BuildOutlineSegments()
{
    if (!OutlineSegments.IsEmpty() || Symbols.IsEmpty())
        return OutlineSegments.GetSize();
    std::vector<const skPolygon*> polygons;
    for (CObject* object : Symbols)
        if (const skPolygon* polygon = SymbolPolygon(object))
            polygons.push_back(polygon);
    // Starting b after a visits each pair once and does not compare a polygon with itself. Every
    // edge of one meets every edge of the other, so the work grows with the product of their point
    // counts.
    for (std::size_t a = 0; a < polygons.size(); ++a)
        for (std::size_t b = a + 1; b < polygons.size(); ++b) {
            if (!SamePen(*polygons[a], *polygons[b]))
                continue;
            ForEachEdge(*polygons[a], [&](const skPoint& p, const skPoint& q) {
                ForEachEdge(*polygons[b], [&](const skPoint& r, const skPoint& s) {
                    if (skPrimitive* segment = JoinedSegment(*polygons[a], p, q, r, s))
                        OutlineSegments.Add(segment);
                });
            });
        }
    for (const skPolygon* polygon : polygons)
        ForEachEdge(*polygon, [&](const skPoint& p, const skPoint& q) {
            OutlineSegments.Add(Segment(*polygon, p, q));
        });
    return OutlineSegments.GetSize();
}
