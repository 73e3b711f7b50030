#include "elements/track/skTrack.h"

#include "core/ModelKinds.h"
#include "core/ModelServices.h"
#include "core/geometry/Geometry2D.h"
#include "core/persist/ClassWords.h"
#include "platform/gdi/DeviceContext.h"

#include <cmath>
#include <numbers>

TESSARO_IMPLEMENT_SERIAL(skTrack, skPolyline, VERSIONABLE_SCHEMA | 28)
TESSARO_REGISTER_CLASS_WORD("Track", skTrack)

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr platform::gdi::COLORREF kConeColor = 0x800000;
constexpr double kArrowWing = 0.26166666666666666; // radians either side of the last segment
constexpr double kArrowLength = 640.0;

skPoint turned(const skPoint& p, double c, double s, const skPoint& centre)
{
    const double x = p.x - centre.x, y = p.y - centre.y;
    return {centre.x + x * c - y * s, centre.y + x * s + y * c};
}

skPoint minus(const skPoint& a, const skPoint& b) { return {a.x - b.x, a.y - b.y}; }

double segmentAngle(const skPoint& d)
{
    double angle = 0.0;
    SignedAngleBetween(skPoint(20000.0, 0.0), d, angle);
    return angle;
}

} // namespace

std::optional<double> HeadingBetween(const skPoint& a, const skPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (std::abs(dx) < 1e-6) {
        if (std::abs(dy) < 1e-6)
            return std::nullopt;
        return dy > 0 ? 90.0 : -90.0;
    }
    if (std::abs(dy) < 1e-6)
        return a.x < b.x ? 0.0 : 180.0;
    const double f = std::atan(dy / dx) / kDegree;
    if (b.x < a.x)
        return b.y < a.y ? f - 180.0 : f + 180.0;
    return f;
}

skTrack::skTrack() = default;

skTrack::skTrack(const skPolyline& input) : skPolyline(input)
{
    RebuildViewPoints();
}

skTrack::skTrack(const skTrack& other) : skPolyline(other), Name(other.Name)
{
    ViewPoints.CopyFrom(other.ViewPoints);
    if (other.ViewCone)
        ViewCone = std::make_unique<skPolygon>(*other.ViewCone);
    if (other.PreviousViewCone)
        PreviousViewCone = std::make_unique<skPolygon>(*other.PreviousViewCone);
}

skTrack::~skTrack() = default;

skPrimitive* skTrack::Clone() const { return new skTrack(*this); }
std::vector<skPrimitive*> skTrack::ConvertForOldFormat(int) { return {}; }

std::uint32_t skTrack::GetKindMask() const { return ModelKind::MaskTrack; }
std::uint32_t skTrack::GetKindId() const { return ModelKind::IdTrack; }
bool skTrack::IsPlainPolyline() const { return false; }
void skTrack::ExportDxf(CDxfFile&, const skMatrix2D&) {}
void skTrack::WriteCbsSection(CFile&) {}

// --- cameras -------------------------------------------------------------------------------

void skTrack::GeometryOf(int index, double& heading, double& distance) const
{
    const int n = int(m_points.size());
    heading = 0.0;
    distance = kLoneDistance;
    if (n < 2)
        return;
    const bool last = index >= n - 1;
    const skPoint& from = m_points[std::size_t(last ? n - 2 : index)];
    const skPoint& to = m_points[std::size_t(last ? n - 1 : index + 1)];
    heading = HeadingBetween(from, to).value_or(0.0);
    const double half = std::hypot(to.x - from.x, to.y - from.y) / 2.0;
    distance = last || half >= 1e-6 ? half : kLoneDistance;
}

std::unique_ptr<sk3DViewPoint> skTrack::MakeViewPoint(double x, double y, double heading, double distance) const
{
    double height = kEyeHeight, angle = kViewAngle, twist = 0.0;
    if (ViewPoints.GetSize() > 0) {
        const sk3DViewPoint& first = ViewPoints.GetAt(0);
        height = first.Eye[2], angle = first.ViewAngle, twist = first.Twist;
    }
    return std::make_unique<sk3DViewPoint>(QString(), std::array<double, 3>{x, y, height},
                                           std::array<double, 3>{std::cos(heading), std::sin(heading), 0.0}, angle,
                                           twist, distance);
}

std::unique_ptr<sk3DViewPoint> skTrack::MakeSegmentViewPoint(int vertex, int next) const
{
    const skPoint& p = GetPoint(vertex);
    const skPoint& q = GetPoint(next);
    const double half = std::hypot(q.x - p.x, q.y - p.y) / 2.0;
    return MakeViewPoint(p.x, p.y, HeadingBetween(p, q).value_or(0.0) * kDegree, half >= 1e-6 ? half : kLoneDistance);
}

void skTrack::RebuildViewPoints()
{
    ViewPoints.RemoveAll();
    for (int i = 0; i < int(m_points.size()); ++i) {
        double heading = 0, distance = 0;
        GeometryOf(i, heading, distance);
        ViewPoints.Add(MakeViewPoint(m_points[std::size_t(i)].x, m_points[std::size_t(i)].y, heading * kDegree, distance));
    }
}

void skTrack::RebuildViewPoint(int index)
{
    sk3DViewPoint& camera = ViewPoints.GetAt(index);
    double heading = 0, distance = 0;
    GeometryOf(index, heading, distance);
    const skPoint& p = GetPoint(index);
    camera.Eye[0] = p.x, camera.Eye[1] = p.y;
    SetHeading(camera, heading * kDegree);
    camera.Distance = distance;
    if (m_activeHandle >= 0)
        UpdateViewCone();
}

void skTrack::SetHeading(sk3DViewPoint& camera, double radians)
{
    camera.Direction[0] = std::cos(radians);
    camera.Direction[1] = std::sin(radians);
}

void skTrack::SyncViewPointPositions()
{
    for (int i = 0; i < ViewPoints.GetSize() && i < int(m_points.size()); ++i) {
        ViewPoints.GetAt(i).Eye[0] = m_points[std::size_t(i)].x;
        ViewPoints.GetAt(i).Eye[1] = m_points[std::size_t(i)].y;
    }
    UpdateViewCone();
}

void skTrack::TurnHeadings(double radians)
{
    for (const auto& camera : ViewPoints)
        SetHeading(*camera, std::atan2(camera->Direction[1], camera->Direction[0]) + radians);
}

std::unique_ptr<skPolygon> skTrack::BuildViewCone(int index) const
{
    if (index < 0 || index >= ViewPoints.GetSize() || index >= int(m_points.size()))
        return nullptr;
    const sk3DViewPoint& camera = ViewPoints.GetAt(index);
    const skPoint v = m_points[std::size_t(index)];
    const skPoint a(v.x + kConeDepth, v.y);
    // The cone reaches the vertical through A along the view's half angle.
    const double half = std::clamp(camera.ViewAngle / 2.0, -89.0, 89.0) * kDegree;
    const skPoint u(a.x, v.y + kConeDepth * std::tan(half));
    const skPoint l(a.x, 2 * a.y - u.y);
    const double length = std::hypot(camera.Direction[0], camera.Direction[1]);
    const double c = length > 0 ? camera.Direction[0] / length : 1.0, s = length > 0 ? camera.Direction[1] / length : 0.0;
    std::vector<skPoint> points{v, u, l, v, a};
    for (skPoint& p : points)
        p = turned(p, c, s, v);
    auto cone = std::make_unique<skPolygon>(points, 2, kConeColor, 0, 0);
    skRect bounds;
    cone->CalcBounds(bounds, nullptr);
    cone->SetBounds(bounds);
    return cone;
}

void skTrack::UpdateViewCone()
{
    PreviousViewCone = std::move(ViewCone);
    ViewCone = BuildViewCone(m_activeHandle);
}

void skTrack::SetActiveHandle(std::int32_t index)
{
    if (index == m_activeHandle)
        return;
    PreviousViewCone = std::move(ViewCone);
    m_activeHandle = index;
    if (index >= 0)
        ViewCone = BuildViewCone(index);
}

// --- vertices ------------------------------------------------------------------------------

void skTrack::SetPointAt(int index, const skPoint& point)
{
    CheckIndex(index);
    if (index > 0 && index - 1 < ViewPoints.GetSize()) {
        const skPoint& previous = m_points[std::size_t(index - 1)];
        const double before = segmentAngle(minus(previous, m_points[std::size_t(index)]));
        const double after = segmentAngle(minus(previous, point));
        sk3DViewPoint& camera = ViewPoints.GetAt(index - 1);
        SetHeading(camera, std::atan2(camera.Direction[1], camera.Direction[0]) + (after - before) * kDegree);
    }
    skPolyline::SetPointAt(index, point);
    if (index < ViewPoints.GetSize()) {
        ViewPoints.GetAt(index).Eye[0] = point.x;
        ViewPoints.GetAt(index).Eye[1] = point.y;
    }
    UpdateViewCone();
}

int skTrack::AddPoint(const skPoint& point)
{
    const int index = skPolyline::AddPoint(point);
    double heading = 0, distance = 0;
    GeometryOf(index, heading, distance);
    if (m_points.size() < 2)
        distance = kLoneDistance;
    ViewPoints.Add(MakeViewPoint(point.x, point.y, heading * kDegree, distance));
    if (index > 0 && index - 1 < ViewPoints.GetSize())
        RebuildViewPoint(index - 1);
    return index;
}

void skTrack::InsertPoints(int index, const skPoint& point, int count)
{
    if (count < 1 || index < 0 || index > int(m_points.size()))
        return;
    if (index == int(m_points.size())) {
        for (int i = 0; i < count; ++i)
            AddPoint(point);
        return;
    }
    skPolyline::InsertPoints(index, point, count);
    for (int i = 0; i < count; ++i)
        ViewPoints.InsertAt(index + i, MakeSegmentViewPoint(index + i, index + count));
    if (index > 0)
        RebuildViewPoint(index - 1);
}

void skTrack::RemovePoints(int index, int count)
{
    skPolyline::RemovePoints(index, count);
    for (int i = 0; i < count && index < ViewPoints.GetSize(); ++i)
        ViewPoints.RemoveAt(index);
    if (m_activeHandle >= index && m_activeHandle < index + count) {
        PreviousViewCone = std::move(ViewCone);
        m_activeHandle = -1;
    }
    for (int i = 0; i < ViewPoints.GetSize() && i < int(m_points.size()); ++i)
        RebuildViewPoint(i);
}

void skTrack::MoveActiveHandle(const skPoint& point)
{
    if (m_activeHandle < 0 || m_activeHandle >= ViewPoints.GetSize())
        return;
    const skPoint apex = GetPoint(m_activeHandle);
    SetHeading(ViewPoints.GetAt(m_activeHandle), HeadingBetween(apex, point).value_or(0.0) * kDegree);
    UpdateViewCone();
}

// --- whole-track transforms ----------------------------------------------------------------

void skTrack::MoveBy(double dx, double dy)
{
    skPolyline::MoveBy(dx, dy);
    SyncViewPointPositions();
}

void skTrack::RotateCosSinAtXY(double c, double s, double cx, double cy)
{
    skPolyline::RotateCosSinAtXY(c, s, cx, cy);
    TurnHeadings(std::atan2(s, c));
    SyncViewPointPositions();
}

void skTrack::MirrorLineABC(double a, double b, double c)
{
    skPolyline::MirrorLineABC(a, b, c);
    const double m = std::atan2(-a, b); // the line runs along (b, -a)
    for (const auto& camera : ViewPoints)
        SetHeading(*camera, 2 * m - std::atan2(camera->Direction[1], camera->Direction[0]));
    SyncViewPointPositions();
}

void skTrack::MirrorLineXY(double x1, double y1, double x2, double y2)
{
    skPolyline::MirrorLineXY(x1, y1, x2, y2);
    const double m = std::atan2(y2 - y1, x2 - x1);
    for (const auto& camera : ViewPoints)
        SetHeading(*camera, 2 * m - std::atan2(camera->Direction[1], camera->Direction[0]));
    SyncViewPointPositions();
}

void skTrack::ScaleXYAtXYXY(double sx, double sy, double cx, double cy)
{
    skPolyline::ScaleXYAtXYXY(sx, sy, cx, cy);
    if (std::abs(sx) == 1.0 && std::abs(sy) == 1.0) {
        // A reflection: the cameras turn with the track.
        for (const auto& camera : ViewPoints) {
            camera->Direction[0] *= sx;
            camera->Direction[1] *= sy;
        }
        SyncViewPointPositions();
        return;
    }
    for (int i = 0; i < ViewPoints.GetSize() && i < int(m_points.size()); ++i)
        RebuildViewPoint(i);
}

void skTrack::Transform(const skMatrix2D& matrix)
{
    skPolyline::Transform(matrix);
    for (int i = 0; i < ViewPoints.GetSize() && i < int(m_points.size()); ++i)
        RebuildViewPoint(i);
}

void skTrack::DivideBy(double divisor)
{
    skPolyline::DivideBy(divisor);
    for (int i = 0; i < ViewPoints.GetSize() && i < int(m_points.size()); ++i)
        RebuildViewPoint(i);
}

// --- bounds and drawing --------------------------------------------------------------------

void skTrack::CalcBounds(skRect& out, const skMatrix2D* matrix)
{
    skPolyline::CalcBounds(out, matrix);
    const std::size_t n = m_points.size();
    if (n < 2)
        return;
    const skPoint last = m_points[n - 1], back = minus(m_points[n - 2], last);
    const double length = std::hypot(back.x, back.y);
    for (const double wing : {kArrowWing, -kArrowWing}) {
        skPoint w = last;
        if (length > 0)
            w = turned(skPoint(last.x + back.x * kArrowLength / length, last.y + back.y * kArrowLength / length),
                       std::cos(wing), std::sin(wing), last);
        out.ExtendTo(w.x, w.y);
    }
}

void skTrack::GetDrawRect(skRect& out) const
{
    out = m_bounds;
    for (const auto* cone : {ViewCone.get(), PreviousViewCone.get()})
        if (cone)
            skRect::Union(out, cone->m_bounds, out);
}

void skTrack::DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                         const skMatrix2D* matrix, std::int32_t color)
{
    skPolyline::DrawStyled(view, dc, dimmed, finePattern, style, matrix, color);
    if (style != 2 || matrix || !IsSelected() || m_activeHandle < 0 || m_activeHandle >= GetPointCount())
        return;
    // The active vertex and its camera's view field.
    DrawActiveGrip(ToDevice(view, m_points[std::size_t(m_activeHandle)]), m_activeHandle, dc);
    if (ViewCone)
        ViewCone->DrawStyled(view, dc, dimmed, 0, 0, nullptr, std::int32_t(kConeColor));
}

void skTrack::DrawActiveGrip(const platform::gdi::Point& at, int index, DC& dc) const
{
    platform::gdi::Brush brush;
    if (!CreateHandleBrush(brush, index))
        return;
    const platform::gdi::Brush oldBrush = dc.SelectBrush(brush);
    const Pen oldPen = dc.SelectPen(Pen::Black());
    DrawHandleSquare(at, dc);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void skTrack::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int argument)
{
    skPolyline::DrawVertexDragFeedback(view, dc, index, point, argument);
    if (index < 0 || index >= GetPointCount())
        return;
    // The dragged vertex is the active one while it is drawn: its grip follows the pointer.
    const std::int32_t active = m_activeHandle;
    m_activeHandle = index;
    DrawActiveGrip(ToDevice(view, point), index, dc);
    m_activeHandle = active;
}
