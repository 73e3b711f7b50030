/*
 * Drags the name label of one floor inside the floor's bounds, as a submode of the select mode.
 * Begin marks the label selected, a press on it arms the drag, moves shift a preview, and the
 * release writes the position into a changed copy of the floor, which m_floor then follows. A
 * press elsewhere, a double click or a right click restores the ordinary selection and returns to
 * the select mode with the event to be dispatched again. m_floor is a bare pointer, so the
 * handlers ask the list about it before using it.
 */
#include "planview/modes/skSelectStringMode.h"

#include "core/geometry/skMatrix2D.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/floor/skFloor.h"
#include "planview/PlanViewHost.h"
#include "planview/ViewTransform.h"
#include "platform/ui/Strings.h"

#include <algorithm>
#include <array>

TESSARO_IMPLEMENT_DYNAMIC(skSelectStringMode, skSelectMode)

namespace {

constexpr unsigned kStringDragGuide = 153; // "左Drag:ﾄﾞﾗｯｸﾞ移動"

} // namespace

skSelectStringMode::skSelectStringMode(skFloor& floor) : m_floor(&floor) {}

int skSelectStringMode::Begin(IModeView& view)
{
    m_state = Idle;
    m_count = 0;
    m_info.clear();
    // The status bar drops the selection's info unless the floor alone was the primary selection.
    skPrimitiveList* list = view.GetModeList();
    if (!list || list->CountSelected() != 1 || !m_floor->IsPrimary())
        PlanViewHost::Get().UpdateStatusBar();
    // Must follow the test above, which asks about the selection as it was before the mode began.
    m_floor->SelectPrimary();
    m_floor->m_labelSelected = 1;
    skRect area;
    m_floor->GetDrawRect(area);
    view.InvalidateModel(area);
    return 1;
}

bool skSelectStringMode::HoldsFloor(const IModeView& view) const
{
    // By address: a list that was emptied or replaced (a new layout) no longer holds the floor.
    const skPrimitiveList* list = view.GetModeList();
    return list && list->GetObjects().Find(m_floor);
}

// The order matters: HoldsFloor is false for a missing list, so GetModeList can be dereferenced
// after it, and IsLive is asked only about an address the list holds.
bool skSelectStringMode::FloorLives(const IModeView& view) const
{
    return HoldsFloor(view) && view.GetModeList()->IsLive(m_floor);
}

// Reduces the selection to the floor as a whole, with its label no longer marked. The old
// selection's area and the floor's are invalidated separately, as the first may cover other
// objects. A floor that is no longer live is left alone.
int skSelectStringMode::Leave(IModeView& view)
{
    skPrimitiveList* list = view.GetModeList();
    if (!list)
        return ModeResult::SelectMode;
    skRect old;
    list->DeselectAll(&old);
    view.InvalidateModel(old);
    if (FloorLives(view)) {
        m_floor->m_labelSelected = 0;
        m_floor->SelectPrimary();
        skRect area;
        m_floor->GetDrawRect(area);
        view.InvalidateModel(area);
    }
    if (CCorbelDoc* document = view.GetModeDocument())
        document->SetModifiedFlag(true);
    return ModeResult::SelectMode;
}

// The selection is restored before the code is returned, so the select mode meets an ordinary
// selected floor when it handles the event. The other exits return SelectMode without Redispatch.
int skSelectStringMode::HandBack(IModeView& view)
{
    m_state = PressedEmpty;
    Leave(view);
    return ModeResult::Redispatch | ModeResult::SelectMode;
}

int skSelectStringMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    return view ? Leave(*view) : ModeResult::SelectMode;
}

void skSelectStringMode::EndMode(CCorbelView* cview)
{
    // Whatever ends the mode, the label is drawn as usual again.
    if (IModeView* view = ViewOf(cview); view && HoldsFloor(*view)) {
        m_floor->m_labelSelected = 0;
        if (FloorLives(*view))
            Leave(*view);
    }
    m_state = Idle;
}

// Limits the pointer so that the label's position, which is the pointer less m_grabOffset, stays
// within the floor's bounds. With bounds from 0 to 1000 and an offset of 50, a pointer at 1200
// becomes 1050 and the label lands at 1000. The bounds are normalized on a copy, since the clamp
// needs x1 and y1 to be the lower values.
skPoint skSelectStringMode::Clamped(const skPoint& pointer) const
{
    skRect bounds = m_floor->m_bounds;
    bounds.Normalize();
    return {std::min(std::max(pointer.x, bounds.x1 + m_grabOffset.x), bounds.x2 + m_grabOffset.x),
            std::min(std::max(pointer.y, bounds.y1 + m_grabOffset.y), bounds.y2 + m_grabOffset.y)};
}

// The offset is the shift from the stored label position, not a position itself; zero means where
// the label lies now. The corners go from logical to device to model coordinates, and the box
// around all four covers a label at any angle.
void skSelectStringMode::InvalidateLabel(IModeView& view, const skPoint& offset)
{
    const auto dc = view.GetPreparedDC();
    const skMatrix2D shift(1, 0, 0, 1, offset.x, offset.y);
    std::array<platform::gdi::Point, 4> corners{};
    m_floor->GetNameLabelCorners(view.GetModeTransform(), *dc, corners, &shift);
    skRect area;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        skPoint p;
        DeviceToWorldPoint(dc->LPtoDP(corners[i]), view.GetModeTransform(), p, *dc);
        // The box starts from the first corner, so the default rectangle's own values do not enter
        // it.
        area = i == 0 ? skRect(p.x, p.y, p.x, p.y) : skRect(std::min(area.x1, p.x), std::min(area.y1, p.y),
                                                               std::max(area.x2, p.x), std::max(area.y2, p.y));
    }
    view.InvalidateModel(area);
}

int skSelectStringMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view || !FloorLives(*view))
        return ModeResult::SelectMode;
    const auto dc = view->GetPreparedDC();
    // Hit code 11 is the one taken as the label; any other ends the mode.
    if (m_floor->HitTest(*dc, view->GetModeTransform(), x, y, Tolerance(*view)) != 11)
        return HandBack(*view);
    m_pressX = x, m_pressY = y;
    m_pressFlags = flags;
    m_pressAlt = view->IsAltDown();
    m_grab = m_movePoint = view->ClientToModel(x, y);
    skPoint label;
    m_floor->GetNameLabelPos(label);
    // Where in the label it was grabbed: a press at (130, 80) on a label at (100, 60) gives (30,
    // 20). Without it the label would jump to the pointer.
    m_grabOffset = skPoint(m_grab.x - label.x, m_grab.y - label.y);
    m_state = PressedSelected;
    m_floor->SelectPrimary();
    m_floor->m_labelSelected = 1;
    return 0;
}

int skSelectStringMode::OnMouseMove(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view || !FloorLives(*view))
        return 0;
    if (m_state == PressedSelected) {
        if (!BeyondThreshold(x, y))
            return 0;
        // Repaints the label's stored place as the drag begins. The same call then goes on into
        // the Moving part, so the first move already shows the preview.
        InvalidateLabel(*view, skPoint());
        m_movePoint = view->ClientToModel(x, y);
        m_state = Moving;
    }
    if (m_state != Moving)
        return 0;
    // Has to come before m_movePoint changes, because it invalidates the place where the preview
    // was last drawn.
    InvalidateLabel(*view, skPoint(m_movePoint.x - m_grab.x, m_movePoint.y - m_grab.y));
    m_movePoint = Clamped(view->ClientToModel(x, y));
    view->RedrawModeFeedback();
    return 0;
}

// The release coordinates are ignored: the label lands where the last move put it, which is
// already clamped. A click without a drag only returns to Idle and the mode goes on.
int skSelectStringMode::OnLButtonUp(CCorbelView* cview, int, int, int)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    if (m_state != Moving || !list || !FloorLives(*view)) {
        m_state = Idle;
        return 0;
    }
    m_state = Idle;
    const skPoint label(m_movePoint.x - m_grabOffset.x, m_movePoint.y - m_grabOffset.y);
    skRect before;
    m_floor->GetDrawRect(before);
    EditStep(*view);
    skFloor* moved = nullptr;
    // The predicate admits only m_floor, so the callback's copy is a floor and the static_cast
    // holds. The stored floor itself is not edited, which leaves its old label position for undo.
    list->ReplaceSelectedWithChanged([this](const skPrimitive& o) { return &o == m_floor; },
                                     [&](skPrimitive& copy) {
                                         moved = static_cast<skFloor*>(&copy);
                                         moved->SetNameLabelPos(label);
                                     });
    if (moved) {
        // The selection and the label mark pass to the copy, and m_floor must follow it: the
        // handlers would otherwise find their floor no longer live and end the mode at the next
        // press.
        m_floor->Deselect();
        moved->m_labelSelected = 1;
        moved->SelectPrimary();
        m_floor = moved;
    }
    view->InvalidateModel(before);
    CommitGesture(*view, true);
    UpdateSelectionInfo(*view);
    return 0;
}

int skSelectStringMode::OnLButtonDblClk(CCorbelView* cview, int, int, int)
{
    IModeView* view = ViewOf(cview);
    // Without a live floor there is no selection to restore, so the mode ends without passing the
    // click on.
    return view && FloorLives(*view) ? HandBack(*view) : ModeResult::SelectMode;
}

int skSelectStringMode::OnRButtonUp(CCorbelView* cview, int, int, int)
{
    IModeView* view = ViewOf(cview);
    return view && FloorLives(*view) ? HandBack(*view) : ModeResult::SelectMode;
}

// Ends like Escape, since a finished drag was already committed at its release and nothing is left
// to store.
int skSelectStringMode::OnKeyReturn(CCorbelView* cview, int, int)
{
    const int code = OnKeyEscape(cview, 1, 0);
    PlanViewHost::Get().UpdateStatusBar();
    return code;
}

// Keeps the select mode's move by typed offsets from acting on the floor while its label is being
// edited.
int skSelectStringMode::OnKeyPlus(CCorbelView*, int, int) { return 0; }

// A drag in progress is simply dropped: the floor's label position is written only at the release,
// so there is nothing to put back.
int skSelectStringMode::OnKeyEscape(CCorbelView* cview, int, int)
{
    IModeView* view = ViewOf(cview);
    m_state = Idle;
    if (view && FloorLives(*view)) {
        m_floor->m_labelSelected = 0;
        m_floor->SelectPrimary();
        skRect area;
        m_floor->GetDrawRect(area);
        view->InvalidateModel(area);
    }
    return ModeResult::SelectMode;
}

void skSelectStringMode::DrawFeedback(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

void skSelectStringMode::DrawRubberBandXor(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

void skSelectStringMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    const IModeView* mode = ViewOf(nullptr);
    // The view is looked up without a window argument, since drawing gets only a transform. A
    // grouped, hidden or unselected floor shows no preview.
    if (m_state != Moving || !mode || !FloorLives(*mode) || !m_floor->IsSelected() || m_floor->m_group != 0 ||
        !m_floor->IsShown())
        return;
    // The label where the pointer takes it; the plan keeps showing where it lies.
    const skMatrix2D shift(1, 0, 0, 1, m_movePoint.x - m_grab.x, m_movePoint.y - m_grab.y);
    m_floor->DrawNameLabel(view, dc, 0, 1, &shift, true);
}

void skSelectStringMode::GetGuideTexts(QString& first, QString& second)
{
    first.clear();
    second.clear();
    if (m_state == Idle || m_state == PressedEmpty || m_state == PressedSelected || m_state == Moving ||
        m_state == PressedHandle) {
        first = platform::ui::LoadString(kStringDragGuide);
        // The shift since the grab in whole millimetres: from (100, 200) to (350, 180) it reads
        // (250mm,-20mm).
        second = QString::asprintf("(%.0lfmm,%.0lfmm)", m_movePoint.x - m_grab.x, m_movePoint.y - m_grab.y);
    }
    // The text above is not empty, so the selection's info appears only in states outside that
    // list.
    if (second.isEmpty())
        second = m_info;
}
