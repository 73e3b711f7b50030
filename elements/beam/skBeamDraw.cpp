// The beam's rubber band while a corner is dragged.
#include "elements/beam/skBeam.h"

#include "elements/shell/SlabDraw.h"
#include "platform/gdi/DeviceContext.h"

void skBeam::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    skPolygon band;
    band.m_points = RectangleWithCorner(index, point);
    Pen pen;
    CreateLinePen(pen, 0, view);
    const Pen oldPen = dc.SelectPen(pen);
    // Drawing the same band a second time in this mode restores the pixels under it.
    const int oldRop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    const std::vector<platform::gdi::Point> device = SlabDraw::DevicePoints(band, view, nullptr);
    // Starting at the last corner makes the loop draw the closing edge as well.
    dc.MoveTo(device.back().x, device.back().y);
    for (const platform::gdi::Point& p : device)
        dc.LineTo(p.x, p.y);
    // The old pen is selected again before the local one goes out of scope.
    dc.SetROP2(oldRop);
    dc.SelectPen(oldPen);
}
