// Drawing an image: the picture stretched over its rectangle (grey when
// dimmed), or its outline when highlighted; the dotted outline and corner
// handles of the selection; the outline of a corner being dragged.
#include "elements/image/skImage.h"

#include "core/util/ColorConvert.h"
#include "elements/linepainter/LinePainter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/CxImage.h"

using platform::gdi::COLORREF;
using platform::gdi::Pen;
using platform::gdi::Point;

// Style 1 draws a solid outline in place of the picture, style 2 adds the dotted outline and
// handles to it, and other values draw the picture alone. When nothing was decoded, style 2 still
// shows the outline, so the image can be seen when selected.
void skImage::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                   std::int32_t color)
{
    EnsureCorners();
    if (m_picture) {
        skPoint topLeft = m_corners[0];
        skPoint bottomRight(topLeft.x + m_width, topLeft.y - m_height);
        if (matrix) {
            matrix->TransformPointInPlace(topLeft);
            matrix->TransformPointInPlace(bottomRight);
        }
        const Point tl = ToDevice(view, topLeft);
        const Point br = ToDevice(view, bottomRight);
        if (style == 1) {
            const COLORREF c = dimmed ? MapDisplayColor(COLORREF(color)) : COLORREF(color);
            const Pen oldPen = dc.SelectPen(Pen::Create(platform::gdi::PS_SOLID, 0, c));
            dc.MoveTo(tl.x, br.y);
            dc.LineTo(tl.x, tl.y);
            dc.LineTo(br.x, tl.y);
            dc.LineTo(br.x, br.y);
            dc.LineTo(tl.x, br.y);
            dc.SelectPen(oldPen);
            return;
        }
        if (!dimmed) {
            // The height is counted from the bottom edge: with tl.y at 100 and br.y at 300 the
            // call gets y 300 and height -200. This goes together with the rows turned by
            // CreatePicture.
            m_picture->Draw2(dc, tl.x, br.y, br.x - tl.x, tl.y - br.y);
        } else {
            // GrayScale changes the object it is called on, so it works on a copy and m_picture
            // keeps its colours for the next undimmed drawing.
            CxImage grey(*m_picture);
            grey.GrayScale();
            grey.Draw2(dc, tl.x, br.y, br.x - tl.x, tl.y - br.y);
        }
    }
    if (style != 2)
        return;

    const std::vector<skPoint> corners = MappedCorners(matrix);
    // Keeps the gaps of the dotted line from being filled with the background colour.
    const int oldBkMode = dc.SetBkMode(platform::gdi::TRANSPARENT);
    {
        LinePainter painter(dc);
        Pen pen;
        LinePainter::CreatePen(2, 1, &painter, pen, COLORREF(color), dimmed != 0);
        const Pen oldPen = dc.SelectPen(pen);
        painter.MoveTo(ToDevice(view, corners[0]));
        for (std::size_t i : {1, 2, 3, 0}) {
            const Point p = ToDevice(view, corners[i]);
            painter.PatternLineTo(p.x, p.y);
        }
        dc.SelectPen(oldPen);
    }
    dc.SetBkMode(oldBkMode);
    DrawHandles(dc, view, corners.data(), int(corners.size()));
}

void skImage::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    EnsureCorners();
    std::vector<skPoint> corners = m_corners;
    // The copy takes the same DragCorner step as SetPointAt, so the outline previews the result
    // while the image itself stays unchanged.
    DragCorner(corners, index, point);
    Pen pen;
    LinePainter::CreatePen(2, 1, nullptr, pen, COLORREF(GetSelectionColor()), false);
    const Pen oldPen = dc.SelectPen(pen);
    // With this mode, drawing the same outline a second time restores the pixels below, so a
    // repeated call with the same point erases it.
    const int oldRop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    const int oldBkMode = dc.SetBkMode(platform::gdi::TRANSPARENT);
    const Point first = ToDevice(view, corners[0]);
    dc.MoveTo(first.x, first.y);
    for (std::size_t i : {1, 2, 3, 0}) {
        const Point p = ToDevice(view, corners[i]);
        dc.LineTo(p.x, p.y);
    }
    dc.SetBkMode(oldBkMode);
    dc.SetROP2(oldRop);
    dc.SelectPen(oldPen);
}
