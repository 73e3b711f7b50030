// The placed island pattern on the plan: its parts, its dotted outline and its
// eight grips while selected, the grips' hit codes, and the rubber band of a
// dragged grip.
#include "parts/island/skLayout.h"

#include "core/skPrimitiveList.h"
#include "parts/island/LayoutGeometry.h"
#include "platform/gdi/DeviceContext.h"

#include <memory>

using namespace layoutgeometry;

namespace {

// The grip (0 to 7) whose square holds the logical point, or -1.
int gripAt(const std::array<skPoint, skLayout::kGripCount>& grips, const ViewTransform& view,
           const platform::gdi::Point& point)
{
    // The square reaches one unit further on each side than the one Draw fills: with h = 3 and g.x
    // = 100 it runs from 96 to 105 instead of 97 to 104. Where squares overlap on a small pattern
    // the lower number wins, so corners come before edges. The centre grip is not tested.
    const int h = ModelServices::HandleHalfSize();
    for (int i = 0; i < skLayout::kCentreGrip; ++i) {
        const platform::gdi::Point g = ToDevice(view, grips[std::size_t(i)]);
        const platform::gdi::Rect square{g.x - h - 1, g.y - h - 1, g.x + h + 2, g.y + h + 2};
        if (square.PtInRect(point))
            return i;
    }
    return -1;
}

} // namespace

void skLayout::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                    std::int32_t color)
{
    if (!m_list)
        return;
    // The members are drawn first so that the outline and grips lie on top of them.
    for (skPrimitive* member : GetMembers())
        member->Draw(view, dc, dimmed, style, matrix, color);
    const std::array<skPoint, kGripCount> grips = GetGripPoints();
    platform::gdi::Pen pen;
    // Nothing has been selected into the device context yet, so this return has nothing to
    // restore.
    if (!CreateFramePen(pen, 0))
        return;
    const platform::gdi::Pen oldPen = dc.SelectPen(pen);
    // The first corner is repeated as the fifth point to close the outline.
    const platform::gdi::Point outline[5] = {ToDevice(view, grips[0]), ToDevice(view, grips[1]),
                                             ToDevice(view, grips[2]), ToDevice(view, grips[3]),
                                             ToDevice(view, grips[0])};
    dc.Polyline(outline, 5);
    // Style 1 gets the outline without the grip squares.
    if (style != 1) {
        const int h = ModelServices::HandleHalfSize();
        dc.SelectPen(platform::gdi::Pen::Null());
        const platform::gdi::Brush oldBrush =
            dc.SelectBrush(platform::gdi::Brush::Solid(platform::gdi::COLORREF(GetSelectionColor())));
        for (int i = 0; i < kCentreGrip; ++i) {
            const platform::gdi::Point g = ToDevice(view, grips[std::size_t(i)]);
            dc.Rectangle(g.x - h, g.y - h, g.x + h + 1, g.y + h + 1);
        }
        dc.SelectBrush(oldBrush);
    }
    // The old pen goes back before the frame pen is deleted, since GDI does not delete a pen that
    // is still selected.
    dc.SelectPen(oldPen);
    DeleteFramePen(pen);
}

int skLayout::HitTest(DC& dc, const ViewTransform& view, int x, int y, double)
{
    // The position arrives in device units and is converted for gripAt; HitTestHandle passes its
    // point on as it is. A miss gives 4, and a hit depends on the turn: grip 4 gives 9 at 0
    // degrees but 7 at 90.
    const int grip = gripAt(GetGripPoints(), view, dc.DPtoLP(platform::gdi::Point{x, y}));
    return grip < 0 ? 4 : HitCodeForGrip(grip, m_angle);
}

skPrimitive* skLayout::HitTestHandle(DC&, const ViewTransform& view, const platform::gdi::Point& point, int& index)
{
    if (!IsSelected())
        return nullptr;
    const int grip = gripAt(GetGripPoints(), view, point);
    if (grip < 0)
        return nullptr;
    // The index is written only on a hit; otherwise the caller's value stays.
    index = grip;
    return this;
}

void skLayout::GetDrawRect(skRect& out) const
{
    const IModelDocument* document = ModelServices::Document();
    ViewTransform view;
    // Without a document or a view there is no scale for the grips, and the caller's rectangle is
    // left unchanged.
    if (!document || !document->GetFirstViewTransform(view))
        return;
    // The handle size is multiplied by the first view's scale to give plan units: a half size of 3
    // at scale 10 widens the rectangle by 30 on each side.
    const double half = ModelServices::HandleHalfSize() * view.scale;
    int count = 0;
    skRect joined;
    for (const skPoint& grip : GetGripPoints())
        skPrimitiveList::JoinRect(joined, skRect(grip.x - half, grip.y - half, grip.x + half, grip.y + half), count);
    out = joined;
}

void skLayout::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    // With a view DragGrip only draws and returns null, so there is normally nothing for the
    // pointer to delete.
    const std::unique_ptr<skLayout> none(DragGrip(&view, &dc, index, point, true));
}
