#include "planview/commands/FrameCommands.h"

#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/modes/skPaperMode.h"

namespace FrameCommands {

void CenterOnPaper(const DocCommandContext& context)
{
    CCorbelDoc& doc = context.document;
    skPrimitiveList& list = *doc.GetPrimitiveList();
    list.NextStep();
    skRect bounds;
    if (list.GetSelectedBoundsEx(bounds, nullptr) > 0) {
        skPoint centre;
        doc.GetPaper().GetPaperCenter(doc.GetDrawingScale(), centre);
        const skPoint from = bounds.Center();
        list.MoveSelected(0, centre.x - from.x, centre.y - from.y);
    }
    doc.SetModifiedFlag(true);
    DocumentHost::Get().RedrawViews();
    if (context.view)
        context.view->RedrawPlan();
    DocumentHost::Get().RefreshBars(false);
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
}

} // namespace FrameCommands
