// The polyline's geometry: bounds with the end marks, picking, the in-place
// transforms and the snap candidate providers.
#include "elements/polyline/skPolyline.h"

#include "core/geometry/Geometry2D.h"
#include "platform/gdi/DeviceContext.h"

#include <cfloat>
#include <cmath>

namespace {

// Fifteen degrees as the marks have always been computed, with pi taken as 3.14.
// Segments shorter than this give no guide.
constexpr double kShortestGuide = 300.0;
// The only kind for which the segment and vertex collectors accept a matrix.
constexpr int kMappedKind = 255;

// Scales about the centre (cx, cy); a negative factor mirrors. With cx = 4 and sx = -1, x = 10
// becomes 4 - 6 = -2.
skPoint scaled(const skPoint& p, double sx, double sy, double cx, double cy)
{
    return skPoint(cx + sx * (p.x - cx), cy + sy * (p.y - cy));
}

skPoint mapped(const skMatrix2D* matrix, const skPoint& p)
{
    // Starts as the input, so a null matrix means no change.
    skPoint out = p;
    if (matrix)
        matrix->TransformPoint(out, p);
    return out;
}

} // namespace

platform::gdi::Point skPolyline::ToDevice(const ViewTransform& view, const skPoint& point)
{
    // The leading :: reaches the free function; without it the method would call itself.
    return ::ToDevice(view, point);
}

std::vector<skPoint> skPolyline::MappedPoints(const skMatrix2D* matrix) const
{
    std::vector<skPoint> points;
    // Read may fill the vector it is given or return a reference to another one. Only the second
    // case needs the copy, after which the transform below works on the caller's own data.
    if (const std::vector<skPoint>& own = m_points.Read(points); &own != &points)
        points = own;
    if (matrix)
        for (skPoint& point : points)
            matrix->TransformPointInPlace(point);
    return points;
}

// --- bounds ---

void skPolyline::ExtendByEndMark(skRect& out, const skPoint& tip, const skPoint& toward, int style, float size) const
{
    if (style == 0)
        return;
    // The four points on the axes are enough for a circle and a square alike, because their
    // bounding box is the whole square. Size 3 gives r = 60.
    if (style == 2 || style == 3) {
        const double r = size * 20.0;
        for (const skPoint& p : {skPoint(tip.x - r, tip.y), skPoint(tip.x + r, tip.y), skPoint(tip.x, tip.y - r),
                                 skPoint(tip.x, tip.y + r)})
            out.ExtendTo(p.x, p.y);
        return;
    }
    // The same barb length that DrawLineEndMark uses before it truncates to device units, so the
    // bounds need no view.
    const double length = kEndSizeUnit * size;
    for (const double angle : {kArrowWing, -kArrowWing}) {
        skPoint u(toward.x - tip.x, toward.y - tip.y);
        RotateVector(angle, u);
        NormalizeVector(u);
        out.ExtendTo(tip.x + length * u.x, tip.y + length * u.y);
    }
}

void skPolyline::CalcBounds(skRect& out, const skMatrix2D* matrix) { out = LineBounds(matrix); }

skRect skPolyline::LineBounds(const skMatrix2D* matrix) const
{
    // Starts inside out, so that the first point sets all four sides. Without points the rectangle
    // comes back in this state.
    skRect out(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    std::vector<skPoint> scratch;
    const std::vector<skPoint>& points = m_points.Read(scratch);
    for (const skPoint& p : points) {
        const skPoint q = mapped(matrix, p);
        out.ExtendTo(q.x, q.y);
    }
    // End marks need a direction: a polyline of fewer than two points has none.
    const std::size_t n = points.size();
    if (n < 2)
        return out;
    ExtendByEndMark(out, points[0], points[1], m_lineStartStyle, m_lineStartSize);
    ExtendByEndMark(out, points[n - 1], points[n - 2], m_lineEndStyle, m_lineEndSize);
    return out;
}

// Encloses the vertices alone, without end marks. Points (0, 0) and (10, 5) with margin 2 give a
// box from (-2, -2) to (12, 7).
skRect skPolyline::PointBox(double margin) const
{
    skRect box(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    std::vector<skPoint> scratch;
    for (const skPoint& p : m_points.Read(scratch))
        box.ExtendTo(p.x, p.y);
    return skRect(box.x1 - margin, box.y1 - margin, box.x2 + margin, box.y2 + margin);
}

// --- picking ---

bool skPolyline::IsClosedOutline() const { return false; }

bool skPolyline::EdgesMeetRect(const skRect& rect) const
{
    const skRect r = rect.Normalized();
    std::vector<skPoint> scratch;
    const std::vector<skPoint>& points = m_points.Read(scratch);
    const std::size_t n = points.size();
    // Four points have three edges when open and four when closed, the last joining points[3] to
    // points[0] through the modulo. The test on n also keeps the unsigned n - 1 from wrapping for
    // an empty list.
    const std::size_t edges = IsClosedOutline() ? (n >= 2 ? n : 0) : (n >= 2 ? n - 1 : 0);
    for (std::size_t i = 0; i < edges; ++i)
        if (SegmentIntersectsRect(points[i], r, points[(i + 1) % n]))
            return true;
    return false;
}

// Returns 1 for a grip, 3 for an edge and 4 for a miss. Grips are tried first, since each lies on
// an edge's end and would otherwise be reported as the line.
int skPolyline::HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance)
{
    const platform::gdi::Point q = dc.DPtoLP(platform::gdi::Point{x, y});
    int index = -1;
    if (HitTestHandle(dc, view, q, index))
        return 1;
    // Goes from logical to model coordinates: q.x = 20 at scale 5 and origin 100 gives 200. The
    // tolerance is therefore in model units.
    const skPoint p(q.x * view.scale + view.originX, q.y * view.scale + view.originY);
    const skRect square(p.x - tolerance, p.y - tolerance, p.x + tolerance, p.y + tolerance);
    return EdgesMeetRect(square) ? 3 : 4;
}

skPrimitive* skPolyline::HitTestHandle(DC&, const ViewTransform& view, const platform::gdi::Point& point, int& index)
{
    // Grips can be hit only while the polyline is selected.
    if (!IsSelected())
        return nullptr;
    const IModelApplication* application = ModelServices::Application();
    const int h = application ? application->GetHandleHalfSize() : 0;
    for (int i = 0; i < GetPointCount(); ++i) {
        const platform::gdi::Point d = ToDevice(view, m_points[std::size_t(i)]);
        // PtInRect leaves out the right and bottom sides, hence + 2 against - 1. With h = 3 the
        // box accepts d - 4 to d + 4. Where grips overlap, the lowest index wins, and index is
        // written only on a hit.
        const platform::gdi::Rect box{d.x - h - 1, d.y - h - 1, d.x + h + 2, d.y + h + 2};
        if (box.PtInRect(point)) {
            index = i;
            return this;
        }
    }
    return nullptr;
}

bool skPolyline::CrossesRect(const skRect& rect) const
{
    // A quick rejection by the cached bounds, so whatever moves a vertex must recompute them or
    // hits get lost. The loop below tests consecutive points and, unlike EdgesMeetRect, no closing
    // edge.
    if (!rect.Intersects(m_bounds))
        return false;
    const skRect r = rect.Normalized();
    std::vector<skPoint> scratch;
    const std::vector<skPoint>& points = m_points.Read(scratch);
    for (std::size_t i = 1; i < points.size(); ++i)
        if (SegmentIntersectsRect(points[i - 1], r, points[i]))
            return true;
    return false;
}

bool skPolyline::ContainsPoint(const skPoint& point, double tolerance) const
{
    // Grown by the tolerance, as a point just beside a horizontal line lies outside its flat
    // bounds.
    skRect grown = m_bounds.Normalized();
    grown = skRect(grown.x1 - tolerance, grown.y1 - tolerance, grown.x2 + tolerance, grown.y2 + tolerance);
    if (!grown.Contains(point))
        return false;
    // The qualified name pins this class's test even if a derived class overrides CrossesRect. The
    // result tells whether the point is near the line, not inside an outline.
    return skPolyline::CrossesRect(
        skRect(point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance));
}

// --- in place ---

void skPolyline::SetPointAt(int index, const skPoint& point)
{
    // Checked while still signed; the cast below would turn -1 into a huge index.
    CheckIndex(index);
    m_points[std::size_t(index)] = point;
    RecomputeBounds();
}

skPoint skPolyline::MapPoint(const PlanMap& map, const skPoint& p) { return MapPolylinePoint(map, p); }

skPoint MapPolylinePoint(const PlanMap& map, const skPoint& p)
{
    switch (map.kind) {
    case PlanMap::PointReflection:
    case PlanMap::MirrorX:
    case PlanMap::MirrorY:
        // Reflections are computed as a scaling by the map's factors about its centre. Centre (10,
        // 0) with factors (-1, 1) takes (13, 5) to (7, 5).
        return scaled(p, map.factors.x, map.factors.y, map.centre.x, map.centre.y);
    default:
        return map.Apply(p);
    }
}

void skPolyline::ApplyMap(const PlanMap& map)
{
    // What a class does with ScaleAt, it does with ScaleAtEx.
    if (map.slot == 108) {
        ScaleAt(map.factors.x, map.centre);
        return;
    }
    // A map that would divide by zero leaves the polyline as it is.
    if (map.DividesByZero())
        return;
    // When the point store maps itself as a whole, the follow-up and the bounds are done here;
    // otherwise the points are mapped one by one.
    if (m_points.MapCurve(map)) {
        OnPointsMapped();
        RecomputeBounds();
        return;
    }
    MapPoints([&](const skPoint& p) { return MapPoint(map, p); });
}

// --- snapping ---

int skPolyline::CollectSnapSegments(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind, int flag)
{
    ISnapListAccess* sink = skPrimitiveList::SnapAccess();
    // Without a sink there is nowhere to put candidates. A matrix is accepted only with the mapped
    // kind and at least two points.
    if (!sink || (matrix && (kind != kMappedKind || m_points.size() < 2)))
        return 0;
    const std::vector<skPoint> points = MappedPoints(matrix);
    const skRect r = rect.Normalized();
    int result = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!SegmentIntersectsRect(points[i - 1], r, points[i]))
            continue;
        // A segment is identified by the index of its first point. A refusal by the sink ends the
        // search with 2, while 1 means something was added and 0 that nothing was found.
        if (!sink->AddSegmentCandidate(snap, points[i - 1], points[i], kind, this, int(i - 1), flag))
            return 2;
        result = 1;
    }
    return result;
}

int skPolyline::CollectSnapEdges(SnapList& snap, const skRect& rect)
{
    return skPolyline::CollectSnapSegments(snap, rect, nullptr, 1, 0);
}

int skPolyline::CollectSnapVertices(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind, int flag)
{
    ISnapListAccess* sink = skPrimitiveList::SnapAccess();
    if (!sink || (matrix && kind != kMappedKind))
        return 0;
    int result = 0;
    for (const skPoint& point : MappedPoints(matrix)) {
        if (!rect.Contains(point))
            continue;
        // Same results as for segments: 2 as soon as the sink refuses, even if earlier vertices
        // were taken.
        if (!sink->AddPointCandidate(snap, point, kind, this, flag))
            return 2;
        result = 1;
    }
    return result;
}

int skPolyline::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    return skPolyline::CollectSnapVertices(snap, rect, nullptr, 1, 0);
}

int skPolyline::CollectSnapGuides(SnapList& snap, int kind, const skPoint& reference, const skMatrix2D* matrix)
{
    ISnapListAccess* sink = skPrimitiveList::SnapAccess();
    if (!sink || (matrix && m_points.size() < 2))
        return 0;
    const std::vector<skPoint> points = MappedPoints(matrix);
    const std::size_t n = points.size();
    const std::size_t edges = IsClosedOutline() ? (n >= 2 ? n : 0) : (n >= 2 ? n - 1 : 0);
    bool found = false;
    for (std::size_t i = 0; i < edges; ++i) {
        const skPoint& a = points[i];
        const skPoint& b = points[(i + 1) % n];
        // Edges shorter than kShortestGuide are passed over, so one of 299 is not offered and one
        // of 300 is. Here a refusal does not stop the loop; a single match is enough for a result
        // of 1.
        if (PointDistance(a, b) >= kShortestGuide && sink->FindSameLengthSegment(snap, a, b, reference, kind))
            found = true;
    }
    return found ? 1 : 0;
}
