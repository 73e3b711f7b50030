/*
 * Turns a finished two-point line into an edit of the selected primitives. Each mode reads its
 * base point from PointAt(0) and its target from PointAt(1), changes the list it gets from
 * EditStep and closes with CommitGesture. The returned ModeResult tells whether the mode stays
 * active.
 */
#include "planview/modes/skAssistModes.h"

#include "core/skPrimitiveList.h"
#include "planview/commands/TransformDialogs.h"

TESSARO_IMPLEMENT_DYNAMIC(skMoveAssistMode, skLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skCopyAssistMode, skLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skMoveAdjustMode, skLineMode)

int skMoveAssistMode::ExecuteLine(IModeView& view)
{
    skPrimitiveList* list = EditStep(view);
    if (list)
        list->DragMoveSelectedByValue(0, PointAt(0), PointAt(1));
    ClearLine();
    CommitGesture(view, true);
    return ModeResult::SelectMode;
}

int skCopyAssistMode::ExecuteLine(IModeView& view)
{
    // The selection stays on the source objects; the line keeps its base point for the next copy.
    skPrimitiveList* list = EditStep(view);
    if (list)
        list->DragMoveSelectedByValue(2, PointAt(0), PointAt(1));
    CommitGesture(view, true);
    return ModeResult::None;
}

int skMoveAdjustMode::ExecuteLine(IModeView& view)
{
    ITransformDialogs::Adjust values;
    // Both offsets start as the drawn one, so just the typed difference is applied: points 3000
    // apart in x with 2500 typed give dx = -500.
    values.beforeX = values.afterX = PointAt(1).x - PointAt(0).x;
    values.beforeY = values.afterY = PointAt(1).y - PointAt(0).y;
    const bool ok = TransformDialogs::Get().AskOffsetAdjust(values);
    ClearLine();
    if (!ok || (values.afterX == values.beforeX && values.afterY == values.beforeY))
        return ModeResult::SelectMode;
    const double dx = values.afterX - values.beforeX;
    const double dy = values.afterY - values.beforeY;
    // NaN compares unequal to everything, so it passes the equality test above and is stopped
    // here.
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        view.Beep();
        return ModeResult::SelectMode;
    }
    if (skPrimitiveList* list = EditStep(view))
        list->MoveSelected(0, dx, dy);
    CommitGesture(view, true);
    return ModeResult::SelectMode;
}
