#include "reports/commands/TableCommands.h"

#include "app/settings/AppSettings.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Strings.h"
#include "reports/commands/TableWindows.h"
#include "reports/lists/FloorListTable.h"
#include "reports/lists/TableSettings.h"
#include "reports/lists/ZoneListTable.h"
#include "reports/table/skTable.h"
#include "reports/tallies/PartsCountTable.h"

namespace {

struct TableCommand
{
    unsigned id;
    TableWindows::Slot slot;
    unsigned title; // string number
    // Builds the table for the document's list (null: nothing to show).
    std::unique_ptr<skTable> (*build)(CCorbelDoc& document, skPrimitiveList& list, const AppSettings& app,
                                      const TableSettings& settings);
    // What the list must hold for the command to be enabled.
    int (skPrimitiveList::*count)() const;
};

std::unique_ptr<skTable> FloorList(CCorbelDoc&, skPrimitiveList& list, const AppSettings&, const TableSettings& settings)
{
    list.ComputePartFootprints();
    return MakeFloorListTable(list, settings);
}

std::unique_ptr<skTable> ZoneList(CCorbelDoc&, skPrimitiveList& list, const AppSettings&, const TableSettings& settings)
{
    list.ComputePartFootprints();
    return MakeZoneListTable(list, settings);
}

std::unique_ptr<skTable> PartsTally(CCorbelDoc& document, skPrimitiveList&, const AppSettings& app,
                                    const TableSettings& settings)
{
    return MakePartsCountTable(document, settings, {app.noMakerTable != 0, app.dispLayerTotal});
}

const TableCommand kCommands[] = {
    {32947, TableWindows::FloorList, 33420, FloorList, &skPrimitiveList::CountFloors},
    {33276, TableWindows::ZoneList, 33421, ZoneList, &skPrimitiveList::CountZones},
    {32949, TableWindows::PartsTally, 33422, PartsTally, &skPrimitiveList::CountParts},
};

} // namespace

void MapTableCommands(CCmdTarget& target, TableCommandContext context)
{
    auto shared = std::make_shared<TableCommandContext>(std::move(context));
    for (const TableCommand& command : kCommands) {
        target.MapCommand(command.id, [shared, command] {
            TableWindows& windows = shared->windows;
            const QString title = platform::ui::LoadString(command.title);
            // The tallies share one window: another tally's table replaces the shown one.
            if (windows.IsOpen(command.slot)) {
                const bool same = windows.Title(command.slot) == title;
                windows.Close(command.slot);
                if (same)
                    return;
            }
            CCorbelDoc* document = shared->document();
            skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
            if (!list)
                return;
            const AppSettings& app = shared->settings;
            const TableSettings settings =
                ReadTableSettings(app.tableFontHeight, app.tableLineSpace, app.floorTableExistCapacitySeats != 0);
            windows.Open(command.slot, title, [&] { return command.build(*document, *list, app, settings); });
        });
        target.MapUpdate(command.id, [shared, command](CCmdUI* ui) {
            CCorbelDoc* document = shared->document();
            const skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
            ui->Enable(shared->assistStep() == 0 && list && (list->*command.count)() > 0);
            const TableWindows& windows = shared->windows;
            ui->SetCheck(windows.IsOpen(command.slot) && windows.Title(command.slot) == platform::ui::LoadString(command.title));
        });
    }
}
