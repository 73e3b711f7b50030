/*
 * Turns a click into one new object on the plan. OnLButtonDown leaves the snapped position in
 * m_point, and ExecuteAt opens the undo step, lets the virtual CreatePoint build the object,
 * prepares it and adds it to the list. Execute runs the same path with the m_point already stored.
 * skPickPointMode replaces just the object built and the guide text.
 */
#include "planview/modes/skPointMode.h"

#include "core/controlpoint/skControlPoint.h"
#include "core/pickpoint/skPickPoint.h"
#include "document/CCorbelDoc.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/snap/SnapPoint.h"
#include "platform/ui/Strings.h"

TESSARO_IMPLEMENT_DYNAMIC(skPointMode, skMode)
TESSARO_IMPLEMENT_DYNAMIC(skPickPointMode, skPointMode)

namespace {

[[maybe_unused]] const bool pointModeRegistered = [] {
    InputModeCommands::SetMaker(InputModeKind::Point, [](CCorbelDoc&, const InputModeRequest&) {
        return std::unique_ptr<skMode>(std::make_unique<skPointMode>());
    });
    InputModeCommands::SetMaker(InputModeKind::PickPoint, [](CCorbelDoc&, const InputModeRequest&) {
        return std::unique_ptr<skMode>(std::make_unique<skPickPointMode>());
    });
    return true;
}();

} // namespace

int skPointMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? view->GetModeList() : nullptr;
    if (!list)
        return 0;
    // Read again at every click, so the user can change between continuous and single input while
    // the mode runs.
    m_continuous = IsContinuousInput(flags);
    SnapList snap;
    snap.Init(DocumentSnapMode(*view), 0);
    m_point = view->ClientToModel(x, y);
    // A wall-specific snap that finds nothing keeps the click as it is.
    SnapPoint(view->GetModeGrid(), *list, m_point, view->GetSnapUnit(), snap);
    const int code = ExecuteAt(*view);
    PlanViewHost::Get().UpdateStatusBar();
    return code;
}

int skPointMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    return view ? ExecuteAt(*view) : 0;
}

int skPointMode::ExecuteAt(IModeView& view)
{
    CCorbelDoc* document = view.GetModeDocument();
    skPrimitiveList* list = EditStep(view);
    if (!document || !list)
        return 0;
    // The owner passed is 0; skPointMode's own CreatePoint ignores it, while the pick point
    // receives it.
    skPrimitive* point = CreatePoint(m_point.x, m_point.y, document->GetCurrentLayer(), 0);
    skRect bounds;
    // Bounds and birth step are set before AddTail, so the list does not receive a half-prepared
    // object.
    point->CalcBounds(bounds, nullptr);
    point->SetBounds(bounds);
    point->SetBornAtLast(*list);
    list->AddTail(point);
    if (m_continuous) {
        CommitGesture(view, false);
        // Continuous input restarts the mode for the next click. If BeginMode answers anything but
        // 1, the select mode takes over.
        return BeginMode() == 1 ? ModeResult::None : ModeResult::SelectMode;
    }
    // The old selection is cleared first, which leaves the new point as the one selected object.
    list->DeselectAll(nullptr);
    point->SelectPrimary();
    CommitGesture(view, false);
    return ModeResult::SelectMode;
}

int skPointMode::OnRButtonUp(CCorbelView*, int, int, int) { return ModeResult::SelectMode; }

int skPointMode::OnKeyEscape(CCorbelView*, int, int) { return ModeResult::SelectMode; }

void skPointMode::GetGuideTexts(QString& first, QString& second)
{
    first = platform::ui::LoadString(38159);
    second.clear();
}

int skPointMode::GetCursorId() { return kCursor; }

skPrimitive* skPointMode::CreatePoint(double x, double y, std::int32_t layer, std::int32_t)
{
    return new skControlPoint(skPoint(x, y), layer);
}

void skPickPointMode::GetGuideTexts(QString& first, QString& second)
{
    first = platform::ui::LoadString(38240);
    second.clear();
}

skPrimitive* skPickPointMode::CreatePoint(double x, double y, std::int32_t layer, std::int32_t owner)
{
    return new skPickPoint(owner, layer, x, y);
}
