// The track's bounds and drawing: its line with the arrow at the end, the view cone and the
// active vertex's grip.
#include "elements/track/skTrack.h"

#include "core/ModelServices.h"
#include "elements/track/TrackGeometry.h"

#include <cmath>

using namespace trackgeometry;

// Widens the polyline's bounds by the two wing tips of the end arrow. Each tip starts kArrowLength
// back from the last vertex along the last segment and is turned about that vertex by the wing
// angle, once to each side: with the last segment from (0, 0) to (1000, 0), the point before
// turning is (360, 0). A last segment of zero length has no direction, so the vertex itself stands
// in and nothing is divided by zero.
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

// Includes the former cone as well as the present one, so that redrawing this area also clears the
// cone that was there before.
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
    // The active index is checked against the vertex count because it is used to index the points
    // below.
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
    // The old pen and brush go back before the local brush goes out of scope, so the device
    // context is not left holding it.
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
    // DrawActiveGrip takes its colour by the active vertex, so the index is swapped just for this
    // call; no return lies between the swap and the restore.
    m_activeHandle = index;
    DrawActiveGrip(ToDevice(view, point), index, dc);
    m_activeHandle = active;
}
