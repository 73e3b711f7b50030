/*
 * Turns the underlay picture and the objects of category zero by the same angle within one undo
 * step. The two parts take different routes: the picture is captured before and after and recorded
 * by UnderlayHistory, while the objects are selected and turned by the primitive list. Either part
 * may be missing, but with neither the command ends before a step is opened. The user's selection
 * is lost, because the selection serves as the tool for the turn. Afterwards the view zooms to
 * show everything.
 */
#include "planview/commands/UnderlayTurnCommands.h"

#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "planview/CCorbelView.h"
#include "planview/commands/ZoomCommands.h"
#include "planview/modes/UnderlayHistory.h"
#include "planview/PlanViewHost.h"
#include "platform/ui/Strings.h"
#include "platform/ui/WaitCursor.h"

#include <numbers>

namespace UnderlayTurnCommands {

namespace {

constexpr unsigned kTurningText = 38111; // "回転中..."

} // namespace

// A left turn is positive because angles count counter-clockwise.
void Turn(const DocCommandContext& context, bool left) { Rotate(context, left ? 90.0 : -90.0); }

void Rotate(const DocCommandContext& context, double degrees)
{
    CCorbelDoc& doc = context.document;
    skRaster* raster = doc.GetRaster();
    const bool picture = raster && raster->HasPicture();
    skPrimitiveList& list = *doc.GetPrimitiveList();
    if (!picture && list.HasCategoryZeroObject() == 0)
        return;
    list.NextStep();
    const WaitCursor wait;
    PlanViewHost::Get().SetStatusText(platform::ui::LoadString(kTurningText));
    if (picture) {
        // The picture is no member of the list: its forms around the turn go with the step.
        const QByteArray before = UnderlayHistory::Capture(*raster);
        raster->Rotate(nullptr, degrees);
        UnderlayHistory::Record(doc, list.GetCurrentStep(), before, UnderlayHistory::Capture(*raster));
    }
    // Whatever the user had selected must be dropped first, or RotateSelected would turn it
    // together with the underlay's objects.
    list.DeselectAll(nullptr);
    if (list.SelectCategoryZeroObjects() > 0) {
        skRect bounds;
        list.GetSelectedBoundsEx(bounds, nullptr);
        // The list wants radians where the raster takes degrees: 90 becomes about 1.5708. The
        // centre comes from the bounds of these objects alone, not from the picture.
        list.RotateSelected(0, degrees * std::numbers::pi / 180.0, bounds.Center());
        list.DeselectAll(nullptr);
    }
    // The selection was changed through the list directly, so the document's selection state has
    // to be brought up to date afterwards.
    doc.UpdateSelectionState();
    ZoomCommands::ZoomAll(context);
    doc.SetModifiedFlag(true);
    DocumentHost::Views().RedrawViews();
    if (context.view)
        context.view->RedrawPlan();
    DocumentHost::Views().UpdateStatusBar();
}

void Map(const DocCommandContext& context)
{
    context.document.MapCommand(DocCmd::UnderlayRotateLeft90, [context] { Turn(context, true); });
    context.document.MapCommand(DocCmd::UnderlayRotateRight90, [context] { Turn(context, false); });
}

} // namespace UnderlayTurnCommands
