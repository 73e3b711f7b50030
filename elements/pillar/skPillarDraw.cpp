// The pillar on the plan: fill and hatch without an outline, the outline in a
// geometric pen when highlighted (dotted red for a white line colour), a
// dotted preview, and the grips.
#include "elements/pillar/skPillar.h"

#include "core/util/ColorConvert.h"
#include "elements/shell/SlabDraw.h"
#include "platform/gdi/DeviceContext.h"

namespace {

using platform::gdi::Brush;
using platform::gdi::COLORREF;
using platform::gdi::Pen;

using platform::gdi::kWhite;
using platform::gdi::kRed;

} // namespace

// A dimmed drawing changes only the colour; the width depends on the view alone.
void skPillar::CreateLinePen(Pen& pen, int dimmed, const ViewTransform& view)
{
    const COLORREF color = dimmed ? MapDisplayColor(m_lineColor) : m_lineColor;
    pen = Pen::CreateExt(platform::gdi::PS_GEOMETRIC | platform::gdi::PS_SOLID | platform::gdi::PS_ENDCAP_SQUARE |
                             platform::gdi::PS_JOIN_MITER,
                         GetPenWidth(view), color);
}

void skPillar::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                    std::int32_t color)
{
    const std::vector<platform::gdi::Point> device = SlabDraw::DevicePoints(*this, view, matrix);
    const int count = int(device.size());
    // The empty brush serves the two outline styles and the null pen the filled one, so each
    // branch sets only what it needs.
    Brush brush{platform::gdi::BS_NULL, 0, platform::gdi::HS_HORIZONTAL};
    Pen pen = Pen::Null();
    if (style == 2) {
        pen = Pen::Create(platform::gdi::PS_DOT, 0, COLORREF(color));
    } else if (style == 1) {
        // On a white ground a white outline could not be seen, so the highlight turns to dotted
        // red.
        if (m_lineColor == kWhite)
            pen = Pen::Create(platform::gdi::PS_DOT, 0, kRed);
        else
            CreateLinePen(pen, dimmed, view);
    } else {
        CreateOwnFillBrush(brush, dimmed);
        // Hatch styles up to 1 get by with the brush alone; from 2 on the pattern is drawn
        // separately, over the same device points.
        if (m_hatchStyle > 1)
            DrawHatchedRegion(device.data(), dc, view, count, dimmed, m_hatchStyle, m_hatchColor);
    }
    const Brush oldBrush = dc.SelectBrush(brush);
    const Pen oldPen = dc.SelectPen(pen);
    dc.Polygon(device.data(), count);
    // The earlier brush and pen go back before the grips are drawn, and before the local ones are
    // destroyed.
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    // No grips for a drawing through a matrix or for the highlight.
    if (!matrix && style != 1)
        SlabDraw::DrawSelectionGrips(*this, dc, device);
}

// The fine pattern argument is ignored; the result equals Draw.
void skPillar::DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int, int style, const skMatrix2D* matrix,
                          std::int32_t color)
{
    Draw(view, dc, dimmed, style, matrix, color);
}

void skPillar::DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix)
{
    // Style 1 is the highlight outline, undimmed. Draw reads the colour only for style 2, so
    // kNoColor has no effect here.
    Draw(view, dc, 0, 1, matrix, kNoColor);
}
