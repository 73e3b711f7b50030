// The rectangle shape on the plan: outline, hatch, slope arrow and handles in
// the context's current pen and brush, from the cached points.
#include "elements/slope/skRectangle.h"

#include "elements/polygon/skPolygon.h"
#include "platform/gdi/DeviceContext.h"

// With keepCaches the view and matrix are ignored, so the caller must have refreshed the points
// for the same ones before.
void skRectangle::RefreshCaches(const ViewTransform& view, const skMatrix2D* matrix, bool keepCaches)
{
    if (keepCaches)
        return;
    ComputePoints(m_modelPoints.data(), 9, matrix);
    // With origin 100 and scale 10 a plan x of 250 lands at 15. The scale must not be zero.
    for (std::size_t i = 0; i < m_modelPoints.size(); ++i)
        m_devicePoints[i] = platform::gdi::TruncToPoint((m_modelPoints[i].x - view.originX) / view.scale,
                                                        (m_modelPoints[i].y - view.originY) / view.scale);
}

void skRectangle::DrawOutline(const ViewTransform& view, DC& dc, const skMatrix2D* matrix, bool keepCaches)
{
    RefreshCaches(view, matrix, keepCaches);
    // The first four cached points are the corners in order round the shape; the midpoints and
    // centre after them are not part of the outline.
    dc.Polygon(m_devicePoints.data(), 4);
}

void skRectangle::DrawHatch(const ViewTransform& view, DC& dc, const skMatrix2D* matrix, int dimmed, int hatchStyle,
                            int, platform::gdi::COLORREF hatchColor, bool keepCaches)
{
    RefreshCaches(view, matrix, keepCaches);
    DrawHatchedRegion(m_devicePoints.data(), dc, view, 4, dimmed, hatchStyle, hatchColor);
}

void skRectangle::DrawSlopeArrow(const ViewTransform& view, DC& dc, const skMatrix2D* matrix, bool keepCaches)
{
    RefreshCaches(view, matrix, keepCaches);
    const auto& d = m_devicePoints;
    // The shaft runs from the bottom midpoint to the top one, and strokes from there to the right
    // and left midpoints form the head. The arrow points to the top edge whichever height is
    // greater.
    dc.MoveTo(d[4].x, d[4].y);
    dc.LineTo(d[6].x, d[6].y);
    dc.MoveTo(d[6].x, d[6].y);
    dc.LineTo(d[5].x, d[5].y);
    dc.MoveTo(d[6].x, d[6].y);
    dc.LineTo(d[7].x, d[7].y);
}

void skRectangle::DrawHandles(const ViewTransform& view, DC& dc, int halfSize, const skMatrix2D* matrix,
                              bool keepCaches)
{
    RefreshCaches(view, matrix, keepCaches);
    for (std::size_t i = 0; i < 8; ++i) {
        const platform::gdi::Point& p = m_devicePoints[i];
        // Round handles turn the shape and square ones move an edge, as in MoveHandle. GDI leaves
        // out the right and bottom limits, hence the + 1: halfSize 3 covers 7 pixels.
        if (i < 4)
            dc.Ellipse(p.x - halfSize, p.y - halfSize, p.x + halfSize + 1, p.y + halfSize + 1);
        else
            dc.Rectangle(p.x - halfSize, p.y - halfSize, p.x + halfSize + 1, p.y + halfSize + 1);
    }
}
