/*
 * Finds the one kind shared by the selected objects and runs that kind's property editor from a
 * table. AddPropertiesCommand registers the command for documents; when it runs, EditProperties
 * asks the plug-ins, then handles parts on their own path and looks the other kinds up in
 * kHandlers. An editor that returns true leads to the modified flag and the redraws.
 */
#include "app/program/PropertiesCommand.h"

#include "app/customizer/PropertyEvents.h"
#include "app/folders/CDlgColorSelect.h"
#include "app/program/DocumentPropertyDefaults.h"
#include "app/program/PartPropertiesCommand.h"
#include "app/program/PropertiesCommandTrack.h"
#include "app/shell/CCorbelApp.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "elements/shell/ColorIndexButtons.h"
#include "elements/ceiling/SlabProperties.h"
#include "elements/controlpoint/PointProperties.h"
#include "elements/dimension/DimensionProperties.h"
#include "elements/door/DoorProperties.h"
#include "elements/floor/FloorProperties.h"
#include "elements/image/ImageProperties.h"
#include "elements/leader/LeaderProperties.h"
#include "elements/pillar/PillarProperties.h"
#include "elements/polygon/PolygonProperties.h"
#include "elements/polyline/LineProperties.h"
#include "elements/room/RoomProperties.h"
#include "elements/selection/PropertyEdit.h"
#include "elements/string/StringProperties.h"
#include "elements/wall/WallProperties.h"
#include "elements/wire/WireProperties.h"
#include "elements/zone/ZoneProperties.h"
#include "parts/island/LayoutProperties.h"
#include "planview/DocumentCommands.h"
#include "planview/PlanViewHost.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr std::uint32_t kPartKind = 64;

enum class Refresh { Plan, Full };

// The kinds with a handler, by the selection's common kind bit.
struct KindHandler
{
    std::uint32_t kind;
    bool (*edit)(const PropertyEditContext& context);
    Refresh refresh;
};

// Rows are matched by equality, so their order does not matter and a mixed selection finds none: a
// polyline (1) with a string (32) gives 33, which has no row. Refresh::Full adds the document's
// RefreshViews to the redraw of the plan.
constexpr KindHandler kHandlers[] = {
    {0x400000, EditRoomProperties, Refresh::Full},
    {8, EditFloorProperties, Refresh::Full},
    {0x200000, EditBeamProperties, Refresh::Full},
    {1024, EditCeilingProperties, Refresh::Full},
    {16, EditPillarProperties, Refresh::Full},
    {0x1000000, EditEllipseProperties, Refresh::Full},
    {0x20000, EditZoneProperties, Refresh::Full},
    {2, EditPolygonProperties, Refresh::Full},
    {4, EditWallProperties, Refresh::Full},
    {2048, EditWireProperties, Refresh::Full},
    {8192, EditLeaderProperties, Refresh::Plan},
    {0x4000, EditPointProperties, Refresh::Plan},
    {0x8000, EditLayoutProperties, Refresh::Full},
    {0x10000, EditTrackProperties, Refresh::Full},
    {1, EditPolylineProperties, Refresh::Plan},
    {32, EditStringProperties, Refresh::Plan},
    {128, EditDoorProperties, Refresh::Full},
    {256, EditDimensionProperties, Refresh::Plan},
    {0x2000000, EditImageProperties, Refresh::Plan},
};

bool CanLockObjects()
{
    // If the application is missing or of another class, locking is not offered.
    auto* app = dynamic_cast<CCorbelApp*>(ModelServices::Application());
    return app && app->GetSettings().canObjectLock != 0;
}

void EditProperties(CCorbelDoc& document, QWidget* parent)
{
    skPrimitiveList* list = document.GetPrimitiveList();
    if (!list)
        return;
    QWidget* mainWindow = parent ? parent->window() : nullptr;
    // The plug-ins are asked before the selection is read, so they can take the command even when
    // nothing is selected.
    if (PropertiesTakenByPlugIn(mainWindow))
        return;
    int count = 0;
    const std::uint32_t kind = list->GetSelectedKindMask(&count, nullptr);
    // Parts have no row in the table and return here, so the modified flag and redraws below are
    // not reached for them.
    if (kind == kPartKind) {
        EditPartProperties(document, mainWindow);
        return;
    }
    const auto handler = std::find_if(std::begin(kHandlers), std::end(kHandlers),
                                      [kind](const KindHandler& row) { return row.kind == kind; });
    if (kind == 0 || handler == std::end(kHandlers))
        return;
    DocumentPropertyDefaults defaults(document.Defaults());
    // False, as after a cancelled dialog, leaves the document unmarked and the views as they were.
    if (!handler->edit({*list, parent, &defaults, CanLockObjects()}))
        return;
    document.SetModifiedFlag(true);
    DocumentHost::Views().RedrawViews();
    PlanViewHost::Get().UpdateAllBars(false);
    if (handler->refresh == Refresh::Full)
        document.RefreshViews();
}

} // namespace

void AddPropertiesCommand()
{
    // Every 3D colour button of the property dialogs chooses through the colour selection.
    ColorIndexButtons::SetChooser(&CDlgColorSelect::Choose);
    DocumentCommands::AddGroup("properties", [](const DocCommandContext& context) {
        CCorbelDoc& document = context.document;
        // The mapped lambda holds a reference to the document, so the mapping must not outlive it.
        // The active window is read when the command runs, not when it is mapped, and may be null.
        document.MapCommand(DocCmd::Properties,
                            [&document] { EditProperties(document, QApplication::activeWindow()); });
    });
}
