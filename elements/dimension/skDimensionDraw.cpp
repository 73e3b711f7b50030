/*
 * Draws a dimension in two ways: in full, with lines, text and handles, or as bare XOR lines while
 * a vertex is dragged. Both ways turn the twelve model points into device pixels first and then
 * share the pen setup and the line drawing, so the feedback has the shape of the final picture.
 * The other drawing entry points end in one of these two. Each piece of device state that is
 * changed is put back before the method returns.
 */
#include "elements/dimension/skDimension.h"

#include "core/util/ColorConvert.h"
#include "elements/linepainter/LinePainter.h"
#include "elements/polyline/skPolyline.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>

using namespace platform::gdi;

namespace {

using DevicePoints = std::array<Point, skDimension::kPointCount>;

// The matrix acts on a copy of each point in model space, before the view turns it into pixels, so
// the dimension itself stays unmoved during a drag.
DevicePoints toDevice(const ViewTransform& view, const skDimension::Points& points, const skMatrix2D* matrix)
{
    DevicePoints out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        skPoint p = points[i];
        if (matrix)
            matrix->TransformPointInPlace(p);
        out[i] = skMappedPrimitive::ToDevice(view, p);
    }
    return out;
}

// Without a document the answer is no, so Draw leaves the device untouched.
bool shownByDocument()
{
    const IModelDocument* document = ModelServices::Document();
    return document && document->IsDisplayOn(IModelDocument::DisplayDimensions);
}

} // namespace

void skDimension::CreateLinePen(Pen& pen, LinePainter& painter, bool dimmed, const ViewTransform& view) const
{
    LinePainter::CreateScaledPen(&painter, pen, m_lineStyle, skPolyline::PenWidthFor(m_lineWidth, view), m_lineColor,
                                 dimmed, false, false);
}

void skDimension::DrawLines(DC& dc, const DevicePoints& p, const Pen& pen, LinePainter& painter, bool diamonds) const
{
    const Pen old = dc.SelectPen(pen);
    for (const auto& [from, to] : {std::pair{3, 4}, std::pair{5, 6}, std::pair{7, 9}}) {
        painter.MoveTo(p[std::size_t(from)]);
        painter.LineTo(p[std::size_t(to)]);
    }
    if (diamonds) {
        for (const int end : {7, 9}) {
            const Point c = p[std::size_t(end)];
            // The fifth point repeats the first to close the outline, since Polyline does not
            // close it. Centre (10,10) gives (8,10), (10,8), (12,10), (10,12), (8,10).
            const Point diamond[5] = {{c.x - 2, c.y}, {c.x, c.y - 2}, {c.x + 2, c.y}, {c.x, c.y + 2}, {c.x - 2, c.y}};
            dc.Polyline(diamond, 5);
        }
    }
    // The pen belongs to the caller and is a local there, so it must not stay selected after this
    // call.
    dc.SelectPen(old);
}

void skDimension::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                       std::int32_t)
{
    if (!shownByDocument())
        return;
    const DevicePoints device = toDevice(view, m_points, matrix);
    {
        LinePainter painter(dc);
        Pen pen;
        CreateLinePen(pen, painter, dimmed != 0, view);
        DrawLines(dc, device, pen, painter, matrix == nullptr);
    }

    Font font;
    // The height is cut to whole pixels and kept at 1 or more: 100 at scale 30 gives 3, and 2 at
    // scale 5 gives 0, raised to 1.
    CreateTextFont(std::clamp(TruncToInt(m_textHeight / view.scale), 1, kMaxFontPixels), m_textAngle, font);
    const Font oldFont = dc.SelectFont(font);
    const COLORREF oldColor = dc.SetTextColor(dimmed ? MapDisplayColor(m_textColor) : m_textColor);
    const int oldAlign = dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    // Dragged with a matrix the text stays where it was.
    const Point at = matrix && style == 1 ? ToDevice(view, m_points[11]) : device[11];
    dc.TextOut(at.x, at.y, m_text);
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);

    // Handles belong to the plain, unmoved picture; a highlighted or transformed one ends here,
    // with the text state already restored.
    if (matrix || style == 1)
        return;
    Handles handles;
    GetGeometry(handles);
    const Pen oldPen = dc.SelectPen(Pen::Black());
    for (int i = 0; i < 4; ++i) {
        Brush brush;
        // Leaving the loop early still reaches the line that restores the pen.
        if (!CreateHandleBrush(brush, i))
            break;
        const Brush oldBrush = dc.SelectBrush(brush);
        DrawHandleSquare(ToDevice(view, handles[std::size_t(i)]), dc);
        dc.SelectBrush(oldBrush);
    }
    dc.SelectPen(oldPen);
}

void skDimension::DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix)
{
    Draw(view, dc, 0, 1, matrix, -1);
}

void skDimension::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    // The move is made on a copy, so the real dimension keeps its points until the drag is
    // confirmed elsewhere.
    skDimension dragged(*this);
    dragged.SetPointAt(index, point);
    dragged.DrawLinesXor(view, dc);
}

void skDimension::DrawLinesXor(const ViewTransform& view, DC& dc) const
{
    // With this mode, drawing the same lines a second time restores the pixels below, so a
    // feedback picture is erased by repeating it with the same point and view.
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    LinePainter painter(dc);
    Pen pen;
    CreateLinePen(pen, painter, false, view);
    DrawLines(dc, toDevice(view, m_points, nullptr), pen, painter, false);
    dc.SetROP2(oldRop);
}
