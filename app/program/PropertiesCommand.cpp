#include "app/program/PropertiesCommand.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "elements/floor/FloorProperties.h"
#include "elements/room/RoomProperties.h"
#include "planview/DocumentCommands.h"
#include "planview/PlanViewHost.h"

#include <QApplication>

#include <cstdint>

namespace {

// The selection's common kind bits of the kinds edited here.
constexpr std::uint32_t kRoomKind = 0x400000;
constexpr std::uint32_t kFloorKind = 8;

void EditProperties(CCorbelDoc& document, QWidget* parent)
{
    skPrimitiveList* list = document.GetPrimitiveList();
    if (!list)
        return;
    int count = 0;
    const std::uint32_t kind = list->GetSelectedKindMask(&count, nullptr);
    bool changed = false;
    if (kind == kRoomKind)
        changed = EditRoomProperties(*list, parent);
    else if (kind == kFloorKind)
        changed = EditFloorProperties(*list, parent);
    if (!changed)
        return;
    document.SetModifiedFlag(true);
    DocumentHost::Get().RedrawViews();
    PlanViewHost::Get().UpdateAllBars(false);
    document.RefreshViews();
}

} // namespace

void AddPropertiesCommand()
{
    DocumentCommands::AddGroup("properties", [](const DocCommandContext& context) {
        CCorbelDoc& document = context.document;
        document.MapCommand(DocCmd::Properties,
                            [&document] { EditProperties(document, QApplication::activeWindow()); });
    });
}
