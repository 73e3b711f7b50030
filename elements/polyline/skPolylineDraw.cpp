// The polyline's painting: the line through the line painter, the end marks,
// the grips and the rubber band of a dragged vertex.
#include "elements/polyline/skPolyline.h"

#include "core/util/ColorConvert.h"
#include "core/geometry/Geometry2D.h"
#include "elements/linepainter/LinePainter.h"
#include "platform/gdi/DeviceContext.h"

#include <memory>

namespace {

using platform::gdi::kRed;
using platform::gdi::kWhite;

// Moves from p along u, which has to be a unit vector for length to be the true distance: p (100,
// 50), u (0.6, 0.8) and length 10 give (106, 58).
skPoint along(const skPoint& p, const skPoint& u, double length)
{
    return skPoint(p.x + length * u.x, p.y + length * u.y);
}

} // namespace

void skPolyline::DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix)
{
    // Set in the member because Draw takes the pattern from there. It also keeps the line visible
    // while the display of lines is off, and it stays set after the call.
    m_finePattern = 1;
    Draw(view, dc, 0, 1, matrix, -1);
}

void skPolyline::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                      std::int32_t color)
{
    DrawStyled(view, dc, dimmed, m_finePattern, style, matrix, color);
}

// Style picks the pen: 2 uses the caller's colour, 1 puts a red pen in place of an invisible or
// white line, 5 forces width 1, and the rest use the polyline's own attributes. The colour
// argument is read for style 2 alone.
void skPolyline::DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                            const skMatrix2D* matrix, std::int32_t color)
{
    const std::size_t n = m_points.size();
    if (n < 2)
        return;
    // Remembered before the document and display checks, so a later Draw repeats this pattern even
    // if nothing gets painted now.
    m_finePattern = finePattern;
    const IModelDocument* document = ModelServices::Document();
    if (!document)
        return;
    // With lines switched off the polyline is skipped, unless a fine pattern is asked for or it
    // lies on layer 1.
    if (finePattern == 0 && !document->IsDisplayOn(IModelDocument::DisplayLines) && m_layer != 1)
        return;

    const int oldBkMode = dc.State().bkMode;
    const int w = style == 5 ? 1 : GetPenWidth(view);
    // A mapped copy, so painting through a matrix leaves the stored vertices alone. It holds one
    // point for each stored one, which lets n index both this list and the device points.
    const std::vector<skPoint> points = MappedPoints(matrix);
    std::vector<platform::gdi::Point> device;
    device.reserve(n);
    for (const skPoint& p : points)
        device.push_back(ToDevice(view, p));

    bool brushSelected = false;
    platform::gdi::Brush oldBrush;
    Pen pen;
    {
        LinePainter painter(dc);
        if (style == 2) {
            dc.SetBkMode(platform::gdi::TRANSPARENT);
            // The null brush stays selected until the end marks are done. The flag records that
            // there is an old brush to put back, since the other styles select none here.
            oldBrush = dc.SelectBrush(platform::gdi::Brush::Null());
            brushSelected = true;
            LinePainter::CreatePen(2, 1, &painter, pen, COLORREF(color), dimmed != 0);
        } else if (style == 1 && (m_lineStyle == platform::gdi::PS_NULL || m_lineColor == kWhite)) {
            // Invisible and white lines still show when highlighted.
            LinePainter::CreatePen(2, 1, &painter, pen, kRed, dimmed != 0);
        } else {
            LinePainter::CreateScaledPen(&painter, pen, m_lineStyle, w, m_lineColor, dimmed != 0, false,
                                         finePattern != 0);
        }
        const Pen oldPen = dc.SelectPen(pen);

        // The line stops short of a shaped end by the gap; the mark covers the end.
        const int gap = 6 * w + 2;
        // The start stays on the first vertex unless a shaped mark of positive size covers it.
        // With w = 3 the gap is 6 * 3 + 2 = 20 device units.
        platform::gdi::Point start = device[0];
        if (m_lineStartStyle >= kFirstShapeEnd && m_lineStartSize > 0)
            PointBackFromEnd(device[1], device[0], gap, start);
        painter.MoveTo(start);
        for (std::size_t i = 1; i < n; ++i) {
            platform::gdi::Point to = device[i];
            // Both ends are pulled back from the untouched device points, so on a two-point line
            // shortening the start does not disturb the direction used for the end.
            if (i == n - 1 && m_lineEndStyle >= kFirstShapeEnd && m_lineEndSize > 0)
                PointBackFromEnd(device[i - 1], device[i], gap, to);
            painter.LineTo(to);
        }
        // GDI must not delete a pen that is still selected, so the old one goes back in first.
        dc.SelectPen(oldPen);
        DeletePen(pen);
    }

    // Marks follow the line's own colour, also where style 1 or 2 gave the line another pen.
    const COLORREF markColor = dimmed ? MapDisplayColor(m_lineColor) : m_lineColor;
    {
        LinePainter painter(dc);
        painter.MoveTo(device[0]);
        // The painter is placed on the tip beforehand because the open marks start from the
        // current position. The neighbouring vertex gives the direction in model units.
        DrawLineEndMark(dc, painter, points[1], points[0], m_lineStartStyle, dimmed, m_lineStartSize, markColor, view);
        painter.MoveTo(device[n - 1]);
        DrawLineEndMark(dc, painter, points[n - 2], points[n - 1], m_lineEndStyle, dimmed, m_lineEndSize, markColor,
                        view);
    }
    if (brushSelected)
        dc.SelectBrush(oldBrush);

    // HitTestHandle looks for grips at the stored vertices, so a drawing moved by a matrix shows
    // none; neither does a highlight.
    if (!matrix && style != 1)
        DrawGrips(dc, device.data(), int(device.size()));
    dc.SetBkMode(oldBkMode);
}

void skPolyline::DrawGrips(DC& dc, const platform::gdi::Point* points, int count) const
{
    // kNoColor means that no grips are to be drawn.
    const std::int32_t color = GetSelectionColor();
    if (color == kNoColor)
        return;
    const platform::gdi::Brush oldBrush = dc.SelectBrush(platform::gdi::Brush::Solid(COLORREF(color)));
    const Pen oldPen = dc.SelectPen(Pen::Black());
    for (int i = 0; i < count; ++i)
        DrawHandleSquare(points[i], dc);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// Builds the mark from unit vectors that leave the tip along the line and to either side of it.
// The caller must have moved the painter to the tip; styles outside 1 to 6 draw nothing.
void skPolyline::DrawLineEndMark(DC& dc, LinePainter& painter, const skPoint& toward, const skPoint& tip, int style,
                                 int dimmed, float size, COLORREF color, const ViewTransform& view) const
{
    if (style < 1 || style > 6)
        return;
    const int d = platform::gdi::TruncToInt(size * kEndSizeUnit / view.scale);
    const int r = d / 2;
    const platform::gdi::Point tipDevice = ToDevice(view, tip);
    skPoint u(toward.x - tip.x, toward.y - tip.y);
    skPoint plus = u, minus = u;
    NormalizeVector(u);
    RotateVector(kArrowWing, plus);
    NormalizeVector(plus);
    RotateVector(-kArrowWing, minus);
    NormalizeVector(minus);
    // Taken back from the truncated d so that barbs and round marks agree in size. If size *
    // kEndSizeUnit is 605 at scale 10, d becomes 60 and length 600.
    const double length = d * view.scale;
    const platform::gdi::Point barbPlus = ToDevice(view, along(tip, plus, length));
    const platform::gdi::Point barbMinus = ToDevice(view, along(tip, minus, length));

    if (style == 1 || style == 6) {
        // Pen-drawn marks take the colour already mapped and the dimmed flag besides.
        Pen pen;
        LinePainter::CreateScaledPen(&painter, pen, 0, 0, color, dimmed != 0, false, false);
        const Pen oldPen = dc.SelectPen(pen);
        // Style 1 goes to one barb and then to a point on the line, half an arrowhead; style 6
        // draws both barbs and returns to the tip in between.
        if (style == 1) {
            dc.LineTo(barbPlus.x, barbPlus.y);
            const platform::gdi::Point back = ToDevice(view, along(tip, u, length));
            dc.LineTo(back.x, back.y);
        } else {
            painter.LineTo(barbPlus);
            painter.MoveTo(tipDevice);
            painter.LineTo(barbMinus);
        }
        dc.SelectPen(oldPen);
        return;
    }
    const platform::gdi::Brush oldBrush = dc.SelectBrush(platform::gdi::Brush::Solid(color));
    // Filled marks carry no outline, which would make them larger than d.
    const Pen oldPen = dc.SelectPen(Pen::Null());
    if (style == 2) {
        // Using d - r on the far side keeps odd sizes whole: d = 7 gives r = 3 and a box from -3
        // to +4.
        dc.Ellipse(tipDevice.x - r, tipDevice.y - r, tipDevice.x + d - r, tipDevice.y + d - r);
    } else if (style == 3) {
        dc.Rectangle(tipDevice.x - r, tipDevice.y - r, tipDevice.x + d - r, tipDevice.y + d - r);
    } else if (style == 4) {
        // The notch sits halfway between the tip and the full length, which gives the arrowhead a
        // hollow back.
        const platform::gdi::Point notch = ToDevice(view, along(tip, u, length / 2));
        const platform::gdi::Point shape[] = {tipDevice, barbPlus, notch, barbMinus};
        dc.Polygon(shape, 4);
    } else {
        const platform::gdi::Point shape[] = {tipDevice, barbPlus, barbMinus};
        painter.Polygon(shape, 3);
    }
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void skPolyline::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    const int n = GetPointCount();
    if (n < 2 || index < 0 || index >= n)
        return;
    LinePainter painter(dc);
    Pen pen;
    LinePainter::CreateScaledPen(&painter, pen, 0, 0, kRed, false, false, false);
    const Pen oldPen = dc.SelectPen(pen);
    // With this raster mode, drawing the same lines a second time restores the pixels, so
    // repeating the call with the same point wipes the rubber band.
    const int oldRop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    const platform::gdi::Point dragged = ToDevice(view, point);
    auto vertex = [&](int i) { return ToDevice(view, m_points[std::size_t(i)]); };
    // An end vertex has one neighbour, an inner one two. Of four points, index 2 draws 1 to
    // dragged and dragged to 3, while index 3 draws only 2 to dragged. The stored vertex is not
    // changed.
    if (index == 0) {
        painter.MoveTo(dragged);
        painter.LineTo(vertex(1));
    } else {
        painter.MoveTo(vertex(index - 1));
        painter.LineTo(dragged);
        if (index != n - 1) {
            painter.MoveTo(dragged);
            painter.LineTo(vertex(index + 1));
        }
    }
    dc.SetROP2(oldRop);
    dc.SelectPen(oldPen);
    DeletePen(pen);
}
