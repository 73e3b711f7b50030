/*
 * Draws a polygon in plan from one list of device points that the hatch, the outline and the grips
 * all use. Draw converts the vertices first, then paints from back to front: hatch, filled
 * polygon, grips. A matrix leaves out the hatch and the grips, and style 1 leaves out everything
 * but the outline.
 */
#include "elements/shell/SlabDraw.h"

#include "core/util/ColorConvert.h"
#include "platform/gdi/DeviceContext.h"

namespace SlabDraw {

using platform::gdi::Brush;
using platform::gdi::Pen;
using platform::gdi::COLORREF;

Pen CreateLinePen(const skPolygon& shape, int dimmed, const ViewTransform& view)
{
    const COLORREF color = dimmed ? MapDisplayColor(shape.m_lineColor) : shape.m_lineColor;
    return Pen::Create(platform::gdi::PS_SOLID, shape.GetPenWidth(view), color);
}

std::vector<platform::gdi::Point> DevicePoints(const skPolygon& shape, const ViewTransform& view,
                                               const skMatrix2D* matrix)
{
    std::vector<platform::gdi::Point> device;
    device.reserve(shape.Points().size());
    for (skPoint p : shape.Points()) {
        // The loop variable is a copy, so mapping it in place leaves the shape's own vertices
        // alone. With origin 100 and scale 10, an x of 250 then becomes device x 15.
        if (matrix)
            matrix->TransformPointInPlace(p);
        device.push_back(platform::gdi::TruncToPoint((p.x - view.originX) / view.scale,
                                                     (p.y - view.originY) / view.scale));
    }
    return device;
}

void DrawSelectionGrips(const skPrimitive& object, platform::gdi::DeviceContext& dc,
                        const std::vector<platform::gdi::Point>& points)
{
    const std::int32_t color = object.GetSelectionColor();
    if (color == skPrimitive::kNoColor)
        return;
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(COLORREF(color)));
    const Pen oldPen = dc.SelectPen(Pen::Black());
    for (const platform::gdi::Point& p : points)
        skPrimitive::DrawHandleSquare(p, dc);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void Draw(skPolygon& shape, const ViewTransform& view, platform::gdi::DeviceContext& dc, int dimmed, int style,
          const skMatrix2D* matrix)
{
    const std::vector<platform::gdi::Point> device = DevicePoints(shape, view, matrix);
    const int count = int(device.size());
    const Pen pen = CreateLinePen(shape, dimmed, view);
    // This null brush stays in use for style 1, so Polygon fills nothing.
    Brush brush{platform::gdi::BS_NULL, 0, platform::gdi::HS_HORIZONTAL};
    if (style != 1) {
        shape.CreateOwnFillBrush(brush, dimmed);
        // The hatch goes down before the polygon so that the outline lies on top of it.
        if (!matrix && shape.m_hatchStyle > 1)
            DrawHatchedRegion(device.data(), dc, view, count, dimmed, shape.m_hatchStyle, shape.m_hatchColor);
    }
    const Brush oldBrush = dc.SelectBrush(brush);
    const Pen oldPen = dc.SelectPen(pen);
    dc.Polygon(device.data(), count);
    // The old objects go back in before the local pen and brush are destroyed, because a GDI
    // object must not be deleted while it is selected.
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    if (!matrix && style != 1)
        DrawSelectionGrips(shape, dc, device);
}

} // namespace SlabDraw
