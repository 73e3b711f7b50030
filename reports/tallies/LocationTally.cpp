/*
 * Turns the counted parts of a document into a finished table. Each part becomes a row of product
 * fields, gets its location names from the point at its centre, and joins the line with equal key
 * fields. The layout's columns decide both which location names keep lines apart and how the lines
 * are sorted. Amounts and the total are worked out once the parts are in, and only then is the
 * table sized and filled.
 */
#include "reports/tallies/LocationTally.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/floor/skFloor.h"
#include "elements/zone/skZone.h"
#include "parts/part/skPart.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "reports/lists/TableNumbers.h"
#include "reports/lists/TableSettings.h"
#include "reports/ReportStrings.h"
#include "reports/table/skTable.h"
#include "reports/tallies/PartCountRows.h"
#include "reports/tallies/ZoneAtPoint.h"

namespace {

// Zero marks a field that is no location, so it adds nothing to the key mask or the sort keys.
unsigned LocationBit(TallyField field)
{
    switch (field) {
    case TallyField::FloorName1: return KeyFloorName1;
    case TallyField::FloorName2: return KeyFloorName2;
    case TallyField::ZoneName: return KeyZoneName;
    case TallyField::AreaName: return KeyAreaName;
    case TallyField::SpaceName: return KeySpaceName;
    default: return 0;
    }
}

// The text of a line's field and whether it is a number (right-aligned).
QString FieldText(const PartCountRow& line, TallyField field, bool& number)
{
    number = true;
    switch (field) {
    case TallyField::UnitPrice: return FormatYen(line.unitPrice);
    case TallyField::Quantity: return QString::number(line.quantity);
    case TallyField::Amount: return FormatYen(line.amount);
    default: break;
    }
    number = false;
    switch (field) {
    case TallyField::Maker: return line.maker;
    case TallyField::ProductName: return line.productName;
    case TallyField::ProductNumber: return line.productNumber;
    default: return LocationField(line, LocationBit(field));
    }
}

// Names the part's location in the line; false when the part stands on no floor or in no zone.
bool Locate(const skPrimitiveList& list, const std::vector<skZone*>& zones, TallyLayout::Locate locate,
            const skPart& part, PartCountRow& line)
{
    // A part is placed by the centre of its bounds alone, however far it reaches over a
    // neighbouring floor or zone.
    skRect bounds;
    part.GetBoundsRect(bounds);
    const skPoint centre = bounds.Center();
    if (locate == TallyLayout::Locate::Floor) {
        double level = 0.0;
        int index = 0;
        const auto* floor = dynamic_cast<const skFloor*>(list.FindTopFloorAt(centre, level, index));
        if (floor) {
            line.floorName1 = floor->m_name1;
            line.floorName2 = floor->m_name2;
        }
        return floor != nullptr;
    }
    return FindZoneAtPoint(zones, centre, line.zoneName, line.areaName, line.spaceName) != nullptr;
}

} // namespace

std::unique_ptr<skTable> BuildLocationTally(CCorbelDoc& document, const TableSettings& settings,
                                            const TallyLayout& layout, double* totalOut)
{
    skPrimitiveList* list = document.GetPrimitiveList();
    if (!list)
        return nullptr;
    // The product fields, price included, are in the key whatever columns are shown, so two lines
    // can look alike when the field that differs has no column.
    unsigned mask = KeyProduct;
    PartCountSortKeys sortKeys{-1, -1, -1};
    std::size_t slot = 0;
    // Each location field takes one mask bit and one sort slot, even when its column appears
    // twice. Columns zone, area, maker give the mask 0x31F and the sort keys 0x100, 0x200 and -1.
    for (const TallyColumn& column : layout.columns)
        if (const unsigned bit = LocationBit(column.field); bit && !(mask & bit)) {
            mask |= bit;
            if (slot < sortKeys.size())
                sortKeys[slot++] = int(bit);
        }
    const std::vector<skZone*> zones =
        layout.locate == TallyLayout::Locate::Zone ? LiveZones(*list) : std::vector<skZone*>();
    PartCountLines lines(mask);
    for (skPart* part : CountedParts(document, layout.shownLayersOnly)) {
        PartCountRow line = ProductRow(*part);
        // Locate stands first in the condition because it also fills in the names, which a layout
        // that keeps unlocated parts needs too.
        if (!Locate(*list, zones, layout.locate, *part, line) && layout.leaveOutUnlocated)
            continue;
        lines.Add(std::move(line));
    }
    if (lines.Lines().empty()) {
        if (layout.reportEmpty)
            AfxMessageBox(list->CountParts() ? IDS_NONE_SELECTED : IDS_NONE_PLACED, platform::ui::MB_OK);
        return nullptr;
    }
    double total = 0.0;
    // Quantities are final only now that the parts have been added. The price is part of the key,
    // so one price holds for a whole line.
    for (PartCountRow& line : lines.Lines()) {
        line.amount = double(line.quantity) * line.unitPrice;
        total += line.amount;
    }
    // Sorting moves lines away from the positions Add has indexed, so no part may be added after
    // it.
    SortPartCountLines(lines.Lines(), sortKeys);
    if (totalOut)
        *totalOut = total;

    const int columns = int(layout.columns.size());
    const bool totalRow = layout.totalColumn >= 0 && layout.totalColumn < columns;
    // One heading row, the lines, and perhaps a total row: 7 lines with a total make 9 rows, and r
    // ends at 8, the last one.
    const int rows = int(lines.Lines().size()) + 1 + (totalRow ? 1 : 0);
    auto table = std::make_unique<skTable>(columns, rows);
    SetUpTable(*table, settings);
    table->SetHeaderFooterRows(1, totalRow ? 1 : 0);
    for (int c = 0; c < columns; ++c) {
        table->SetText(c, 0, layout.columns[c].heading);
        table->AlignCellCenter(c, 0);
    }
    int r = 1;
    for (const PartCountRow& line : lines.Lines()) {
        for (int c = 0; c < columns; ++c) {
            const TallyField field = layout.columns[c].field;
            if (field == TallyField::Empty)
                continue;
            bool number = false;
            table->SetText(c, r, FieldText(line, field, number));
            number ? table->AlignCellRight(c, r) : table->AlignCellLeft(c, r);
        }
        ++r;
    }
    if (totalRow) {
        for (int c = 0; c < 2 && c < columns; ++c)
            table->ClearRightBorder(c, r);
        for (int c = 1; c < 3 && c < columns; ++c)
            table->ClearLeftBorder(c, r);
        table->SetText(layout.totalColumn, r, FormatYen(total));
        table->AlignCellLeft(layout.totalColumn, r);
        // The label goes two columns left of the figure, so it is dropped when there is no such
        // column.
        if (layout.totalColumn >= 2) {
            table->SetText(layout.totalColumn - 2, r, platform::ui::LoadString(IDS_TOTAL));
            table->AlignCellCenter(layout.totalColumn - 2, r);
        }
    }
    table->FitColumnsAndRows();
    return table;
}
