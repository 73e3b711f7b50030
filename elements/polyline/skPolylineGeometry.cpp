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
constexpr int kMappedKind = 255;

skPoint rotated(const skPoint& p, double c, double s, double cx, double cy)
{
    const double x = p.x - cx;
    const double y = p.y - cy;
    return skPoint(cx + x * c - y * s, cy + x * s + y * c);
}

skPoint scaled(const skPoint& p, double sx, double sy, double cx, double cy)
{
    return skPoint(cx + sx * (p.x - cx), cy + sy * (p.y - cy));
}

skPoint mapped(const skMatrix2D* matrix, const skPoint& p)
{
    skPoint out = p;
    if (matrix)
        matrix->TransformPoint(out, p);
    return out;
}

} // namespace

platform::gdi::Point skPolyline::ToDevice(const ViewTransform& view, const skPoint& point)
{
    return platform::gdi::TruncToPoint((point.x - view.originX) / view.scale, (point.y - view.originY) / view.scale);
}

std::vector<skPoint> skPolyline::MappedPoints(const skMatrix2D* matrix) const
{
    std::vector<skPoint> points = m_points;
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
    if (style == 2 || style == 3) {
        const double r = size * 20.0;
        for (const skPoint& p : {skPoint(tip.x - r, tip.y), skPoint(tip.x + r, tip.y), skPoint(tip.x, tip.y - r),
                                 skPoint(tip.x, tip.y + r)})
            out.ExtendTo(p.x, p.y);
        return;
    }
    const double length = kEndSizeUnit * size;
    for (const double angle : {kArrowWing, -kArrowWing}) {
        skPoint u(toward.x - tip.x, toward.y - tip.y);
        RotateVector(angle, u);
        NormalizeVector(u);
        out.ExtendTo(tip.x + length * u.x, tip.y + length * u.y);
    }
}

void skPolyline::CalcBounds(skRect& out, const skMatrix2D* matrix)
{
    out = skRect(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (const skPoint& p : m_points) {
        const skPoint q = mapped(matrix, p);
        out.ExtendTo(q.x, q.y);
    }
    // End marks need a direction: a polyline of fewer than two points has none.
    const std::size_t n = m_points.size();
    if (n < 2)
        return;
    ExtendByEndMark(out, m_points[0], m_points[1], m_lineStartStyle, m_lineStartSize);
    ExtendByEndMark(out, m_points[n - 1], m_points[n - 2], m_lineEndStyle, m_lineEndSize);
}

skRect skPolyline::PointBox(double margin) const
{
    skRect box(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (const skPoint& p : m_points)
        box.ExtendTo(p.x, p.y);
    return skRect(box.x1 - margin, box.y1 - margin, box.x2 + margin, box.y2 + margin);
}

// --- picking ---

bool skPolyline::IsClosedOutline() const { return false; }

bool skPolyline::EdgesMeetRect(const skRect& rect) const
{
    const skRect r = rect.Normalized();
    const std::size_t n = m_points.size();
    const std::size_t edges = IsClosedOutline() ? (n >= 2 ? n : 0) : (n >= 2 ? n - 1 : 0);
    for (std::size_t i = 0; i < edges; ++i)
        if (SegmentIntersectsRect(m_points[i], r, m_points[(i + 1) % n]))
            return true;
    return false;
}

int skPolyline::HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance)
{
    const platform::gdi::Point q = dc.DPtoLP(platform::gdi::Point{x, y});
    int index = -1;
    if (HitTestHandle(dc, view, q, index))
        return 1;
    const skPoint p(q.x * view.scale + view.originX, q.y * view.scale + view.originY);
    const skRect square(p.x - tolerance, p.y - tolerance, p.x + tolerance, p.y + tolerance);
    return EdgesMeetRect(square) ? 3 : 4;
}

skPrimitive* skPolyline::HitTestHandle(DC&, const ViewTransform& view, const platform::gdi::Point& point, int& index)
{
    if (!IsSelected())
        return nullptr;
    const IModelApplication* application = ModelServices::Application();
    const int h = application ? application->GetHandleHalfSize() : 0;
    for (int i = 0; i < GetPointCount(); ++i) {
        const platform::gdi::Point d = ToDevice(view, m_points[std::size_t(i)]);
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
    if (!rect.Intersects(m_bounds))
        return false;
    const skRect r = rect.Normalized();
    for (std::size_t i = 1; i < m_points.size(); ++i)
        if (SegmentIntersectsRect(m_points[i - 1], r, m_points[i]))
            return true;
    return false;
}

bool skPolyline::ContainsPoint(const skPoint& point, double tolerance) const
{
    skRect grown = m_bounds.Normalized();
    grown = skRect(grown.x1 - tolerance, grown.y1 - tolerance, grown.x2 + tolerance, grown.y2 + tolerance);
    if (!grown.Contains(point))
        return false;
    return skPolyline::CrossesRect(
        skRect(point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance));
}

// --- in place ---

void skPolyline::SetPointAt(int index, const skPoint& point)
{
    CheckIndex(index);
    m_points[std::size_t(index)] = point;
    RecomputeBounds();
}

void skPolyline::MoveFromTo(const skPoint& from, const skPoint& to) { MoveBy(to.x - from.x, to.y - from.y); }
void skPolyline::MoveFromToXY(double x1, double y1, double x2, double y2) { MoveBy(x2 - x1, y2 - y1); }
void skPolyline::MoveByPoint(const skPoint& offset) { MoveBy(offset.x, offset.y); }
void skPolyline::MoveByVector(const skPoint& offset) { MoveBy(offset.x, offset.y); }
void skPolyline::OffsetByPoint(const skPoint& point) { MoveBy(point.x, point.y); }
void skPolyline::OffsetByVector(const skPoint& vector) { MoveBy(vector.x, vector.y); }
void skPolyline::OffsetBackByPoint(const skPoint& point) { MoveBy(-point.x, -point.y); }
void skPolyline::OffsetBackByVector(const skPoint& vector) { MoveBy(-vector.x, -vector.y); }

void skPolyline::MoveBy(double dx, double dy)
{
    MapPoints([&](const skPoint& p) { return skPoint(p.x + dx, p.y + dy); });
}

void skPolyline::RotateCosSinAtXY(double c, double s, double cx, double cy)
{
    MapPoints([&](const skPoint& p) { return rotated(p, c, s, cx, cy); });
}

void skPolyline::RotateDirAt(const skPoint& d, const skPoint& centre) { RotateCosSinAtXY(d.x, d.y, centre.x, centre.y); }
void skPolyline::RotateDirAtXY(const skPoint& d, double cx, double cy) { RotateCosSinAtXY(d.x, d.y, cx, cy); }
void skPolyline::RotateCosSinAt(double c, double s, const skPoint& centre) { RotateCosSinAtXY(c, s, centre.x, centre.y); }
void skPolyline::RotateDir(const skPoint& d) { RotateCosSinAtXY(d.x, d.y, 0, 0); }
void skPolyline::RotateCosSin(double c, double s) { RotateCosSinAtXY(c, s, 0, 0); }
void skPolyline::RotateAt(double angle, const skPoint& centre) { RotateAtXY(angle, centre.x, centre.y); }
void skPolyline::RotateAtXY(double angle, double cx, double cy) { RotateCosSinAtXY(std::cos(angle), std::sin(angle), cx, cy); }
void skPolyline::Rotate(double angle) { RotateAtXY(angle, 0, 0); }

void skPolyline::MirrorLineABC(double a, double b, double c)
{
    MapPoints([&](skPoint p) {
        MirrorPointAboutLineABC(p, a, b, c);
        return p;
    });
}

void skPolyline::MirrorLine(const skPoint& p1, const skPoint& p2) { MirrorLineXY(p1.x, p1.y, p2.x, p2.y); }

void skPolyline::MirrorLineXY(double x1, double y1, double x2, double y2)
{
    MapPoints([&](skPoint p) {
        MirrorPointAboutLine(p, x1, y1, x2, y2);
        return p;
    });
}

void skPolyline::ReflectAt(const skPoint& point) { ReflectAtXY(point.x, point.y); }
void skPolyline::ReflectAtXY(double x, double y) { ScaleXYAtXYXY(-1, -1, x, y); }
void skPolyline::ReflectOrigin() { ScaleXYAtXYXY(-1, -1, 0, 0); }
void skPolyline::MirrorAtX(double x0) { ScaleXYAtXYXY(-1, 1, x0, 0); }
void skPolyline::FlipX() { ScaleXYAtXYXY(-1, 1, 0, 0); }
void skPolyline::MirrorAtY(double y0) { ScaleXYAtXYXY(1, -1, 0, y0); }
void skPolyline::FlipY() { ScaleXYAtXYXY(1, -1, 0, 0); }
void skPolyline::ScalePositionAt(double f, const skPoint& c) { ScaleXYAtXYXY(f, f, c.x, c.y); }
void skPolyline::ScalePositionAtXY(double f, double cx, double cy) { ScaleXYAtXYXY(f, f, cx, cy); }
void skPolyline::ScalePosition(double f) { ScaleXYAtXYXY(f, f, 0, 0); }
void skPolyline::ScaleAt(double f, const skPoint& c) { ScaleXYAtXYXY(f, f, c.x, c.y); }
void skPolyline::ScaleAtXY(double f, double cx, double cy) { ScaleXYAtXYXY(f, f, cx, cy); }
void skPolyline::Scale(double f) { ScaleXYAtXYXY(f, f, 0, 0); }
void skPolyline::MultiplyBy(double f) { ScaleXYAtXYXY(f, f, 0, 0); }
void skPolyline::ScaleXYAt(const skPoint& f, const skPoint& c) { ScaleXYAtXYXY(f.x, f.y, c.x, c.y); }
void skPolyline::ScaleXYAtXY(const skPoint& f, double cx, double cy) { ScaleXYAtXYXY(f.x, f.y, cx, cy); }
void skPolyline::ScaleXYAtPoint(double sx, double sy, const skPoint& c) { ScaleXYAtXYXY(sx, sy, c.x, c.y); }
void skPolyline::ScaleXYVector(const skPoint& f) { ScaleXYAtXYXY(f.x, f.y, 0, 0); }
void skPolyline::ScaleXY(double sx, double sy) { ScaleXYAtXYXY(sx, sy, 0, 0); }

void skPolyline::ScaleXYAtXYXY(double sx, double sy, double cx, double cy)
{
    MapPoints([&](const skPoint& p) { return scaled(p, sx, sy, cx, cy); });
}

void skPolyline::Transform(const skMatrix2D& matrix)
{
    MapPoints([&](const skPoint& p) { return mapped(&matrix, p); });
}

void skPolyline::DivideBy(double divisor)
{
    if (divisor == 0)
        return;
    MapPoints([&](const skPoint& p) { return skPoint(p.x / divisor, p.y / divisor); });
}

// --- snapping ---

int skPolyline::CollectSnapSegments(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind, int flag)
{
    ISnapListAccess* sink = skPrimitiveList::SnapAccess();
    if (!sink || (matrix && (kind != kMappedKind || m_points.size() < 2)))
        return 0;
    const std::vector<skPoint> points = MappedPoints(matrix);
    const skRect r = rect.Normalized();
    int result = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!SegmentIntersectsRect(points[i - 1], r, points[i]))
            continue;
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
        if (PointDistance(a, b) >= kShortestGuide && sink->FindSameLengthSegment(snap, a, b, reference, kind))
            found = true;
    }
    return found ? 1 : 0;
}
