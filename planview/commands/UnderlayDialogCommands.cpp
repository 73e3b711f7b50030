/*
 * Asks for numbers in a modal dialog and applies them to the underlay. Each handler first checks
 * that there is something to change, then asks, and touches the document only after OK. Stretching
 * and placing go through one helper that wraps the change between two captures of the picture and
 * records both under a new undo step. Turning is handed to UnderlayTurnCommands, which opens its
 * own step because list objects turn along with the picture.
 */
#include "planview/commands/UnderlayDialogCommands.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "elements/raster/skRaster.h"
#include "planview/CCorbelView.h"
#include "planview/commands/UnderlayTurnCommands.h"
#include "planview/modes/RasterDialogs.h"
#include "planview/modes/UnderlayHistory.h"
#include "platform/ui/MessageBox.h"

namespace UnderlayDialogCommands {

namespace {

// The picture changed in a step of its own, so that undo takes the change back.
template <class Change>
void ChangePicture(const DocCommandContext& context, skRaster& raster, Change change)
{
    CCorbelDoc& doc = context.document;
    skPrimitiveList& list = *doc.GetPrimitiveList();
    // The step must be opened before Record, which files the two captures under the current step;
    // otherwise they would join the previous edit and be undone with it.
    list.NextStep();
    const QByteArray before = UnderlayHistory::Capture(raster);
    change(raster);
    UnderlayHistory::Record(doc, list.GetCurrentStep(), before, UnderlayHistory::Capture(raster));
    doc.SetModifiedFlag(true);
    DocumentHost::Views().RedrawViews();
    if (context.view)
        context.view->RedrawPlan();
}

} // namespace

void OnRotate(const DocCommandContext& context)
{
    const skRaster* raster = context.document.GetRaster();
    // Objects of category zero are enough to turn, so a missing picture alone does not end the
    // command.
    if (!(raster && raster->HasPicture()) && !context.document.GetPrimitiveList()->HasCategoryZeroObject())
        return;
    skRasterRotateDialog dialog(context.view);
    if (dialog.DoModal() != platform::ui::IDOK)
        return;
    UnderlayTurnCommands::Rotate(context, dialog.m_angle);
}

void OnRatio(const DocCommandContext& context)
{
    skRaster* raster = context.document.GetRaster();
    // A raster object can exist without a picture, so both are tested before the user is asked.
    if (!raster || !raster->HasPicture())
        return;
    skRasterRatioDialog dialog(context.view);
    if (dialog.DoModal() != platform::ui::IDOK)
        return;
    ChangePicture(context, *raster, [&](skRaster& r) { r.ScaleImage(dialog.m_x, dialog.m_y); });
}

void OnPlacement(const DocCommandContext& context)
{
    // Unlike the stretch, this needs just the raster object: origin and scale can be set while no
    // picture is loaded.
    skRaster* raster = context.document.GetRaster();
    if (!raster)
        return;
    skRasterPositionDialog dialog(context.view);
    dialog.m_x = raster->m_originX;
    dialog.m_y = raster->m_originY;
    dialog.m_scale = raster->m_scale;
    if (dialog.DoModal() != platform::ui::IDOK)
        return;
    ChangePicture(context, *raster, [&](skRaster& r) { r.SetPlacement(dialog.m_x, dialog.m_y, dialog.m_scale); });
}

void Map(const DocCommandContext& context)
{
    // Each handler keeps its own copy of the context, but the document inside is a reference and
    // must outlive the mapping.
    context.document.MapCommand(DocCmd::UnderlayRotate, [context] { OnRotate(context); });
    context.document.MapCommand(DocCmd::UnderlayRatio, [context] { OnRatio(context); });
    context.document.MapCommand(DocCmd::UnderlayPlacement, [context] { OnPlacement(context); });
}

} // namespace UnderlayDialogCommands
