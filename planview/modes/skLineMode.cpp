/*
 * Gathers the two ends of one straight line, either by two clicks or by press, drag and release.
 * The first press puts two points into m_line: the snapped start and a provisional end that mouse
 * moves and the Shift key keep updating. Finish stores the final end and runs Execute, which
 * passes the work to ExecuteLine. Two flags decide whether a button release may still end the
 * line, and the ways out of the mode clear the points.
 */
#include "planview/modes/skLineMode.h"

#include "core/skPrimitiveList.h"
#include "elements/polyline/skPolyline.h"
#include "planview/CCorbelView.h"
#include "planview/PlanViewHost.h"
#include "planview/VirtualKeys.h"
#include "planview/ViewTransform.h"
#include "planview/snap/Constraints.h"
#include "planview/snap/SnapPoint.h"

#include "platform/text/NumberFormat.h"
#include "platform/ui/Strings.h"

#include <cstdlib>
#include <vector>

TESSARO_IMPLEMENT_DYNAMIC(skLineMode, skGestureMode)

namespace {
constexpr unsigned kGuideEnd = 38142;
constexpr unsigned kGuideStart = 38138;
} // namespace

// A minDragLength of zero or less turns the length test off. The value is in model units, because
// it is compared with the distance between the snapped ends.
skLineMode::skLineMode(std::int32_t layer, std::int32_t group, double minDragLength)
    : m_line(std::make_unique<skPolyline>(layer, 2, 0, 0, group)), m_minDragLength(minDragLength)
{
}

skLineMode::~skLineMode() = default;

int skLineMode::PointCount() const { return m_line->GetPointCount(); }
skPoint skLineMode::PointAt(int index) const { return m_line->GetPoint(index); }

void skLineMode::ClearLine()
{
    if (m_line->GetPointCount() > 0)
        m_line->RemovePoints(0, m_line->GetPointCount());
}

void skLineMode::SetEnd(const skPoint& end)
{
    // Point 1 is the moving end and exists only after the first press, so earlier calls do
    // nothing.
    if (m_line->GetPointCount() >= 2)
        m_line->SetPointAt(1, end);
}

// Does nothing here. It is called with index 0 for the start and with index 1 from Finish, before
// the line is executed.
void skLineMode::PointEntered(int, double, double) {}

// Returns false only when snapping refuses the point, after a beep; callers then leave the line as
// it is.
bool skLineMode::SnapClick(IModeView& view, int flags, int x, int y, skPoint& point) const
{
    point = view.ClientToModel(x, y);
    skPrimitiveList* list = view.GetModeList();
    // Without a list there is nothing to snap to, and the plain model point is accepted.
    if (!list)
        return true;
    SnapList snap;
    snap.Init(DocumentSnapMode(view), DocumentSnapFilter(view));
    snap.inputLayer = m_line->m_layer;
    // With Shift held and a start present, the point is constrained relative to that start and
    // accepted without a further test. The first click has no start yet and takes the normal path.
    if ((flags & MK_SHIFT) && PointCount() > 0) {
        ConstrainAndSnap(snap, view.GetModeGrid(), *list, point, PointAt(0), view.GetSnapUnit());
        return true;
    }
    if (SnapPoint(view.GetModeGrid(), *list, point, view.GetSnapUnit(), snap))
        return true;
    view.Beep();
    return false;
}

int skLineMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    return view ? ExecuteLine(*view) : 0;
}

int skLineMode::Finish(CCorbelView* cview, const skPoint& end)
{
    // The end is stored and reported first, since Execute works on the line held in the mode.
    SetEnd(end);
    PointEntered(1, end.x, end.y);
    const int code = Execute(cview);
    PlanViewHost::Get().UpdateStatusBar();
    return code;
}

int skLineMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    if (PointCount() == 0) {
        // The press position is kept in client pixels, before any snapping, because the distance
        // tests here and on release measure pointer travel.
        m_pressX = x;
        m_pressY = y;
        skPoint start;
        if (!SnapClick(*view, flags, x, y, start))
            return 0;
        m_line->AddPoint(start);
        // The second point is the raw pointer position. It gives the rubber band two points from
        // the start and is replaced by each move.
        m_line->AddPoint(view->ClientToModel(x, y));
        PointEntered(0, start.x, start.y);
        return 0;
    }
    // The distance is the sum of both axes, so 3 pixels across and 4 down count as 7, not 5. A
    // second press too close to the first is refused and the line stays open.
    if (std::abs(x - m_pressX) + std::abs(y - m_pressY) < kMinClickDistance) {
        view->Beep();
        return 0;
    }
    skPoint end;
    if (!SnapClick(*view, flags, x, y, end))
        return 0;
    const skPoint start = PointAt(0);
    // Two separate clicks can snap to the same point; such a line would have no length, so it is
    // refused and the input goes on.
    if (end.x == start.x && end.y == start.y) {
        view->Beep();
        return 0;
    }
    return Finish(cview, end);
}

// The second press of a quick pair arrives as a double click, and without this forwarding it would
// be lost as the end point.
int skLineMode::OnLButtonDblClk(CCorbelView* view, int flags, int x, int y) { return OnLButtonDown(view, flags, x, y); }

int skLineMode::OnLButtonUp(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    // Once a release has settled the way of input, later ones are ignored and the end comes from a
    // second press.
    if (!view || m_releasesIgnored || PointCount() == 0)
        return 0;
    if (std::abs(x - m_pressX) + std::abs(y - m_pressY) > kDragDistance) {
        skPoint end;
        // A refused snap leaves both flags as they were, so a later release can still end the
        // line.
        if (!SnapClick(*view, flags, x, y, end))
            return 0;
        const skPoint start = PointAt(0);
        if (end.x != start.x || end.y != start.y) {
            const double length = std::hypot(end.x - start.x, end.y - start.y);
            // Too short a drag does not end the line. If it was the first release, input changes
            // over to two clicks. With a minimum of 100, a drag from (0, 0) to (30, 40) has length
            // 50 and stays open.
            if (m_minDragLength > 0.0 && length < m_minDragLength) {
                if (m_firstReleasePending) {
                    m_firstReleasePending = 0;
                    m_releasesIgnored = 1;
                }
                return 0;
            }
            m_firstReleasePending = 0;
            const int code = Finish(cview, end);
            m_releasesIgnored = 1;
            return code;
        }
    }
    // Reached when the pointer hardly moved or the end snapped onto the start: the first release
    // then counts as part of a click, and the line waits for the second press.
    if (m_firstReleasePending) {
        m_firstReleasePending = 0;
        m_releasesIgnored = 1;
    }
    return 0;
}

int skLineMode::OnMouseMove(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view || PointCount() == 0)
        return 0;
    skPoint end = view->ClientToModel(x, y);
    // With Shift the preview is constrained about the start, as the final click will be, but
    // without snapping to objects.
    if (flags & MK_SHIFT) {
        skPoint constrained;
        SnapToOctant(end, PointAt(0), constrained);
        end = constrained;
    }
    SetEnd(end);
    return 0;
}

int skLineMode::OnKeyDown(CCorbelView* cview, int key, int, int)
{
    IModeView* view = ViewOf(cview);
    if (!view || key != VK_SHIFT || PointCount() == 0)
        return 0;
    // Pressing Shift sends no mouse move, so the end is recalculated here at once from the current
    // cursor position; OnKeyUp sets the free position again.
    skPoint constrained;
    SnapToOctant(view->CursorModelPoint(), PointAt(0), constrained);
    SetEnd(constrained);
    return 0;
}

int skLineMode::OnKeyUp(CCorbelView* cview, int key, int, int)
{
    IModeView* view = ViewOf(cview);
    if (!view || key != VK_SHIFT || PointCount() == 0)
        return 0;
    SetEnd(view->CursorModelPoint());
    return 0;
}

int skLineMode::OnRButtonUp(CCorbelView*, int, int, int)
{
    ClearLine();
    return ModeResult::SelectMode;
}

int skLineMode::OnKeyEscape(CCorbelView*, int, int)
{
    ClearLine();
    return ModeResult::SelectMode;
}

void skLineMode::EndMode(CCorbelView* view)
{
    // Clears the points however the mode ends, so no half-entered line remains in it.
    ClearLine();
    skGestureMode::EndMode(view);
}

void skLineMode::GetGuideTexts(QString& first, QString& second)
{
    first.clear();
    second.clear();
    if (PointCount() == 0) {
        first = platform::ui::LoadString(kGuideStart);
        return;
    }
    first = platform::ui::LoadString(kGuideEnd);
    // This call receives no view, so one is looked up with a null argument. If there is none, the
    // second text stays empty.
    IModeView* view = ViewOf(nullptr);
    if (!view)
        return;
    skPoint cursor = view->CursorModelPoint();
    if (view->IsShiftDown()) {
        skPoint constrained;
        SnapToOctant(cursor, PointAt(0), constrained);
        cursor = constrained;
    }
    const skPoint start = PointAt(0);
    // Shows the signed distance from the start, rounded to whole numbers: a start at (100, 200)
    // and a cursor at (1350.4, -50) give (1250mm,-250mm).
    second = platform::text::format(u"(%.0lfmm,%.0lfmm)", cursor.x - start.x, cursor.y - start.y);
}

void skLineMode::DrawFeedback(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

void skLineMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    if (PointCount() < 2)
        return;
    platform::gdi::Pen pen;
    m_line->CreateLinePen(pen, 0, view);
    const platform::gdi::Pen oldPen = dc.SelectPen(pen);
    // With R2_NOTXORPEN, drawing the same line a second time restores the pixels beneath. An
    // erasing call therefore needs the same two end points as the drawing call before it.
    const int oldRop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    const auto a = WorldToDevicePoint(PointAt(0), view);
    const auto b = WorldToDevicePoint(PointAt(1), view);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    // The old drawing mode and pen are put back, so later drawing on this DC is not affected.
    dc.SetROP2(oldRop);
    dc.SelectPen(oldPen);
}

void skLineMode::DrawRubberBandXor(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }
