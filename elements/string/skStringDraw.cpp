#include "elements/string/skString.h"

#include "core/LogFont.h"
#include "core/util/ColorConvert.h"
#include "core/skAttrDisp.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>

using namespace platform::gdi;

namespace {

int fontPixels(double height) { return std::min(TruncToInt(height), kMaxFontPixels); }

// A text too small to be read: a stroke along the middle of its box, where the line of text lies.
void drawStroke(DeviceContext& dc, const ViewTransform& view, const skString& text, const skMatrix2D* matrix,
                COLORREF color)
{
    skPoint from, to;
    text.GetMiddleLine(from, to);
    if (matrix) {
        matrix->TransformPointInPlace(from);
        matrix->TransformPointInPlace(to);
    }
    const Point a = skMappedPrimitive::ToDevice(view, from), b = skMappedPrimitive::ToDevice(view, to);
    if (a.x == b.x || a.y == b.y) {
        // Along an axis (as most parts stand) a fill one unit wide draws it and leaves the pen
        // alone: choosing a pen and giving it back for each of many labelled parts would cost
        // more than the strokes. A text shorter than a unit is a dot.
        const Rect line{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        dc.FillRect({line.left, line.top, std::max(line.right, line.left + 1), std::max(line.bottom, line.top + 1)},
                    Brush::Solid(color));
        return;
    }
    const Pen old = dc.SelectPen(Pen::Create(PS_SOLID, 0, color));
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    dc.SelectPen(old);
}

void drawOutline(DeviceContext& dc, const ViewTransform& view, const std::array<skPoint, 4>& corners, const skMatrix2D* matrix)
{
    std::array<Point, 5> points;
    for (std::size_t i = 0; i < 4; ++i) {
        skPoint p = corners[i];
        if (matrix)
            matrix->TransformPointInPlace(p);
        points[i] = skMappedPrimitive::ToDevice(view, p);
    }
    points[4] = points[0];
    dc.Polyline(points.data(), int(points.size()));
}

// A part label's line as a temporary text: the label's colour and size, no face, no style.
void drawLabelText(const LabelTextSpec& spec, const ViewTransform& view, DeviceContext& dc)
{
    skString text(spec.layer, 0, spec.anchor, 0, spec.alignment, COLORREF(spec.color), spec.text, QString(),
                  spec.height, spec.angle);
    text.Draw(view, dc, 0, 0, nullptr, -1);
}

[[maybe_unused]] const LabelTextDrawer previousLabelTextDrawer = SetLabelTextDrawer(drawLabelText);

} // namespace

void skString::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix, std::int32_t)
{
    const COLORREF color = dimmed ? MapDisplayColor(m_color) : m_color;
    if (style == 1) {
        // The outline stands for the text while it is dragged.
        if (!matrix)
            return;
        Corners corners;
        GetTextRect(corners);
        const Pen old = dc.SelectPen(Pen::Create(PS_SOLID, 0, color));
        drawOutline(dc, view, corners, matrix);
        dc.SelectPen(old);
        return;
    }

    double height = m_height / view.scale;
    if (matrix)
        height *= std::hypot(matrix->m2, matrix->m3);
    const bool readable = height >= kMinReadableFontPixels;
    // The box serves the glyphs and the handles; a stroke of a part's small text needs two of its points.
    BoxPoints box;
    skPoint topLeft;
    if (readable || !matrix)
        GetBoxPoints(box, topLeft);
    if (!readable) {
        // The glyphs would be a smudge at best, and making them costs more than the rest of a
        // plan's drawing together.
        if (m_width > 0.0)
            drawStroke(dc, view, *this, matrix, color);
    } else {
        double angle = m_angle;
        if (matrix) {
            angle += std::atan2(matrix->m1, matrix->m0) * 180.0 / M_PI;
            matrix->TransformPointInPlace(topLeft);
        }
        Font font;
        CreateTextFont(fontPixels(height), angle, font);
        const Font oldFont = dc.SelectFont(font);
        const COLORREF oldColor = dc.SetTextColor(color);
        const int oldAlign = dc.SetTextAlign(TA_TOP | TA_LEFT);
        const Point at = ToDevice(view, topLeft);
        dc.TextOut(at.x, at.y, GetDisplayText(true));
        dc.SetTextAlign(oldAlign);
        dc.SetTextColor(oldColor);
        dc.SelectFont(oldFont);
    }
    if (!matrix)
        DrawHandles(dc, view, box.data(), 4);
}

void skString::DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix)
{
    Corners corners;
    GetTextRect(corners);
    const Pen old = dc.SelectPen(Pen::Create(PS_SOLID, 0, m_color));
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    drawOutline(dc, view, corners, matrix);
    dc.SetROP2(oldRop);
    dc.SelectPen(old);
}

void skString::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    double factor = 1.0;
    skPoint anchor;
    if (!CornerDrag(index, point, factor, anchor))
        return;
    // The box the drag would give: the text scaled by the factor at its new anchor.
    skString dragged(*this);
    dragged.m_x = anchor.x;
    dragged.m_y = anchor.y;
    dragged.m_width = std::max(m_width, 0.0001) * factor;
    dragged.m_height = std::max(m_height, 0.0001) * factor;
    BoxPoints box;
    skPoint topLeft;
    dragged.GetBoxPoints(box, topLeft);
    const Pen old = dc.SelectPen(Pen::Create(PS_DOT, 0, m_color));
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    drawOutline(dc, view, {box[0], box[1], box[2], box[3]}, nullptr);
    dc.SetROP2(oldRop);
    dc.SelectPen(old);
}
