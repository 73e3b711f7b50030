// The paper on the plan: its outside, outlines and frame objects painted, and the frame moved
// between the paper and the plan's list.
#include "document/skPaper.h"

#include "core/ModelServices.h"
#include "core/geometry/skMatrix2D.h"
#include "core/skGroup.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>

using namespace platform::gdi;

namespace {

// The result is in the drawing context's logical units: TraceRect draws with it directly, and Draw
// sends it through LPtoDP where it needs pixels.
Point ToLogical(double x, double y, const ViewTransform& view)
{
    return ToDevice(view, skPoint(x, y));
}

// A closed outline from the top-left corner round by the right.
void TraceRect(DeviceContext& dc, const ViewTransform& view, double left, double bottom, double right, double top)
{
    const Point a = ToLogical(left, top, view);
    const Point b = ToLogical(right, top, view);
    const Point c = ToLogical(right, bottom, view);
    const Point d = ToLogical(left, bottom, view);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    dc.LineTo(c.x, c.y);
    dc.LineTo(d.x, d.y);
    dc.LineTo(a.x, a.y);
}

// CopyFrameInto selects and scales only these objects; a plain member of a group is left to its
// group.
bool IsTopLevel(const skPrimitive* object)
{
    return object->m_group == 0 || skPrimitiveList::IsA(object, "skGroup");
}

} // namespace

int skPaper::GetFrameCornerAtScale(double scale, skPoint& corner) const
{
    skRect r;
    const int count = GetFrameRectAtScale(scale, r);
    // The corner is left untouched when there is no frame or the scale can't be used.
    if (count > 0)
        corner = {r.x1, r.y1};
    return count;
}

void skPaper::PlaceAt(bool keepFrame, double width, double height, double left, double bottom, double scale)
{
    skRect r;
    skPoint c;
    if (GetFrameRectAtScale(scale, r) == 0 || GetFrameCenter(c) == 0)
        return;
    const skPoint off = PrintableCentreOffset();
    // The area's size and position play no part here: the printable area is centred on the frame,
    // which doesn't move.
    if (keepFrame) {
        m_originX = c.x - off.x * scale;
        m_originY = c.y - off.y * scale;
        return;
    }
    const double dx = left + width / 2.0 - c.x;
    const double dy = bottom + height / 2.0 - c.y;
    m_frame->ForEach([&](skPrimitive* object) {
        if (m_frame->IsLive(object))
            object->MoveBy(dx, dy);
    });
    const double k = m_layoutScale != 0.0 ? scale / m_layoutScale : scale;
    // The rectangle was measured before the move, so dx is added to its corner. With dx 200, a
    // corner at 500, a stored offset of 1000 and k 0.5, the origin is 200 + 500 - 500 = 200; the
    // moved corner at 700 is again 500 from it.
    m_originX = dx + r.x1 - m_frameOffsetX * k;
    m_originY = dy + r.y1 - m_frameOffsetY * k;
}

int skPaper::CopyFrameInto(skPrimitiveList& list, bool select, double scale) const
{
    skRect bounds;
    if (m_frame->GetAllBounds(bounds) == 0 || std::fabs(scale) < 1e-9)
        return 0;
    const skPoint centre = bounds.Center();
    int count = 0;
    bool first = true;
    for (skPrimitive* object : m_frame->GetAliveMembers()) {
        skPrimitive* copy = object->Clone();
        // The copied group must gather its members in the receiving list, not in the paper's own.
        if (auto* group = dynamic_cast<skGroup*>(copy))
            group->m_list = &list;
        copy->m_layer = kFrameLayer;
        copy->ResetLife(list);
        // A clone may carry the selection of its original, so it is cleared first. Group members
        // then stay unselected, and the first top-level copy alone becomes the primary one.
        copy->Deselect();
        if (select && IsTopLevel(copy)) {
            if (first)
                copy->SelectPrimary();
            else
                copy->Select();
            first = false;
        }
        list.AddTailObject(copy);
        ++count;
    }
    const double k = scale / m_layoutScale;
    // This goes through the whole receiving list, so frame-layer objects that were there before
    // the copying are scaled as well.
    for (skPrimitive* object : list.GetAliveMembers())
        if (object->m_layer == kFrameLayer && IsTopLevel(object))
            object->ScaleAt(k, centre);
    return count;
}

void skPaper::Draw(const ViewTransform& view, DeviceContext& dc, const Rect* client, int mask, const skRect& visible,
                   std::int32_t currentLayer, bool dim, double scale) const
{
    const double left = m_originX;
    const double bottom = m_originY;
    const double right = m_originX + m_width * scale;
    const double top = m_originY + m_height * scale;
    const int rop = dc.SetROP2(R2_COPYPEN);
    if ((mask & DrawFill) && client) {
        // The corners are turned into pixels before the mapping mode changes below, since LPtoDP
        // depends on the mapping in force. Normalized puts them in order whichever way the axes
        // run.
        Point a = dc.LPtoDP(ToLogical(left, top, view));
        Point b = dc.LPtoDP(ToLogical(right, bottom, view));
        const Rect paper = Rect{a.x, a.y, b.x, b.y}.Normalized();
        // While the paper isn't shown, the outside is white like the sheet, so no edge can be
        // seen.
        const Brush outside = Brush::Solid(m_shown ? m_outsideColor : RGB(255, 255, 255));
        dc.SaveDC();
        dc.SetMapMode(MM_TEXT);
        dc.SetViewportOrg(0, 0);
        dc.SetWindowOrg(0, 0);
        // Four bands surround the paper without overlapping. For a client of 800 by 600 and a
        // paper from (100, 50) to (700, 550), they are the full-width strips above 50 and below
        // 550, and the side strips between those heights.
        dc.FillRect({client->left, client->top, client->right, paper.top}, outside);
        dc.FillRect({client->left, paper.top, paper.left, paper.bottom}, outside);
        dc.FillRect({paper.right, paper.top, client->right, paper.bottom}, outside);
        dc.FillRect({client->left, paper.bottom, client->right, client->bottom}, outside);
        dc.FillRect(paper, Brush::Solid(RGB(255, 255, 255)));
        dc.RestoreDC(-1);
    }
    if ((mask & DrawOutline) && m_shown) {
        // In GDI a pen of width 0 draws a line one pixel wide whatever the mapping. The previous
        // pen is selected back after the outline.
        const Pen pen = dc.SelectPen(Pen::Create(m_paperPenStyle, 0, m_paperColor));
        TraceRect(dc, view, left, bottom, right, top);
        dc.SelectPen(pen);
    }
    if ((mask & DrawPrintable) && m_shown) {
        const Pen pen = dc.SelectPen(Pen::Create(m_marginPenStyle, 0, m_marginColor));
        // Margins are paper millimetres, so 10 at scale 50 lies 500 inside the outline on the
        // plan.
        TraceRect(dc, view, left + m_marginLeft * scale, bottom + m_marginBottom * scale,
                  right - m_marginRight * scale, top - m_marginTop * scale);
        dc.SelectPen(pen);
    }
    skPoint c;
    if ((mask & DrawFrameObjects) && GetFrameCenter(c) > 0 && m_layoutScale != 0.0) {
        const double k = scale / m_layoutScale;
        // The last two terms hold the frame's centre in place: with k 0.5 and c.x 100, x = 100
        // stays at 100 and x = 0 is drawn at 50. The stored objects keep their layout size.
        const skMatrix2D matrix(k, 0.0, 0.0, k, (1.0 - k) * c.x, (1.0 - k) * c.y);
        m_frame->Draw(view, dc, visible, currentLayer, dim, &matrix, skPrimitiveList::FilterAll, 0);
    }
    dc.SetROP2(rop);
}

void skPaper::DrawFrame(const ViewTransform& view, DeviceContext& dc, std::int32_t currentLayer,
                        const skPoint& offset, double scale) const
{
    skPoint c;
    if (GetFrameCenter(c) == 0 || m_layoutScale == 0.0)
        return;
    // The factor and matrix must match those in Draw, or the feedback would differ in size or
    // place from the painted frame even at a zero offset.
    const double k = scale / m_layoutScale;
    const skMatrix2D matrix(k, 0.0, 0.0, k, (1.0 - k) * c.x, (1.0 - k) * c.y);
    m_frame->DrawDragFeedback(&matrix, offset, view, dc, currentLayer, false, true);
}
