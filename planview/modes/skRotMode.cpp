/*
 * Rotates the selection, or makes rotated copies of it, about a clicked centre. OnLButtonDown
 * snaps the click and stores it, Execute checks the angle and the centre, and the derived class's
 * Rotate edits the list. A failed snap keeps the mode waiting for another click; after Execute the
 * select mode takes over.
 */
#include "planview/modes/skRotMode.h"

#include "core/skPrimitiveList.h"
#include "planview/PlanViewHost.h"
#include "planview/commands/SelectionCommands.h"
#include "planview/modes/TransformArithmetic.h"
#include "planview/snap/SnapPoint.h"

#include "platform/ui/Strings.h"

TESSARO_IMPLEMENT_DYNAMIC(skRotMode, skGestureMode)
TESSARO_IMPLEMENT_DYNAMIC(skMoveRotMode, skRotMode)
TESSARO_IMPLEMENT_DYNAMIC(skCopyRotMode, skRotMode)

int skRotMode::OnLButtonDown(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    skPoint point = view->ClientToModel(x, y);
    if (skPrimitiveList* list = view->GetModeList()) {
        SnapList snap;
        snap.Init(DocumentSnapMode(*view), DocumentSnapFilter(*view));
        // SnapPoint works on point in place, so the centre stored below is the snapped position.
        // Without a list there is nothing to snap to, and the raw click is used.
        if (!SnapPoint(view->GetModeGrid(), *list, point, view->GetSnapUnit(), snap)) {
            view->Beep();
            return 0;
        }
    }
    m_centre = point;
    Execute(cview);
    PlanViewHost::Get().UpdateStatusBar();
    return ModeResult::SelectMode;
}

int skRotMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    if (!TransformArithmetic::IsRotationAngle(m_angle) || !TransformArithmetic::IsFinite(m_centre)) {
        view->Beep();
        return ModeResult::SelectMode;
    }
    return Rotate(*view);
}

int skRotMode::OnRButtonUp(CCorbelView*, int, int, int) { return ModeResult::SelectMode; }
int skRotMode::OnKeyEscape(CCorbelView*, int, int) { return ModeResult::SelectMode; }

void skRotMode::GetGuideTexts(QString& first, QString& second)
{
    first = platform::ui::LoadString(38155);
    second.clear();
}

int skMoveRotMode::Rotate(IModeView& view)
{
    if (skPrimitiveList* list = EditStep(view))
        list->RotateSelected(0, m_angle, m_centre);
    CommitGesture(view, true);
    return ModeResult::SelectMode;
}

int skCopyRotMode::Rotate(IModeView& view)
{
    skPrimitiveList* list = EditStep(view);
    if (list) {
        IPlanViewHost& host = PlanViewHost::Get();
        host.SetStatusText(SelectionCommands::ProgressText(36336, 0));
        // The angles count from the originals, so the selection must stay on them until the loop
        // ends; SelectMarked therefore comes after it. With a count of 3 and a step of 0.5 the
        // copies stand at 0.5, 1.0 and 1.5 radians, and the progress reads 33, 66 and 100. A count
        // of 0 skips the loop and with it the division.
        for (int i = 1; i <= m_count; ++i) {
            list->RotateSelected(1, i * m_angle, m_centre);
            host.SetStatusText(SelectionCommands::ProgressText(36336, 100 * i / m_count));
        }
        list->SelectMarked();
    }
    CommitGesture(view, true);
    PlanViewHost::Get().UpdateStatusBar();
    return ModeResult::SelectMode;
}
