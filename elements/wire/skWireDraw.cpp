// The wire on the plan: its line with rounded corners, its grips, and the
// rubber band of a dragged end.
#include "elements/wire/skWire.h"

#include "core/controlpoint/skControlPoint.h"
#include "elements/linepainter/LinePainter.h"
#include "platform/gdi/DeviceContext.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kStraight = 1e-6;

// Both tests hold for two points that coincide.
bool isHorizontal(const skPoint& a, const skPoint& b) { return std::abs(a.y - b.y) < kStraight; }
bool isDrawnVertical(const skPoint& a, const skPoint& b) { return std::abs(a.x - b.x) < kStraight; }

// The unit step along an axis-parallel segment, in device units.
platform::gdi::Point axisStep(const platform::gdi::Point& from, const platform::gdi::Point& to)
{
    // Only the direction survives, not the length: from (10,40) to (10,25) the step is (0,-1).
    auto sign = [](int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
    return {sign(to.x - from.x), sign(to.y - from.y)};
}

// Whether the device shows logical y upwards (the plan's own sense).
bool deviceShowsYUp(const platform::gdi::DeviceContext& dc)
{
    // Maps two logical points far apart in y and compares them on the device. The large distance
    // keeps the results apart even when the mapping shrinks strongly.
    return dc.LPtoDP(platform::gdi::Point{0, 1 << 16}).y < dc.LPtoDP(platform::gdi::Point{0, 0}).y;
}

} // namespace

void skWire::DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                        const skMatrix2D* matrix, std::int32_t color)
{
    if (!ModelServices::Document() || m_points.size() < 2)
        return;
    m_finePattern = finePattern;
    const int oldBkMode = dc.State().bkMode;
    const std::vector<skPoint> points = MappedPoints(matrix);
    std::vector<platform::gdi::Point> device;
    device.reserve(points.size());
    for (const skPoint& p : points)
        device.push_back(ToDevice(view, p));

    platform::gdi::Brush oldBrush;
    bool brushSelected = false;
    {
        LinePainter painter(dc);
        Pen pen;
        // Style 2 takes the caller's colour and an empty brush; the other styles use the wire's
        // own pen and ignore the color argument.
        if (style == 2) {
            dc.SetBkMode(platform::gdi::TRANSPARENT);
            oldBrush = dc.SelectBrush(platform::gdi::Brush::Null());
            brushSelected = true;
            LinePainter::CreatePen(2, 1, &painter, pen, COLORREF(color), dimmed != 0);
        } else {
            LinePainter::CreateScaledPen(&painter, pen, m_lineStyle, GetPenWidth(view), m_lineColor, dimmed != 0,
                                         false, finePattern != 0);
        }
        const Pen oldPen = dc.SelectPen(pen);
        if (m_radius == 0) {
            painter.MoveTo(device[0]);
            for (std::size_t i = 1; i < device.size(); ++i)
                painter.LineTo(device[i]);
        } else {
            DrawRoundedPath(dc, painter, device, points, view);
        }
        // The pen must be out of the device context before it is deleted, as GDI requires.
        dc.SelectPen(oldPen);
        DeletePen(pen);
    }
    if (brushSelected)
        dc.SelectBrush(oldBrush);

    const std::int32_t selection = GetSelectionColor();
    // Grips belong to the plain drawing of a selected wire: a draw through a matrix or in style 1
    // shows none.
    if (!matrix && style != 1 && selection != kNoColor) {
        const platform::gdi::Brush brush = platform::gdi::Brush::Solid(COLORREF(selection));
        const platform::gdi::Brush previous = dc.SelectBrush(brush);
        DrawHandleSquare(device[0], dc);
        const IModelApplication* application = ModelServices::Application();
        const int s = application ? application->GetHandleHalfSize() : 0;
        // FillRect leaves out the right and bottom edges, so the added 1 centres the square on the
        // point: a half size of 3 gives 7 by 7 pixels.
        for (std::size_t i = 1; i < device.size(); ++i)
            dc.FillRect(platform::gdi::Rect{device[i].x - s, device[i].y - s, device[i].x + s + 1, device[i].y + s + 1},
                        brush);
        dc.SelectBrush(previous);
    }
    dc.SetBkMode(oldBkMode);
}

// Whether a point is a corner is judged on the plan points, while the arc is laid out on the
// device points. Both vectors must therefore match index by index and hold at least two points,
// which DrawStyled ensures.
void skWire::DrawRoundedPath(DC& dc, LinePainter& painter, const std::vector<platform::gdi::Point>& device,
                             const std::vector<skPoint>& points, const ViewTransform& view) const
{
    // The radius is a plan length: 50 at a scale of 10 becomes 5 device units. One that truncates
    // to 0 leaves the corners sharp.
    const int r = platform::gdi::TruncToInt(m_radius / view.scale);
    const bool yUp = deviceShowsYUp(dc);
    painter.MoveTo(device[0]);
    for (std::size_t i = 1; i + 1 < device.size(); ++i) {
        const skPoint &a = points[i - 1], &p = points[i], &b = points[i + 1];
        // Only a turn between a horizontal and a vertical run is a corner that can be rounded.
        const bool corner = (isHorizontal(a, p) && isDrawnVertical(p, b)) || (isDrawnVertical(a, p) && isHorizontal(p, b));
        if (!corner || r <= 0) {
            painter.LineTo(device[i]);
            continue;
        }
        const platform::gdi::Point in = axisStep(device[i - 1], device[i]);
        const platform::gdi::Point out = axisStep(device[i], device[i + 1]);
        // The arc starts r before the corner and ends r after it. For a corner at (100,50), steps
        // (1,0) then (0,1) and r = 5, from is (95,50), to is (100,55) and the centre is (95,55).
        const platform::gdi::Point from{device[i].x - in.x * r, device[i].y - in.y * r};
        const platform::gdi::Point to{device[i].x + out.x * r, device[i].y + out.y * r};
        const platform::gdi::Point centre{from.x + out.x * r, from.y + out.y * r};
        painter.LineTo(from);
        // The device draws arcs counter-clockwise as it shows them: the quarter from the turn's
        // start to its end is counter-clockwise when the turn is to the left as shown.
        const long long turn = (long long)(in.x) * out.y - (long long)(in.y) * out.x;
        // The sign of the cross product means left only where y points up; comparing it with yUp
        // corrects for the other case. Steps (1,0) then (0,1) give turn = 1: a left turn with y
        // up, but a right turn with y down, where the arc has to run from to back to from.
        const bool leftAsShown = (turn > 0) == yUp;
        const platform::gdi::Point first = leftAsShown ? from : to;
        const platform::gdi::Point second = leftAsShown ? to : from;
        dc.Arc(centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1, first.x, first.y, second.x, second.y);
        // Arc does not move the current position, so without this the next line would start at the
        // arc's beginning.
        painter.MoveTo(to);
    }
    // The loop stops before the last point, which is never a corner; a line of two points is drawn
    // by this call alone.
    painter.LineTo(device.back());
}

skPrimitive* skWire::HitTestHandle(DC&, const ViewTransform& view, const platform::gdi::Point& point, int& index)
{
    if (!IsSelected() || m_points.empty())
        return nullptr;
    const IModelApplication* application = ModelServices::Application();
    const int h = application ? application->GetHandleHalfSize() : 0;
    // The start is tested first and wins where both grips overlap. index is written on a hit only.
    for (const int i : {0, GetPointCount() - 1}) {
        const platform::gdi::Point d = ToDevice(view, m_points[std::size_t(i)]);
        // One pixel larger on each side than the drawn grip: with h = 3 the box spans 9 pixels, as
        // PtInRect excludes the right and bottom edges.
        const platform::gdi::Rect box{d.x - h - 1, d.y - h - 1, d.x + h + 2, d.y + h + 2};
        if (box.PtInRect(point)) {
            index = i;
            return this;
        }
    }
    return nullptr;
}

void skWire::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    DrawEndDragFeedback(view, dc, index, point);
}

void skWire::DrawEndDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point)
{
    if (m_points.empty())
        return;
    std::vector<skPoint> path;
    if (m_wireType == kRouted) {
        // A routed wire may take quite another path once its end moves, so a temporary copy is
        // rerouted with no object at the dragged end. The wire itself stays as it is until the
        // drop.
        const std::unique_ptr<skWire> moved(static_cast<skWire*>(Clone()));
        moved->SetPointAtEx(index, point, nullptr);
        path = moved->m_points;
    } else {
        path = m_points;
        // In a free wire only the dragged point shifts; an index outside the path shows the line
        // unchanged.
        if (index >= 0 && index < int(path.size()))
            path[std::size_t(index)] = point;
    }
    // In this mode drawing the same thing twice restores the pixels, so a second call with the
    // same arguments wipes the rubber band.
    const int oldRop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    {
        LinePainter painter(dc);
        Pen pen;
        CreateLinePen(pen, 0, view);
        const Pen oldPen = dc.SelectPen(pen);
        painter.MoveTo(ToDevice(view, path[0]));
        for (std::size_t i = 1; i < path.size(); ++i)
            painter.LineTo(ToDevice(view, path[i]));
        dc.SelectPen(oldPen);
        DeletePen(pen);
    }
    // Where the drop would tie the end.
    skControlPoint preview(point, m_layer, m_group, 0, {}, {});
    preview.Draw(view, dc, 0, 3, nullptr, -1);
    // Restored only after the preview mark is drawn, so that the mark can be wiped in the same way
    // as the line.
    dc.SetROP2(oldRop);
}
