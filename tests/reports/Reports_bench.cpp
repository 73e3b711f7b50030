// The tables of a large layout, built and written as CSV: the attribute table with every column
// for 10,000 parts (also loaded into a table window's grid and drawn), the area and cost table on its three zone levels (20, 200 and 1,000 zones)
// and the floor and zone lists of 1,000 floors and 1,000 zones over 10,000 parts.
#include "support/BenchLayout.h"
#include "support/BenchWidgetsApp.h"

#include "elements/floor/skFloor.h"
#include "elements/zone/skZone.h"
#include "reports/areacost/AreaCostTable.h"
#include "reports/areacost/AreaCostTableSettings.h"
#include "reports/attributes/AttrTable.h"
#include "reports/attributes/AttrTableSettings.h"
#include "reports/lists/FloorListTable.h"
#include "reports/lists/TableSettings.h"
#include "reports/lists/ZoneListTable.h"
#include "reports/table/TableText.h"
#include "reports/table/skTable.h"
#include "reports/window/skTableChild.h"

#include <benchmark/benchmark.h>

namespace {

// Widgets: the attribute table is also shown in its grid.
using benchwidgets::app;

using benchlayout::Layout;

// At 100 to a row these fill 100 rows, so with 1,500 between neighbours the grid measures 150,000
// each way. The area starts 750, half a spacing, before the first part, which puts the parts
// inside the tiles' outer edge.
constexpr int kParts = 10000;
// The parts' grid (100 columns, 1.5 m apart from y = 10 m) is tiled by the floors and zones.
constexpr double kLeft = -750.0, kBottom = 9250.0, kWidth = 150000.0, kHeight = 150000.0;

// Divides the whole area evenly and counts from the lower left. Tile(1, 0, 5, 4) is 30,000 wide
// and 37,500 high and starts at x = -750 + 30,000 = 29,250, y = 9,250.
skPolygon Tile(int column, int row, int columns, int rows)
{
    const double w = kWidth / columns, h = kHeight / rows;
    const double x = kLeft + column * w, y = kBottom + row * h;
    return skPolygon({skPoint(x, y), skPoint(x + w, y), skPoint(x + w, y + h), skPoint(x, y + h)}, 1, 0, 0, 0);
}

// The tiling of columns × rows as floors, or as zones of a level.
void AddTiles(Layout& layout, int columns, int rows, int zoneLevel)
{
    skPrimitiveList& list = *layout.document->GetPrimitiveList();
    CCorbelDoc::RefreshBatch batch(*layout.document);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const QString name = QStringLiteral("区画%1-%2").arg(column).arg(row);
            // A negative level asks for floors; from 0 upwards it is the level given to the zones.
            if (zoneLevel < 0) {
                skFloor::Values values;
                values.name1 = name;
                list.AddTail(new skFloor(Tile(column, row, columns, rows), values));
            } else {
                list.AddTail(new skZone(Tile(column, row, columns, rows), zoneLevel, name));
            }
        }
    batch.Finish();
}

// Called after the timed loop, so writing the text once more for its size costs no measured time.
// A missing table marks the run as failed instead of reporting counters.
void Report(benchmark::State& state, const std::unique_ptr<skTable>& table)
{
    if (!table) {
        state.SkipWithError("no table");
        return;
    }
    state.counters["cells"] = double(table->Rows()) * table->Columns();
    state.counters["csv_bytes"] = double(SeparatedText(*table, ',').size());
}

// Asks for all parts explicitly, so the result does not hang on a selection in the layout.
AttrTableSettings EveryColumnOfAllParts()
{
    AttrTableSettings attributes;
    attributes.items.fill(1);
    attributes.output = AttrTableSettings::AllParts;
    return attributes;
}

void AttributeTableOfEveryColumn(benchmark::State& state)
{
    app();
    Layout layout(kParts, 0, 0);
    const AttrTableSettings attributes = EveryColumnOfAllParts();
    // Kept outside the loop so that the last table can be reported. Assigning the next one frees
    // the previous one within the measured time.
    std::unique_ptr<skTable> table;
    for (auto _ : state) {
        table = BuildAttrTable(*layout.document, TableSettings(), attributes, true);
        benchmark::DoNotOptimize(SeparatedText(*table, ','));
    }
    Report(state, table);
}
BENCHMARK(AttributeTableOfEveryColumn)->Unit(benchmark::kMillisecond);

void AttributeTableShownInItsWindow(benchmark::State& state)
{
    app();
    Layout layout(kParts, 0, 0);
    const AttrTableSettings attributes = EveryColumnOfAllParts();
    for (auto _ : state) {
        // Building the table and the window is left out of the measurement. What counts is loading
        // the grid and drawing it, plus the window's destruction at the end of the pass, since the
        // clock is running again by then.
        state.PauseTiming();
        std::unique_ptr<skTable> table = BuildAttrTable(*layout.document, TableSettings(), attributes, true);
        skTableChild child;
        child.resize(1200, 800);
        state.ResumeTiming();
        child.SetTable(table.release());
        // grab() renders the widget into a pixmap, so the window need not be on screen.
        benchmark::DoNotOptimize(child.grab());
    }
}
// The count is fixed because the library otherwise picks it from the measured time alone, and the
// paused building would then make the run very long.
BENCHMARK(AttributeTableShownInItsWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void AreaCostTableOnThreeLevels(benchmark::State& state)
{
    app();
    Layout layout(kParts, 0, 0);
    // The three levels cover the same ground with 20, 200 and 1,000 zones. Their rows do not nest:
    // a level 0 zone is 37,500 high and a level 1 zone 15,000, so some zones lie across the border
    // of two larger ones.
    AddTiles(layout, 5, 4, 0);
    AddTiles(layout, 20, 10, 1);
    AddTiles(layout, 40, 25, 2);
    AreaCostTableSettings areaCost;
    areaCost.ZoneSum0 = areaCost.ZoneSum1 = areaCost.ZoneSum2 = 1;
    areaCost.Area = areaCost.MaxStorage = areaCost.CurrStorage = areaCost.CapacitySeats = 1;
    std::unique_ptr<skTable> table;
    for (auto _ : state) {
        table = BuildAreaCostTable(*layout.document, TableSettings(), areaCost, true);
        // The builder may return null; Report then turns that into an error once the loop has
        // ended.
        if (table)
            benchmark::DoNotOptimize(SeparatedText(*table, ','));
    }
    Report(state, table);
}
BENCHMARK(AreaCostTableOnThreeLevels)->Unit(benchmark::kMillisecond);

void FloorAndZoneLists(benchmark::State& state)
{
    app();
    Layout layout(kParts, 0, 0);
    // Floors and zones get the same 1,000 outlines and names, so the two lists differ only in the
    // kind of element.
    AddTiles(layout, 40, 25, -1);
    AddTiles(layout, 40, 25, 0);
    skPrimitiveList& list = *layout.document->GetPrimitiveList();
    std::unique_ptr<skTable> floors, zones;
    for (auto _ : state) {
        floors = MakeFloorListTable(list, TableSettings());
        zones = MakeZoneListTable(list, TableSettings());
        benchmark::DoNotOptimize(SeparatedText(*floors, ','));
        benchmark::DoNotOptimize(SeparatedText(*zones, ','));
    }
    // The counters describe the floor list alone; the zone list adds to the time only.
    Report(state, floors);
}
BENCHMARK(FloorAndZoneLists)->Unit(benchmark::kMillisecond);

} // namespace
