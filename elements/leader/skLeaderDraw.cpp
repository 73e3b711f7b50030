/*
 * Paints a leader, and the outline shown while one of its points is dragged. Draw goes from the
 * line to the end mark, the text and finally the grips, so later parts lie over earlier ones. The
 * drag outline works from the stored points and changes none of them. Both methods need at least
 * two points, and both put back the pens they replace.
 */
#include "elements/leader/skLeader.h"

#include "core/util/ColorConvert.h"
#include "elements/linepainter/LinePainter.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>

using namespace platform::gdi;

void skLeader::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                    std::int32_t color)
{
    const IModelDocument* document = ModelServices::Document();
    const int n = GetPointCount();
    if (!document || !document->IsDisplayOn(IModelDocument::DisplayLeaders) || n < 2)
        return;
    const std::vector<skPoint> points = MappedPoints(matrix);
    std::vector<Point> device;
    device.reserve(points.size());
    for (const skPoint& p : points)
        device.push_back(ToDevice(view, p));

    // Style 2 changes the background mode and the brush. They are put back only at the end, so the
    // end mark and the text are drawn under the same settings.
    const int oldBkMode = dc.State().bkMode;
    const Brush oldBrush = dc.State().brush;
    const int width = GetPenWidth(view);
    {
        LinePainter painter(dc);
        Pen pen;
        if (style == 2) {
            dc.SetBkMode(TRANSPARENT);
            dc.SelectBrush(Brush::Null());
            LinePainter::CreatePen(2, 1, &painter, pen, COLORREF(color), dimmed != 0);
        } else {
            LinePainter::CreateScaledPen(&painter, pen, m_lineStyle, width, m_lineColor, dimmed != 0, false, false);
        }
        const Pen oldPen = dc.SelectPen(pen);
        painter.MoveTo(device[0]);
        for (int i = 1; i < n; ++i)
            painter.LineTo(device[std::size_t(i)]);
        dc.SelectPen(oldPen);
    }
    {
        // The end mark at the first point, in a solid pen of the line's width.
        LinePainter painter(dc);
        const Pen oldPen = dc.SelectPen(Pen::Create(PS_SOLID, width, dimmed ? MapDisplayColor(m_lineColor) : m_lineColor));
        painter.MoveTo(device[0]);
        DrawLineEndMark(dc, painter, points[1], points[0], m_leaderEndStyle, dimmed,
                        float(m_leaderEndSize), dimmed ? MapDisplayColor(m_lineColor) : m_lineColor, view);
        dc.SelectPen(oldPen);
    }

    // The text starts at the landing line's left end and stands above it (a
    // second line hangs below).
    Font font;
    // The scale is plan units per pixel: a height of 250 at scale 10 gives 25 pixels. At scale
    // 1000 the result would be cut to 0, which GDI takes as a request for a default height, hence
    // the lower limit of 1.
    CreateTextFont(std::clamp(TruncToInt(m_textHeight / view.scale), 1, kMaxFontPixels), 0, font);
    const Font oldFont = dc.SelectFont(font);
    const COLORREF oldColor = dc.SetTextColor(dimmed ? MapDisplayColor(m_textColor) : m_textColor);
    const bool mapped = matrix && style != 1;
    const skPoint a = mapped ? points[std::size_t(n - 2)] : m_points[std::size_t(n - 2)];
    const skPoint b = mapped ? points[std::size_t(n - 1)] : m_points[std::size_t(n - 1)];
    // A landing line may run to the left of its corner, so the text starts at whichever end has
    // the smaller x.
    const Point left = ToDevice(view, a.x <= b.x ? a : b);
    // A distance of 2 at scale 10 gives 2 * 100 / 10 = 20 pixels. Adding it raises the first line,
    // subtracting it lowers the second.
    const int gap = TruncToInt(m_stringDistance * kDrawingScale / view.scale);
    QString line1, line2;
    GetTextLines(line1, line2);
    const int previousAlign = dc.SetTextAlign(TA_BOTTOM);
    dc.TextOut(left.x, left.y + gap, line1);
    dc.SetTextAlign(previousAlign);
    if (m_text.contains(u'\n')) {
        dc.TextOut(left.x, left.y - gap, line2);
        dc.SetTextAlign(0);
    }
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
    dc.SetBkMode(oldBkMode);
    dc.SelectBrush(oldBrush);

    if (!matrix && style != 1)
        DrawGrips(dc, device.data(), int(device.size()));
}

void skLeader::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    const int n = GetPointCount();
    if (index < 0 || index >= n || n < 2)
        return;
    // With this mode, drawing the same outline a second time restores the pixels beneath, so it
    // can be erased without a repaint.
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    const Pen oldPen = dc.SelectPen(Pen::Create(PS_SOLID, 0, RGB(255, 0, 0)));
    const auto segment = [&](const skPoint& from, const skPoint& to) {
        const Point a = ToDevice(view, from), b = ToDevice(view, to);
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
    };
    const skPoint& corner = m_points[std::size_t(n - 2)];
    const skPoint& last = m_points[std::size_t(n - 1)];
    // Dragging does not change the text, so the present length serves and no font is measured.
    const double length = std::abs(last.x - corner.x);
    if (index >= n - 2) {
        // The landing line keeps its length from where the corner would be.
        const skPoint moved = index == n - 2 ? point
                                             : skPoint(corner.x + point.x - last.x, corner.y + point.y - last.y);
        if (n >= 3)
            segment(m_points[std::size_t(n - 3)], moved);
        // The side is chosen anew for the moved corner, so the landing line flips when the corner
        // is dragged past the earlier points. With a length of 400, a corner moved to x 550 ends
        // at 950, or at 150 if the point before it lies at 700.
        segment(moved, skPoint(moved.x + LandingDirection(n - 3, moved) * length, moved.y));
    } else {
        if (index > 0)
            segment(m_points[std::size_t(index - 1)], point);
        // The index is below n - 2 here, so a next point exists; at the latest it is the corner.
        segment(point, m_points[std::size_t(index + 1)]);
    }
    dc.SelectPen(oldPen);
    dc.SetROP2(oldRop);
}
