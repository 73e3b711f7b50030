/*
 * Carries out the drawing frame's commands: centring the selection on the paper, drawing a frame
 * rectangle from dialog values, starting the relayout mode, and loading or saving the template.
 * For the rectangle, InputFrameRect fills the dialog from InitialFrameRect and passes the answer
 * to AddFrameRectangle, which gets its plan coordinates from FrameRectangle. Edits call NextStep
 * before they touch the list, so that their changes form one undo step. Saving goes through a
 * callback that another part of the program installs.
 */
#include "planview/commands/FrameCommands.h"

#include "core/ModelServices.h"
#include "core/skGroup.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "elements/polyline/skPolyline.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/dialogs/skFrameDialogs.h"
#include "planview/modes/skPaperMode.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace FrameCommands {

namespace {

std::function<void()>& TemplateSaver()
{
    // A function-local static is built on first use, so a saver can be installed at any time, even
    // during static initialisation.
    static std::function<void()> saver;
    return saver;
}

// Makes the group counter a number that no object of the list carries: a template's objects
// bring their own group numbers into the plan.
void SkipUsedGroupNumbers(skPrimitiveList& list)
{
    std::int32_t number = ModelState::GroupCounter();
    // The counter can only rise: with a counter of 3 and an object in group 7 it becomes 8, while
    // a counter of 12 stays 12.
    list.ForEach([&](skPrimitive* object) { number = std::max(number, object->m_group + 1); });
    ModelState::SetGroupCounter(number);
}

void InputFrameRect(const DocCommandContext& context)
{
    // The rectangle belongs to frame editing, so the command does nothing outside it, even if it
    // is sent without a menu item.
    if (!DocumentHost::Get().IsFrameEditing())
        return;
    IPlanViewHost& host = PlanViewHost::Get();
    const FrameRectInput initial = InitialFrameRect(context.document.GetPaper(), host.GetFrameSizeRect());
    skFrameRectDialog dialog(context.view);
    dialog.m_width = initial.width;
    dialog.m_height = initial.height;
    dialog.m_left = initial.left;
    dialog.m_top = initial.top;
    dialog.m_right = initial.right;
    dialog.m_bottom = initial.bottom;
    dialog.m_sizeMode = initial.bySize ? 1 : 0;
    if (dialog.DoModal() != platform::ui::IDOK)
        return;
    // Remembered only after OK, so a cancelled dialog leaves the earlier choice between size and
    // margins in place.
    host.SetFrameSizeRect(dialog.m_sizeMode != 0);
    AddFrameRectangle(context, {dialog.m_sizeMode != 0, dialog.m_width, dialog.m_height, dialog.m_left,
                                dialog.m_top, dialog.m_right, dialog.m_bottom});
}

} // namespace

void CenterOnPaper(const DocCommandContext& context)
{
    CCorbelDoc& doc = context.document;
    skPrimitiveList& list = *doc.GetPrimitiveList();
    list.NextStep();
    skRect bounds;
    if (list.GetSelectedBoundsEx(bounds, nullptr) > 0) {
        skPoint centre;
        doc.GetPaper().GetPaperCenter(doc.GetDrawingScale(), centre);
        // The move is the difference of the two centres: with the paper's centre at (5000, 3500)
        // and the bounds' centre at (4200, 3900) the selection moves by (800, -400).
        const skPoint from = bounds.Center();
        list.MoveSelected(0, centre.x - from.x, centre.y - from.y);
        doc.RefreshViews();
    }
    doc.SetModifiedFlag(true);
    DocumentHost::Views().RedrawViews();
    if (context.view)
        context.view->RedrawPlan();
    DocumentHost::Views().RefreshBars(false);
}

FrameRectInput InitialFrameRect(const skPaper& paper, bool bySize)
{
    // The size is rounded down to whole millimetres while the margins stay exact: a width of 420
    // with margins 10.5 and 10 gives 399, not 399.5.
    return {bySize,
            std::floor(paper.m_width - paper.m_marginLeft - paper.m_marginRight),
            std::floor(paper.m_height - paper.m_marginTop - paper.m_marginBottom),
            paper.m_marginLeft,
            paper.m_marginTop,
            paper.m_marginRight,
            paper.m_marginBottom};
}

skRect FrameRectangle(const skPaper& paper, double scale, const FrameRectInput& input)
{
    skPoint c;
    paper.GetPaperCenter(scale, c);
    const double s = scale;
    // By size, the rectangle is always centred: at scale 100 a width of 400 reaches 20000 to
    // either side of c.x.
    if (input.bySize)
        return skRect(c.x - s * input.width / 2, c.y - s * input.height / 2, c.x + s * input.width / 2,
                      c.y + s * input.height / 2);
    const double w = paper.m_width, h = paper.m_height;
    // Each margin is measured from its own paper edge, so unequal margins shift the rectangle off
    // centre. For a width of 420, a left margin of 10 and scale 100, the left side lies at c.x +
    // (10 - 210) * 100 = c.x - 20000. The bottom margin sets the lower y, as y grows upwards.
    return skRect(c.x + (input.left - w / 2) * s, c.y + (input.bottom - h / 2) * s, c.x + (w / 2 - input.right) * s,
                  c.y + (h / 2 - input.top) * s);
}

void AddFrameRectangle(const DocCommandContext& context, const FrameRectInput& input)
{
    CCorbelDoc& doc = context.document;
    skPrimitiveList& list = *doc.GetPrimitiveList();
    list.NextStep();
    // Clears the old selection so that the new group alone is selected at the end.
    list.DeselectAll(nullptr);
    DocumentHost::Views().SetSelectMode();
    const skRect r = FrameRectangle(doc.GetPaper(), doc.GetDrawingScale(), input);
    // Must come before the sides take their number, otherwise they could join a group already in
    // the plan.
    SkipUsedGroupNumbers(list);
    const skPoint corners[] = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
    for (int i = 0; i < 4; ++i) {
        // The modulo closes the outline: for i = 3 the side runs from corner 3 back to corner 0.
        auto* side = new skPolyline(skPaper::kFrameLayer, 0, 2, 0, std::vector<skPoint>{corners[i], corners[(i + 1) % 4]});
        // The counter is not changed inside the loop, so all four sides carry the same group
        // number.
        side->m_group = ModelState::GroupCounter();
        skRect bounds;
        side->CalcBounds(bounds, nullptr);
        side->SetBounds(bounds);
        side->SetBornAtLast(list);
        list.AddTail(side);
    }
    auto* group = new skGroup(&list, skPaper::kFrameLayer, QString());
    group->SetBornAtLast(list);
    group->SelectPrimary();
    list.AddTail(group);
    doc.SetModifiedFlag(true);
    DocumentHost::Views().RedrawViews();
    if (context.view)
        context.view->RedrawPlan();
    DocumentHost::Views().RefreshBars(false);
}

void SetTemplateSaver(std::function<void()> saver)
{
    TemplateSaver() = std::move(saver);
}

void Map(const DocCommandContext& context)
{
    CCorbelDoc& doc = context.document;
    doc.MapCommand(kRelayout, [context] { context.modes.StartMode(std::make_unique<skPaperMode>()); });
    doc.MapCommand(kCenterOnPaper, [context] { CenterOnPaper(context); });
    doc.MapCommand(kLoadTest, [context] {
        context.document.LoadDrawingFrameTemplate();
        if (context.view)
            context.view->RedrawPlan();
    });
    doc.MapCommand(kFrameRectangle, [context] { InputFrameRect(context); });
    // The saver is looked up when the command runs, so it may be installed or replaced after Map.
    // The test is needed because calling an empty std::function throws.
    doc.MapCommand(kSaveTemplate, [] {
        if (TemplateSaver())
            TemplateSaver()();
    });
}

} // namespace FrameCommands
