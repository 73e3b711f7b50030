/*
 * Translates two kinds of column choice, a field set's list of indexes and the fixtures settings'
 * switches, into one TallyLayout, and hands that to BuildLocationTally, which does the counting.
 * The field set tallies first ask for the fields in a dialog and give null when it is not
 * confirmed. Their layouts leave out parts without a location, while the fixtures layout keeps
 * them with empty names.
 */
#include "reports/tallies/PartCountTallies.h"

#include "elements/zone/skZone.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "reports/fieldsets/FieldSets.h"
#include "reports/fieldsets/skFieldSetDialog.h"
#include "reports/ReportStrings.h"
#include "reports/table/skTable.h"
#include "reports/tallies/PartCountTableSettings.h"

#include <algorithm>

namespace {

// The fields of the field set kinds, by index; the location names come first.
TallyField FieldOfSet(int kind, int field)
{
    static const TallyField floor[] = {TallyField::FloorName1, TallyField::FloorName2};
    static const TallyField zone[] = {TallyField::ZoneName, TallyField::AreaName, TallyField::SpaceName};
    static const TallyField product[] = {TallyField::Maker,    TallyField::ProductName, TallyField::ProductNumber,
                                         TallyField::UnitPrice, TallyField::Quantity,   TallyField::Amount};
    // Zone sets begin with three location names and floor sets with two, so the same index differs
    // by kind: 4 is the product name in a zone set but the product number in a floor set.
    const int locations = kind == fieldsets::ZoneTally ? 3 : 2;
    if (field < locations)
        return kind == fieldsets::ZoneTally ? zone[field] : floor[field];
    field -= locations;
    // An index past the six product fields gives a blank column.
    return field < 6 ? product[field] : TallyField::Empty;
}

std::unique_ptr<skTable> RunFieldSetTally(int kind, CCorbelDoc& document, const TableSettings& settings,
                                          const QString& fieldSetFile, bool shownLayersOnly)
{
    skFieldSetDialog dialog(kind, fieldSetFile);
    if (dialog.DoModal() != platform::ui::IDOK)
        return nullptr;
    return BuildLocationTally(document, settings, FieldSetLayout(kind, dialog.m_fields, dialog.m_total, shownLayersOnly));
}

} // namespace

TallyLayout FieldSetLayout(int kind, const std::vector<int>& fields, bool total, bool shownLayersOnly)
{
    TallyLayout layout;
    layout.locate = kind == fieldsets::ZoneTally ? TallyLayout::Locate::Zone : TallyLayout::Locate::Floor;
    layout.shownLayersOnly = shownLayersOnly;
    for (const int field : fields) {
        const TallyField column = FieldOfSet(kind, field);
        // The size before the append is this column's index. If the amount is chosen twice, the
        // total stands under the first.
        if (column == TallyField::Amount && total && layout.totalColumn < 0)
            layout.totalColumn = int(layout.columns.size());
        layout.columns.push_back(
            {column, column == TallyField::Empty ? QString() : fieldsets::FieldLabel(kind, field)});
    }
    return layout;
}

TallyLayout FixturesLayout(const PartCountTableSettings& tally, bool shownLayersOnly, bool reportEmpty)
{
    using platform::ui::LoadString;
    TallyLayout layout;
    layout.leaveOutUnlocated = false;
    layout.shownLayersOnly = shownLayersOnly;
    layout.reportEmpty = reportEmpty;
    // With both kinds on, the floor would win here while Normalize lets the zone win, so settings
    // should be normalized before they arrive.
    if (tally.Floor) {
        layout.locate = TallyLayout::Locate::Floor;
        layout.columns.push_back({TallyField::FloorName1, LoadString(IDS_FLOOR_NAME1)});
        layout.columns.push_back({TallyField::FloorName2, LoadString(IDS_FLOOR_NAME2)});
    } else {
        const std::int32_t levels[] = {tally.Zone0, tally.Zone1, tally.Zone2};
        const TallyField names[] = {TallyField::ZoneName, TallyField::AreaName, TallyField::SpaceName};
        // Any mix of levels may be on. Only those shown become part of the line key, so with the
        // area off, equal products in different areas of a zone share a line.
        for (int level = 0; level < 3; ++level)
            if (levels[level])
                layout.columns.push_back({names[level], GetZoneLevelName(level) + LoadString(IDS_NAME)});
    }
    // The array order is the column order. With zone, maker, quantity, amount and total on, the
    // amount is column 3 and totalColumn becomes 3.
    const std::pair<std::int32_t, TallyColumn> items[] = {
        {tally.Maker, {TallyField::Maker, LoadString(IDS_MAKER)}},
        {tally.ProductName, {TallyField::ProductName, LoadString(IDS_PRODUCT_NAME)}},
        {tally.ProductNumber, {TallyField::ProductNumber, LoadString(IDS_PRODUCT_NUMBER)}},
        {tally.Price, {TallyField::UnitPrice, LoadString(IDS_UNIT_PRICE)}},
        {tally.Count, {TallyField::Quantity, LoadString(IDS_QUANTITY)}},
        {tally.Sum, {TallyField::Amount, LoadString(IDS_AMOUNT)}},
    };
    for (const auto& [on, column] : items) {
        if (!on)
            continue;
        // The total stands under the amounts, in a row of its own: only with the amounts shown.
        if (column.field == TallyField::Amount && tally.Total)
            layout.totalColumn = int(layout.columns.size());
        layout.columns.push_back(column);
    }
    return layout;
}

std::unique_ptr<skTable> BuildPartCountTable(CCorbelDoc& document, const TableSettings& settings,
                                             const PartCountTableSettings& tally, bool shownLayersOnly,
                                             bool reportEmpty)
{
    // The sum is not asked for here; a total row, if chosen, is filled in by BuildLocationTally
    // itself.
    return BuildLocationTally(document, settings, FixturesLayout(tally, shownLayersOnly, reportEmpty));
}

std::unique_ptr<skTable> MakePartsCountByFloorTable(CCorbelDoc& document, const TableSettings& settings,
                                                    const QString& fieldSetFile, bool shownLayersOnly)
{
    // The empty-tally message stays on by default for this layout, so null can mean a cancelled
    // dialog or, after the message, no counted part.
    return RunFieldSetTally(fieldsets::FloorTally, document, settings, fieldSetFile, shownLayersOnly);
}

std::unique_ptr<skTable> MakePartsCountByZoneTable(CCorbelDoc& document, const TableSettings& settings,
                                                   const QString& fieldSetFile, bool shownLayersOnly)
{
    return RunFieldSetTally(fieldsets::ZoneTally, document, settings, fieldSetFile, shownLayersOnly);
}
