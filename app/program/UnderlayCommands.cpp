/*
 * Maps three underlay command ids of a document to palette actions, all through one helper, so
 * that the work itself stays with the palette services.
 */
#include "app/program/UnderlayCommands.h"

#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "palettes/PaletteServices.h"
#include "planview/DocumentCommands.h"

namespace {

constexpr unsigned kScanUnderlay = 32965;

void MapAction(CCorbelDoc& document, unsigned id, UnderlayAction action)
{
    // The services are looked up when the command runs, not when it is mapped.
    document.MapCommand(id, [action] { PaletteServices::Get().RunUnderlayAction(action); });
}

} // namespace

void AddUnderlayCommands()
{
    DocumentCommands::AddGroup("underlay", [](const DocCommandContext& context) {
        MapAction(context.document, DocCmd::UnderlayRead, UnderlayAction::LoadFile);
        MapAction(context.document, kScanUnderlay, UnderlayAction::Scan);
        MapAction(context.document, DocCmd::UnderlayErase, UnderlayAction::Erase);
    });
}
