// The track's cameras: one view point per vertex, looking along its segment, and the view cone
// drawn for the active one.
#include "elements/track/skTrack.h"

#include "elements/track/TrackGeometry.h"

#include <cmath>

using namespace trackgeometry;

// Yields the heading in degrees and half the length of the segment that leaves the vertex. No
// segment leaves the last vertex, so it borrows the one that arrives there: for (0,0), (4000,0),
// (4000,3000) the distances are 2000, 1500 and 1500. With fewer than two points the heading is 0
// and the distance kLoneDistance.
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

// Takes the heading in radians, while GeometryOf gives degrees, so callers multiply by kDegree.
// Eye height, view angle and twist follow the first view point, so a new camera matches the
// track's existing ones.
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
    // Emptying the list first means the first new camera finds none to copy and takes the default
    // height, angle and twist, which the others then inherit.
    ViewPoints.RemoveAll();
    for (int i = 0; i < int(m_points.size()); ++i) {
        double heading = 0, distance = 0;
        GeometryOf(i, heading, distance);
        ViewPoints.Add(MakeViewPoint(m_points[std::size_t(i)].x, m_points[std::size_t(i)].y, heading * kDegree, distance));
    }
}

// Refits an existing camera to its moved vertex but leaves its eye height, view angle and twist
// alone, unlike RebuildViewPoints. The index must be valid for both ViewPoints and the points.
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

// Adds the turn to each camera's own heading, so (0,1) turned by pi/2 becomes (-1,0). The cone is
// not rebuilt here.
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
    // The clamp to 89 degrees keeps this tangent finite. A view angle of 60 gives a half angle of
    // 30 and raises U by about 0.577 of kConeDepth; L is its mirror image below the axis.
    const skPoint u(a.x, v.y + kConeDepth * std::tan(half));
    const skPoint l(a.x, 2 * a.y - u.y);
    const double length = std::hypot(camera.Direction[0], camera.Direction[1]);
    // Dividing by the length makes this a pure rotation, so (3,4) gives 0.6 and 0.8 and the cone
    // keeps its size. A camera without a horizontal direction looks along +x.
    const double c = length > 0 ? camera.Direction[0] / length : 1.0, s = length > 0 ? camera.Direction[1] / length : 0.0;
    // One stroke draws the triangle back to V and then the axis to A.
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
    // The move leaves ViewCone null, so a negative index ends with no cone while the old one stays
    // in PreviousViewCone.
    PreviousViewCone = std::move(ViewCone);
    m_activeHandle = index;
    if (index >= 0)
        ViewCone = BuildViewCone(index);
}
