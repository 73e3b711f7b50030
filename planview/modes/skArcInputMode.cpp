/*
 * Replaces one side of a polyline by an arc, or adds a circle over it. BeginMode asks for the
 * radius and fixes both possible centres, mouse moves choose the side, and Execute builds the
 * result from the centres, side and vertex count. Cancelling goes through Execute as well, with
 * m_side set to NoSide so that nothing is built. Drawing uses the same centres and side, so the
 * red arc is the one a click takes.
 */
#include "planview/modes/skArcInputMode.h"

#include "core/util/ColorConvert.h"
#include "core/geometry/Geometry2D.h"
#include "core/skPrimitiveList.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "planview/PlanViewHost.h"
#include "planview/ViewTransform.h"
#include "planview/commands/TransformDialogs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TESSARO_IMPLEMENT_DYNAMIC(skArcInputMode, skGestureMode)

skArcInputMode::skArcInputMode(skPolyline* object, int edge) : m_object(object), m_edge(edge) {}

void skArcInputMode::SideEnds(skPoint& p1, skPoint& p2) const
{
    const int count = m_object->GetPointCount();
    p1 = m_object->GetPoint(m_edge);
    // The last point's side runs back to point 0.
    p2 = m_object->GetPoint(m_edge + 1 < count ? m_edge + 1 : 0);
}

void skArcInputMode::Centres(const skPoint& p1, const skPoint& p2, double radius, skPoint& left, skPoint& right)
{
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double chord = std::hypot(dx, dy);
    const double half = chord / 2;
    const skPoint middle((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
    // The distance of the centres from the chord; a radius below half the chord takes the
    // magnitude of the negative square.
    const double away = std::sqrt(std::fabs(radius * radius - half * half));
    // The left normal of the side. For (0,0) to (6,0) and radius 5, half is 3 and away is 4, so
    // the centres are (3,4) and (3,-4). Ends that coincide give a zero normal and put both centres
    // on the middle.
    const double nx = chord > 0 ? -dy / chord : 0.0, ny = chord > 0 ? dx / chord : 0.0;
    left = skPoint(middle.x + away * nx, middle.y + away * ny);
    right = skPoint(middle.x - away * nx, middle.y - away * ny);
}

std::vector<skPoint> skArcInputMode::ArcPoints(const skPoint& p1, const skPoint& p2, const skPoint& left,
                                               const skPoint& right, int side, int segmentCount)
{
    // The angle the side spans at the left centre, 0 to 180 degrees.
    const double ax = p1.x - left.x, ay = p1.y - left.y, bx = p2.x - left.x, by = p2.y - left.y;
    const double lengths = std::hypot(ax, ay) * std::hypot(bx, by);
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. A centre
    // lying on an end counts as no angle.
    const double cosine = lengths > 0 ? std::clamp((ax * bx + ay * by) / lengths, -1.0, 1.0) : 1.0;
    const double share = std::acos(cosine) / (2 * std::numbers::pi);
    // A half circle has share 0.5, which gives 32 segments and 31 new points. A very flat arc can
    // give 0 segments and so no points.
    const int segments = segmentCount > 0 ? segmentCount : int(std::floor(share * kCircleSegments));
    std::vector<skPoint> points;
    if (segments < 1)
        return points;
    const double step = share * 2 * std::numbers::pi / segments;
    // The two centres mirror each other across the side, so the angle measured at the left one
    // holds for the right one too. Both sides turn by the same positive step, which is why side 2
    // starts at p2 and is reversed afterwards.
    const skPoint centre = side == RightSide ? left : right;
    skPoint point = side == RightSide ? p1 : p2;
    // Stops one step short of the far end, because the object already has both end points.
    for (int k = 1; k < segments; ++k) {
        RotatePointAbout(step, centre.x, centre.y, point);
        points.push_back(point);
    }
    // Side 2 turns from p2 towards p1.
    if (side == LeftSide)
        std::reverse(points.begin(), points.end());
    return points;
}

std::vector<skPoint> skArcInputMode::CirclePoints(const skPoint& p1, const skPoint& centre, int vertices)
{
    std::vector<skPoint> points{p1};
    skPoint point = p1;
    // The first point is not repeated at the end: 8 vertices give p1 and 7 more, 45 degrees apart.
    for (int k = 1; k < vertices; ++k) {
        RotatePointAbout(2 * std::numbers::pi / vertices, centre.x, centre.y, point);
        points.push_back(point);
    }
    return points;
}

int skArcInputMode::BeginMode()
{
    if (!m_object || m_object->GetPointCount() <= 1 || m_edge < 0 || m_edge >= m_object->GetPointCount())
        return 0;
    skPoint p1, p2;
    SideEnds(p1, p2);
    const double half = std::hypot(p2.x - p1.x, p2.y - p1.y) / 2;
    double radius = half;
    m_variant = PlanViewHost::Get().GetArcVariantDialog();
    if (m_variant) {
        ITransformDialogs::ArcChoice choice;
        if (!TransformDialogs::Get().AskArcVariant(half, choice))
            return 0;
        m_circle = choice.circle != 0;
        // The arc takes whole pairs of vertices.
        m_vertices = std::clamp(choice.vertices + choice.vertices % 2, 4, 62);
        // An odd count was raised above, so 7 is 8 here. Without choice.arc the radius stays half
        // the side, both centres fall on its middle, and a circle has the side as its diameter.
        // Neither arc nor circle leaves 0 vertices, for which Execute changes nothing.
        if (choice.arc)
            radius = choice.radius;
        else if (!m_circle)
            m_vertices = 0;
    } else if (!TransformDialogs::Get().AskArcRadius(half, radius)) {
        return 0;
    }
    if (!std::isfinite(radius))
        return 0;
    m_radius = radius;
    // The centres are computed once and reused for drawing and building, so the side must not move
    // while the mode runs.
    Centres(p1, p2, m_radius, m_centre1, m_centre2);
    return 1;
}

int skArcInputMode::OnMouseMove(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    skPoint p1, p2;
    SideEnds(p1, p2);
    const skPoint q = view->ClientToModel(x, y);
    // Zero or less means the pointer is on the line or to its right. For (0,0) to (6,0) and a
    // pointer at (3,-2) it is -12, which picks RightSide, the arc about the left centre. A redraw
    // is asked for only when the side changes.
    const double cross = (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x);
    const int side = cross <= 0 ? RightSide : LeftSide;
    if (side != m_side) {
        m_side = side;
        view->RedrawModeFeedback();
    }
    return 0;
}

// Either button builds the arc for the side found by the last mouse move; the click's own position
// is not used. Before any move the side is NoSide and nothing is built.
int skArcInputMode::OnLButtonUp(CCorbelView* view, int, int, int) { return Execute(view); }

int skArcInputMode::OnRButtonUp(CCorbelView* view, int, int, int) { return Execute(view); }

int skArcInputMode::OnKeyEscape(CCorbelView* view, int, int)
{
    // Must be cleared before Execute, which would otherwise build the highlighted arc.
    m_side = NoSide;
    return Execute(view);
}

void skArcInputMode::EndMode(CCorbelView* view)
{
    m_side = NoSide;
    Execute(view);
}

int skArcInputMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return ModeResult::SelectMode;
    skPrimitiveList* list = view->GetModeList();
    skPoint p1, p2;
    SideEnds(p1, p2);
    if (m_circle && m_side != NoSide && list && list->IsLive(m_object)) {
        AddCircle(*EditStep(*view), p1);
        m_side = NoSide;
        CommitGesture(*view, true);
        return ModeResult::SelectMode;
    }
    // The count is that of a full circle by pairs, so 8 vertices give 4 steps and 3 new points. In
    // the plain dialog 0 leaves the number to ArcPoints.
    const int segments = m_variant ? m_vertices / 2 : 0;
    const std::vector<skPoint> points = m_side == NoSide || (m_variant && segments < 1)
                                            ? std::vector<skPoint>{}
                                            : ArcPoints(p1, p2, m_centre1, m_centre2, m_side, segments);
    // These cases leave before EditStep is called, so a cancelled arc opens no step.
    if (!list || !list->IsLive(m_object) || points.empty()) {
        m_side = NoSide;
        view->RedrawModeFeedback();
        return ModeResult::SelectMode;
    }
    list = EditStep(*view);
    // The points go into a clone, which then takes the object's place in the list; the object's
    // own vertices are not touched.
    auto* copy = static_cast<skPolyline*>(m_object->Clone());
    // Each point goes behind the one before it, keeping the order from p1 to p2. For the closing
    // side the first index equals the point count, so the arc follows the last vertex.
    for (std::size_t k = 0; k < points.size(); ++k)
        copy->InsertPoints(m_edge + 1 + int(k), points[k], 1);
    copy->SetBornAtLast(*list);
    m_object->ReplaceBy(*list, copy);
    list->AddTail(copy);
    // Taken after the insertion, since the arc can reach beyond the old outline.
    skRect bounds;
    copy->CalcBounds(bounds, nullptr);
    copy->SetBounds(bounds);
    m_side = NoSide;
    CommitGesture(*view, true);
    return ModeResult::SelectMode;
}

void skArcInputMode::AddCircle(skPrimitiveList& list, const skPoint& p1) const
{
    auto* circle = new skPolygon(0, m_object->m_lineColor, m_object->m_lineWidth, m_object->m_lineStyle, 0, 0, 0,
                                 m_object->m_layer);
    // The circle's size follows from the distance between p1 and the centre, not from m_radius.
    for (const skPoint& point : CirclePoints(p1, m_centre1, m_vertices))
        circle->AddPoint(point);
    skRect bounds;
    circle->CalcBounds(bounds, nullptr);
    circle->SetBounds(bounds);
    circle->SetBornAtLast(list);
    list.AddTail(circle);
}

void skArcInputMode::DrawFeedback(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

void skArcInputMode::DrawRubberBandXor(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

void skArcInputMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    if (!m_object || m_object->GetPointCount() <= 1 || !(view.scale > 0))
        return;
    skPoint p1, p2;
    SideEnds(p1, p2);
    const platform::gdi::COLORREF red = platform::gdi::RGB(255, 0, 0);
    const platform::gdi::COLORREF black = MapDisplayColor(0);
    // The scale is model units per pixel: radius 2000 at scale 10 reaches 200 pixels.
    const int reach = int(m_radius / view.scale);
    const platform::gdi::Point from = WorldToDevicePoint(p1, view);
    const platform::gdi::Point to = WorldToDevicePoint(p2, view);
    const int saved = dc.SaveDC();
    // With this mode, drawing the same arcs a second time restores the pixels beneath, so one
    // routine both shows and removes them.
    dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    auto arc = [&](const skPoint& centre, bool highlighted, const platform::gdi::Point& start,
                   const platform::gdi::Point& end) {
        const platform::gdi::Point c = WorldToDevicePoint(centre, view);
        dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_SOLID, 1, highlighted ? red : black));
        dc.Arc(c.x - reach, c.y - reach, c.x + reach, c.y + reach, start.x, start.y, end.x, end.y);
    };
    arc(m_centre1, m_side == RightSide, from, to);
    // An arc runs from its start to its end in one fixed direction, so the ends are swapped to
    // make this one bulge the other way.
    arc(m_centre2, m_side == LeftSide, to, from);
    dc.RestoreDC(saved);
}
