/*
 * Drops the objects waiting in the document into the plan as one block. A mouse move converts the
 * cursor to model coordinates, rebuilds the four corners and requests a feedback redraw, which
 * draws the outline unless m_hidden is set. Releasing the left button snaps that outline, stores
 * the result in m_pastePoint and runs Execute, which moves the objects and hands them from the
 * waiting list to the plan's list. The other ways out go through Discard; after a paste it finds
 * the waiting list already emptied.
 */
#include "planview/modes/skPasteMode.h"

#include "core/skGroup.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "planview/PlanViewHost.h"
#include "planview/ViewTransform.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/snap/ShapeSnaps.h"
#include "platform/ui/Strings.h"

TESSARO_IMPLEMENT_DYNAMIC(skPasteMode, skGestureMode)

namespace {

// The constant exists so that its initializer runs at program start and registers the maker. The
// maker returns a null pointer when nothing waits.
[[maybe_unused]] const bool registered = [] {
    // Without waiting objects there is nothing to place: no mode.
    InputModeCommands::SetMaker(InputModeKind::Paste, [](CCorbelDoc& document, const InputModeRequest&) {
        const PasteState& paste = document.GetPasteState();
        std::unique_ptr<skMode> mode;
        if (paste.m_pPasteList->GetCount() > 0)
            mode = std::make_unique<skPasteMode>(paste.m_Width, paste.m_Height, paste.m_PastePoint);
        return mode;
    });
    return true;
}();

bool isGroup(const skPrimitive& object) { return skPrimitiveList::IsA(&object, "skGroup"); }

} // namespace

skPasteMode::skPasteMode(double width, double height, const skPoint& pastePoint)
    : m_width(width), m_height(height), m_pastePoint(pastePoint)
{
}

int skPasteMode::BeginMode()
{
    m_hidden = 1;
    return 1;
}

void skPasteMode::SetCorners(const skPoint& cursor)
{
    const double x = cursor.x, y = cursor.y;
    // With the cursor at (1000, 500), width 300 and height 200 the corners are (1000, 500), (1000,
    // 300), (1300, 300) and (1300, 500). OnLButtonUp relies on corner 0 being the cursor itself.
    m_corners = {skPoint(x, y), skPoint(x, y - m_height), skPoint(x + m_width, y - m_height), skPoint(x + m_width, y)};
}

int skPasteMode::OnMouseMove(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    SetCorners(view->ClientToModel(x, y));
    m_hidden = 0;
    view->RedrawModeFeedback();
    return 0;
}

void skPasteMode::DrawFeedback(const ::ViewTransform& view, DC& dc)
{
    if (!m_hidden)
        DrawRubberBand(view, dc);
}

void skPasteMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    platform::gdi::Point outline[5];
    WorldToDevicePoints(m_corners, view, outline);
    // Polyline does not close a figure by itself, so the fifth point repeats the first.
    outline[4] = outline[0];
    const int saved = dc.SaveDC();
    dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_SOLID, 0, platform::gdi::RGB(0, 0, 0)));
    // With a black pen this mode inverts the pixels below, so drawing the same outline a second
    // time brings them back.
    dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    dc.Polyline(outline, 5);
    dc.RestoreDC(saved);
}

int skPasteMode::OnLButtonUp(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    // m_hidden stays 1 until the mouse moves, so a release before the outline has been shown
    // places nothing.
    if (m_hidden || !view)
        return 0;
    // The flag is set before the redraw because DrawFeedback tests it to leave the outline out.
    m_hidden = 1;
    view->RedrawModeFeedback();
    SetCorners(view->ClientToModel(x, y));
    // The unsnapped upper-left corner is the paste point when the view has no list to snap to.
    skPoint point = m_corners[0];
    if (skPrimitiveList* list = view->GetModeList()) {
        SnapList snap;
        snap.Init(DocumentSnapMode(*view), DocumentSnapFilter(*view));
        SnapToBoxCorners(m_corners, snap, view->GetModeGrid(), *list, point);
    }
    m_pastePoint = point;
    const int code = Execute(cview);
    PlanViewHost::Get().UpdateStatusBar();
    return code;
}

int skPasteMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    CCorbelDoc* document = view ? view->GetModeDocument() : nullptr;
    if (!document)
        return 0;
    skPrimitiveList& pending = *document->GetPasteState().m_pPasteList;
    skPrimitiveList& list = *document->GetPrimitiveList();
    // Nothing waits (discarded by Escape): no empty step.
    if (pending.GetCount() == 0)
        return ModeResult::SelectMode;
    // The step is opened on the plan's list first; the waiting objects then take its number before
    // they join that list.
    list.NextStep();
    pending.SetSteps(list.GetLastStep());
    pending.MarkAllBornInStep(list);
    // Top-level objects and groups move; members move with their group.
    pending.ForEach([&](skPrimitive* object) {
        if (object->m_group == 0 || isGroup(*object))
            object->MoveByVector(m_pastePoint);
    });
    // A second pass recalculates the bounds after all moves, which also covers members that moved
    // through their group.
    pending.ForEach([](skPrimitive* object) {
        skRect bounds;
        object->CalcBounds(bounds, nullptr);
        object->SetBounds(bounds);
    });
    document->SetPastedObjectsLayer(pending);
    pending.ForEach([&](skPrimitive* object) {
        if (isGroup(*object))
            static_cast<skGroup*>(object)->m_list = &list;
    });
    list.AddTailDataList(pending);
    // The plan's list holds these objects now. The pointers must leave the waiting list before
    // ClearPasteList, which would otherwise still find them there.
    pending.GetObjects().RemoveAll();
    document->ClearPasteList();
    document->SetModifiedFlag(true);
    view->RedrawWholePlan();
    PlanViewHost::Get().UpdateAllBars(false);
    document->RefreshViews();
    return ModeResult::SelectMode;
}

void skPasteMode::Discard(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    const bool shown = !m_hidden;
    m_hidden = 1;
    if (view && shown)
        view->RedrawModeFeedback();
    if (CCorbelDoc* document = view ? view->GetModeDocument() : nullptr)
        document->ClearPasteList();
}

int skPasteMode::OnRButtonUp(CCorbelView* view, int, int, int)
{
    Discard(view);
    return ModeResult::SelectMode;
}

int skPasteMode::OnKeyEscape(CCorbelView* view, int, int)
{
    // The waiting objects go, but the result is 0, not SelectMode. A later move and click reach
    // the empty test in Execute, which then answers SelectMode.
    Discard(view);
    return 0;
}

void skPasteMode::EndMode(CCorbelView* view)
{
    if (view)
        Discard(view);
}

void skPasteMode::GetGuideTexts(QString& first, QString& second)
{
    first = platform::ui::LoadString(kGuide);
    second.clear();
}
