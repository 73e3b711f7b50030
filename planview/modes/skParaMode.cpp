/*
 * Turns two clicks into an offset perpendicular to a picked segment. The first click stores the
 * segment's ends and raises m_step; the second stores the side in m_click and runs Execute, which
 * scales the normal by m_distance and hands the vector to the derived class's Offset. Moving
 * applies it once, copying applies its multiples up to m_count.
 */
#include "planview/modes/skParaMode.h"

#include "core/skPrimitiveList.h"
#include "planview/PlanViewHost.h"
#include "planview/commands/SelectionCommands.h"
#include "planview/modes/SegmentPick.h"
#include "planview/modes/TransformArithmetic.h"

#include "platform/ui/Strings.h"

#include <cmath>

TESSARO_IMPLEMENT_DYNAMIC(skParaMode, skGestureMode)
TESSARO_IMPLEMENT_DYNAMIC(skParaMoveMode, skParaMode)
TESSARO_IMPLEMENT_DYNAMIC(skParaCopyMode, skParaMode)

using namespace TransformArithmetic;

int skParaMode::OnLButtonDown(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    const skPoint click = view->ClientToModel(x, y);
    if (m_step == 0) {
        skPoint a;
        skPoint b;
        // A click that finds no usable segment leaves m_step at 0, so the next click tries again.
        if (PickSegmentNear(*view, click, a, b) && IsMirrorAxis(a, b)) {
            m_lineStart = a;
            m_lineEnd = b;
            m_step = 1;
        }
        return 0;
    }
    m_click = click;
    Execute(cview);
    PlanViewHost::Get().UpdateStatusBar();
    return ModeResult::SelectMode;
}

int skParaMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    const auto normal = ParallelOffsetNormal(m_lineStart, m_lineEnd, m_click);
    // Without a normal, or with an infinite or NaN distance, the mode ends with a beep before
    // Offset can edit anything. Otherwise a normal of (0, 1) and a distance of 500 give the offset
    // (0, 500).
    if (!normal || !std::isfinite(m_distance)) {
        view->Beep();
        return ModeResult::SelectMode;
    }
    return Offset(*view, skPoint(normal->x * m_distance, normal->y * m_distance));
}

int skParaMoveMode::Offset(IModeView& view, const skPoint& offset)
{
    if (skPrimitiveList* list = EditStep(view))
        list->MoveSelected(0, offset.x, offset.y);
    CommitGesture(view, true);
    return ModeResult::SelectMode;
}

int skParaCopyMode::Offset(IModeView& view, const skPoint& offset)
{
    if (skPrimitiveList* list = EditStep(view)) {
        IPlanViewHost& host = PlanViewHost::Get();
        host.SetStatusText(SelectionCommands::ProgressText(36339, 0));
        // With m_count 3 and offset (0, 500) the copies go to 500, 1000 and 1500, and the progress
        // shows 33, 66 and 100. A count below 1 skips the loop, and with it the division.
        for (int i = 1; i <= m_count; ++i) {
            list->MoveSelected(1, i * offset.x, i * offset.y);
            host.SetStatusText(SelectionCommands::ProgressText(36339, 100 * i / m_count));
        }
        list->SelectMarked();
    }
    CommitGesture(view, true);
    PlanViewHost::Get().UpdateStatusBar();
    return ModeResult::SelectMode;
}

int skParaMode::OnRButtonUp(CCorbelView*, int, int, int) { return ModeResult::SelectMode; }
int skParaMode::OnKeyEscape(CCorbelView*, int, int) { return ModeResult::SelectMode; }

void skParaMode::GetGuideTexts(QString& first, QString& second)
{
    first = platform::ui::LoadString(m_step == 0 ? 38149 : DirectionGuide());
    second.clear();
}
