/*
 * Mirrors the selection, or mirrored copies of it, about an axis set by a single click. BeginMode
 * stores the kind of axis, and OnLButtonDown turns the click into two axis points. Execute and
 * Mirror then edit the list, and the copy flag supplied by the derived class decides between move
 * and copy. A click that finds no axis leaves the mode running, while a finished or refused
 * mirroring returns to the select mode.
 */
#include "planview/modes/skRevMode.h"

#include "core/skPrimitiveList.h"
#include "planview/PlanViewHost.h"
#include "planview/commands/TransformDialogs.h"
#include "planview/modes/SegmentPick.h"
#include "planview/modes/TransformArithmetic.h"

#include "platform/ui/Strings.h"

TESSARO_IMPLEMENT_DYNAMIC(skRevMode, skGestureMode)
TESSARO_IMPLEMENT_DYNAMIC(skMoveRevMode, skRevMode)
TESSARO_IMPLEMENT_DYNAMIC(skCopyRevMode, skRevMode)

using namespace TransformArithmetic;

int skRevMode::BeginMode()
{
    switch (TransformDialogs::Get().AskMirrorAxis()) {
    case 1018:
        m_axisKind = PickedLine;
        return 1;
    case 1019:
        m_axisKind = GridVertical;
        return 1;
    case 1020:
        m_axisKind = GridHorizontal;
        return 1;
    default:
        return 0;
    }
}

int skRevMode::OnLButtonDown(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    const skPoint click = view->ClientToModel(x, y);
    if (m_axisKind == PickedLine) {
        // No line near the click: the mode waits for another one.
        if (!PickSegmentNear(*view, click, m_start, m_end))
            return 0;
    } else {
        const GridSettings grid = view->GetModeGrid();
        const bool vertical = m_axisKind == GridVertical;
        const auto axis = NearestGridAxis(vertical ? click.x : click.y, vertical ? grid.originX : grid.originY,
                                          grid.span);
        if (!axis) {
            view->Beep();
            return 0;
        }
        // The second point lies one unit along the axis, so the two points never coincide. A
        // vertical axis at x = 500 becomes (500, 0) to (500, 1), and Mirror then reads just the x
        // of the first point.
        m_start = vertical ? skPoint(*axis, 0.0) : skPoint(0.0, *axis);
        m_end = vertical ? skPoint(*axis, 1.0) : skPoint(1.0, *axis);
    }
    Execute(cview);
    PlanViewHost::Get().UpdateStatusBar();
    return ModeResult::SelectMode;
}

int skRevMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    return view ? Mirror(*view, CopyFlag()) : 0;
}

int skRevMode::Mirror(IModeView& view, int copyFlag)
{
    // The check stands before EditStep, so a refused axis ends the mode without opening an edit
    // step or committing anything.
    if (!IsMirrorAxis(m_start, m_end)) {
        view.Beep();
        return ModeResult::SelectMode;
    }
    skPrimitiveList* list = EditStep(view);
    if (list) {
        if (m_axisKind == GridVertical)
            list->MirrorSelectedHorizontally(copyFlag, m_start.x);
        else if (m_axisKind == GridHorizontal)
            list->MirrorSelectedVertically(copyFlag, m_start.y);
        else
            list->MirrorSelectedAboutLine(copyFlag, m_start, m_end);
        if (copyFlag)
            list->SelectMarked();
    }
    CommitGesture(view, true);
    return ModeResult::SelectMode;
}

int skRevMode::OnRButtonUp(CCorbelView*, int, int, int) { return ModeResult::SelectMode; }
int skRevMode::OnKeyEscape(CCorbelView*, int, int) { return ModeResult::SelectMode; }

void skRevMode::GetGuideTexts(QString& first, QString& second)
{
    // The order must follow the AxisKind values, which serve as the index: GridVertical is 1 and
    // loads 38164.
    static constexpr unsigned kTexts[] = {38160, 38164, 38163};
    first = platform::ui::LoadString(kTexts[m_axisKind]);
    second.clear();
}
