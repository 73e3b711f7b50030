/*
 * Connects the table menu commands to the builders of their tables and to the windows that show
 * them. A row of kCommands gives a command its window slot, title, builder, enabling condition and
 * optional plug-in event, and MapTableCommands makes one run handler and one update handler from
 * each row. Running a command first offers it to the plug-ins, then closes an open window in the
 * slot, and builds a table unless that window was already showing this command's table. The
 * handlers share one CommandState, so choices changed in one run are there for the next.
 */
#include "reports/commands/TableCommands.h"

#include "app/settings/AppSettings.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Strings.h"
#include "reports/areacost/AreaCostTable.h"
#include "reports/areacost/AreaCostTableSettings.h"
#include "reports/attributes/AttrTable.h"
#include "reports/attributes/AttrTableSettings.h"
#include "reports/commands/TableWindows.h"
#include "reports/fieldsets/FieldSets.h"
#include "reports/lists/FloorListTable.h"
#include "reports/lists/TableSettings.h"
#include "reports/lists/ZoneListTable.h"
#include "reports/table/skTable.h"
#include "reports/tallies/FixturesTally.h"
#include "reports/tallies/PartCountTableSettings.h"
#include "reports/tallies/PartCountTallies.h"
#include "reports/tallies/PartsCountTable.h"

namespace {

// Held by the handlers through a shared pointer. The builders get the settings members by
// reference, so a dialog's new choices stay here between runs.
struct CommandState
{
    TableCommandContext context;
    PartCountTableSettings partCount;
    AreaCostTableSettings areaCost;
    AttrTableSettings attributes;
};

// One menu command. The slot and title together identify its table, since several commands may use
// the same slot; titles within a slot must therefore differ.
struct TableCommand
{
    unsigned id;
    TableWindows::Slot slot;
    unsigned title; // string number
    // Builds the table for the document's list (null: nothing to show).
    std::unique_ptr<skTable> (*build)(CommandState& state, CCorbelDoc& document, skPrimitiveList& list,
                                      const TableSettings& settings);
    // What the list must hold for the command to be enabled.
    bool (*available)(const skPrimitiveList& list);
    // The plug-in event raised before the table is shown (0: none).
    int plugInEvent = 0;
};

constexpr int kOnShowPartsTable = 30;
constexpr int kOnShowZonePartsTable = 31;
constexpr int kOnShowFloorPartsTable = 32;
// Has no row in kCommands, because no builder here makes its table.
constexpr unsigned kFixtureNumberTable = 40123;
// The table window without a table: "表ウィンドウ".
constexpr unsigned kTableWindow = 32974;
constexpr unsigned kTableWindowTitle = 33419;

// For commands that need nothing in the list. The update handler still requires a document with a
// list.
bool Always(const skPrimitiveList&) { return true; }
bool HasFloors(const skPrimitiveList& list) { return list.CountFloors() > 0; }
bool HasZones(const skPrimitiveList& list) { return list.CountZones() > 0; }
bool HasParts(const skPrimitiveList& list) { return list.CountParts() > 0; }
bool HasFloorsAndParts(const skPrimitiveList& list) { return HasFloors(list) && HasParts(list); }
bool HasZonesAndParts(const skPrimitiveList& list) { return HasZones(list) && HasParts(list); }

// The footprints are computed on each build, before the list goes to the table builder.
std::unique_ptr<skTable> FloorList(CommandState&, CCorbelDoc&, skPrimitiveList& list, const TableSettings& settings)
{
    list.ComputePartFootprints();
    return MakeFloorListTable(list, settings);
}

std::unique_ptr<skTable> ZoneList(CommandState&, CCorbelDoc&, skPrimitiveList& list, const TableSettings& settings)
{
    list.ComputePartFootprints();
    return MakeZoneListTable(list, settings);
}

std::unique_ptr<skTable> PartsTally(CommandState& state, CCorbelDoc& document, skPrimitiveList&,
                                    const TableSettings& settings)
{
    const AppSettings& app = state.context.settings;
    return MakePartsCountTable(document, settings, {app.noMakerTable != 0, app.dispLayerTotal});
}

// Unlike PartsTally, the floor and zone tallies also take the path of the field set file in the
// common data directory.
std::unique_ptr<skTable> FloorTally(CommandState& state, CCorbelDoc& document, skPrimitiveList&,
                                    const TableSettings& settings)
{
    const AppSettings& app = state.context.settings;
    return MakePartsCountByFloorTable(document, settings, fieldsets::FieldSetFilePath(app.commonDataDir),
                                      app.dispLayerTotal);
}

std::unique_ptr<skTable> ZoneTally(CommandState& state, CCorbelDoc& document, skPrimitiveList&,
                                   const TableSettings& settings)
{
    const AppSettings& app = state.context.settings;
    return MakePartsCountByZoneTable(document, settings, fieldsets::FieldSetFilePath(app.commonDataDir),
                                     app.dispLayerTotal);
}

// The edition type counts as 0 when the context supplies no function for it; AreaCost and
// Attributes do the same.
std::unique_ptr<skTable> Fixtures(CommandState& state, CCorbelDoc& document, skPrimitiveList&,
                                  const TableSettings& settings)
{
    const TableCommandContext& context = state.context;
    return MakeMultiFilePartsCountTable(document, settings, state.partCount,
                                        {context.editionType ? context.editionType() : 0,
                                         context.settings.dispLayerTotal, context.multiFile});
}

std::unique_ptr<skTable> AreaCost(CommandState& state, CCorbelDoc& document, skPrimitiveList&,
                                  const TableSettings& settings)
{
    const TableCommandContext& context = state.context;
    return MakeAreaCostTable(document, settings, state.areaCost,
                             {context.editionType ? context.editionType() : 0, context.multiFile});
}

// Serves two commands, 40081 and 32948. They share the stored choices but have separate slots, so
// both windows can be open at once.
std::unique_ptr<skTable> Attributes(CommandState& state, CCorbelDoc& document, skPrimitiveList&,
                                    const TableSettings& settings)
{
    const TableCommandContext& context = state.context;
    return MakeAttrTable(document, settings, state.attributes,
                         {context.editionType ? context.editionType() : 0, context.multiFile});
}

// Rows that leave out the last field raise no plug-in event. The three PartsTally rows share a
// window: with 32949 shown, running 33277 replaces its table by the floor tally.
const TableCommand kCommands[] = {
    {32947, TableWindows::FloorList, 33420, FloorList, HasFloors},
    {33276, TableWindows::ZoneList, 33421, ZoneList, HasZones},
    {32949, TableWindows::PartsTally, 33422, PartsTally, HasParts},
    {33277, TableWindows::PartsTally, 33424, FloorTally, HasFloorsAndParts, kOnShowFloorPartsTable},
    {33086, TableWindows::PartsTally, 33423, ZoneTally, HasZonesAndParts, kOnShowZonePartsTable},
    {40077, TableWindows::AreaCost, 39062, AreaCost, Always},
    {40082, TableWindows::FixturesTally, 39063, Fixtures, Always},
    {40081, TableWindows::AttrTable, 39064, Attributes, Always},
    {32948, TableWindows::PartInformation, 33425, Attributes, HasParts},
};

} // namespace

// `document` and `assistStep` in the context are called without a test and must be set;
// `editionType`, `plugIns.raise` and `plugIns.listens` may be empty.
void MapTableCommands(CCmdTarget& target, TableCommandContext context)
{
    // Each handler holds a reference to this state, so it lives as long as the target keeps the
    // handlers. The stored choices are read once, here, and not again when a command runs.
    auto shared = std::make_shared<CommandState>(CommandState{std::move(context), {}, {}, {}});
    LoadPartCountTableSettings(shared->partCount);
    shared->areaCost.Load();
    shared->attributes.Load();
    for (const TableCommand& command : kCommands) {
        target.MapCommand(command.id, [shared, command] {
            const PlugInTableEvents& plugIns = shared->context.plugIns;
            // A plug-in that returns true has taken over the command. This comes before the window
            // is touched, so a table already open in the slot stays as it is.
            if (command.plugInEvent && plugIns.raise && plugIns.raise(command.plugInEvent))
                return;
            TableWindows& windows = shared->context.windows;
            const QString title = platform::ui::LoadString(command.title);
            // The tallies share one window: another tally's table replaces the shown one.
            if (windows.IsOpen(command.slot)) {
                // The title tells a second run of the same command from another command of the
                // slot. Running 33086 twice opens the zone tally and closes it again; running
                // 33277 in between finds a different title, closes the window and goes on to
                // build.
                const bool same = windows.Title(command.slot) == title;
                windows.Close(command.slot);
                if (same)
                    return;
            }
            CCorbelDoc* document = shared->context.document();
            skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
            // The old window is already closed here, so without a list the slot simply stays
            // empty.
            if (!list)
                return;
            const AppSettings& app = shared->context.settings;
            const TableSettings settings =
                ReadTableSettings(app.tableFontHeight, app.tableLineSpace, app.floorTableExistCapacitySeats != 0);
            // The builder refers to local variables of this handler, so it must not be kept for
            // use after Open returns.
            windows.Open(command.slot, title, [&] { return command.build(*shared, *document, *list, settings); });
        });
        target.MapUpdate(command.id, [shared, command](CCmdUI* ui) {
            CCorbelDoc* document = shared->context.document();
            const skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
            // The list is tested before `available` dereferences it. While the assist step is not
            // 0 the command is disabled whatever the list holds.
            ui->Enable(shared->context.assistStep() == 0 && list && command.available(*list));
            const TableWindows& windows = shared->context.windows;
            // An open slot is not enough for the check mark: with the floor tally shown, 32949 and
            // 33086 use the same slot but must stay unchecked.
            ui->SetCheck(windows.IsOpen(command.slot) && windows.Title(command.slot) == platform::ui::LoadString(command.title));
        });
    }
    // Passes an empty builder, so this window opens without a document or a list. Its update
    // handler sets only the check mark and leaves enabling alone.
    target.MapCommand(kTableWindow, [shared] {
        shared->context.windows.Toggle(TableWindows::TableWindow, platform::ui::LoadString(kTableWindowTitle), {});
    });
    target.MapUpdate(kTableWindow, [shared](CCmdUI* ui) {
        ui->SetCheck(shared->context.windows.IsOpen(TableWindows::TableWindow));
    });
    // Only a plug-in shows this table: without one that takes the event the command is grey.
    target.MapCommand(kFixtureNumberTable, [shared] {
        // The result is ignored, as there is no table of the program's own to fall back on.
        if (shared->context.plugIns.raise)
            shared->context.plugIns.raise(kOnShowPartsTable);
    });
    target.MapUpdate(kFixtureNumberTable, [shared](CCmdUI* ui) {
        const PlugInTableEvents& plugIns = shared->context.plugIns;
        // Asks only whether a plug-in listens for the event, without raising it, since updating
        // the menu must not show the table.
        ui->Enable(shared->context.assistStep() == 0 && shared->context.document() && plugIns.listens &&
                   plugIns.listens(kOnShowPartsTable));
    });
}
