// The direction handle of a track's active camera: its view cone on the plan.
// Dragging the cone turns the camera about its vertex.
#include "elements/track/skTrack.h"

#include "platform/gdi/DeviceContext.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// How far the cone turns so that its axis points from the apex at p (radians; 0 when p is on the apex).
double turnTowards(const skPolygon& cone, const skPoint& p)
{
    const skPoint& apex = cone.m_points[0];
    const skPoint& axis = cone.m_points[4];
    const std::optional<double> to = HeadingBetween(apex, p);
    if (!to)
        return 0.0;
    return (*to - HeadingBetween(apex, axis).value_or(0.0)) * std::numbers::pi / 180.0;
}

} // namespace

skPrimitive* skTrack::HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point, int& index)
{
    if (skPrimitive* vertex = skPolyline::HitTestHandle(dc, view, point, index))
        return vertex;
    if (!IsSelected() || m_activeHandle < 0 || !ViewCone)
        return nullptr;
    const skPoint p(point.x * view.scale + view.originX, point.y * view.scale + view.originY);
    if (!ViewCone->ContainsPoint(p, 10.0 * view.scale))
        return nullptr;
    index = -1;
    return this;
}

skPrimitive* skTrack::CopyWithHandleMoved(const skPoint& point)
{
    auto* copy = static_cast<skTrack*>(Clone());
    copy->MoveActiveHandle(point);
    return copy;
}

void skTrack::DrawHandleDragFeedback(const ViewTransform& view, DC& dc, const skPoint& point)
{
    if (!ViewCone || ViewCone->m_points.size() != 5)
        return;
    const double turn = turnTowards(*ViewCone, point);
    const skPoint& apex = ViewCone->m_points[0];
    const double c = std::cos(turn), s = std::sin(turn);
    std::vector<platform::gdi::Point> device;
    for (const skPoint& p : ViewCone->m_points) {
        const double x = p.x - apex.x, y = p.y - apex.y;
        device.push_back(ToDevice(view, skPoint(apex.x + x * c - y * s, apex.y + x * s + y * c)));
    }
    Pen pen;
    CreateLinePen(pen, 0, view);
    const Pen oldPen = dc.SelectPen(pen);
    const int oldRop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    dc.Polyline(device.data(), int(device.size()));
    dc.SetROP2(oldRop);
    dc.SelectPen(oldPen);
    DeletePen(pen);
}
