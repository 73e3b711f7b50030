/*
 * Builds the table with one row per part and one column per chosen attribute, the floor taking
 * two. MakeAttrTable runs the dialog and then builds one table or starts the run over several
 * files. BuildAttrTable asks PartRow for each counted part's cells, and PartRow uses LookedAt to
 * blank items that do not concern the part and ItemCells to fetch the rest. Each cell carries a
 * flag telling whether it is filled, and the listing rule uses those flags to keep or drop the
 * row. The rows are collected before the table is made, because their number sets its height.
 */
#include "reports/attributes/AttrTable.h"

#include "core/util/NumberText.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/zone/skZone.h"
#include "parts/part/PartAccounting.h"
#include "parts/part/PartPlaceIndex.h"
#include "parts/part/skPart.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "reports/attributes/AttrTableSettings.h"
#include "reports/attributes/PartAccountingFigures.h"
#include "reports/attributes/skAttrTableDialog.h"
#include "reports/lists/TableSettings.h"
#include "reports/table/skTable.h"
#include "reports/tallies/PartCountRows.h"

#include <optional>

namespace {

using S = AttrTableSettings;
using platform::ui::LoadString;

enum : unsigned {
    IDS_WATT = 38000,
    IDS_YEN = 38001,
    IDS_FM = 39074,
    IDS_YEARS = 39082,
    IDS_PERCENT = 39083,
    IDS_MONTHS = 39130,
    IDS_NO_COLUMN = 38441,
    IDS_NO_ATTR_SELECTED = 38414,
    IDS_NO_ATTR_PLACED = 38415,
    IDS_NOTHING_TOTALLED = 39158,
};

// The headings by item; the floor's two.
const unsigned kHeadings[S::ItemCount] = {
    35700, 35701, 35702, 38032, 35606, 35607, 35608, 35609, 40137, 35611, 35612, 35506, 35513, 35512, 39040, 35610,
    35500, 35501, 35502, 35503, 38034, 38035, 38036, 35509, 35510, 35505, 35511, 39076, 39077, 39078, 39079, 39085,
    39081, 39118, 39119, 39120, 39121, 39122, 39123, 39124, 39136, 39125, 39126, 39127, 39128, 39129,
};
// The floor item has two columns, and kHeadings holds only one heading per item.
constexpr unsigned kSecondFloorHeading = 38033;

// The attribute codes of the user texts, Division to Remark.
const std::int32_t kUserTextCodes[] = {1, 2, 3, 4, 5, 8, 9, 10, 11, 6, 42};
// The part's other text.
constexpr std::int32_t kInnerCode = 7;

// A cell's text with what the table needs to know about it: `kind` chooses the alignment, and
// `set` tells the listing rule whether the item counts as filled. The two are independent of the
// text, so a cell can show something and still count as unfilled.
struct Cell
{
    enum Kind { Text, Number, Date };
    QString text;
    Kind kind = Text;
    bool set = false;
};

QString Figure(double value, int decimals, unsigned unit)
{
    QString text;
    FormatNumberGrouped(text, decimals, value, LoadString(unit));
    return text;
}

Cell TextCell(const QString& text) { return {text, Cell::Text, !text.isEmpty()}; }
// A zero still gets its text with the unit, but does not count as filled.
Cell NumberCell(double value, int decimals, unsigned unit) { return {Figure(value, decimals, unit), Cell::Number, value != 0}; }

Cell DateCell(const skPart& part)
{
    // All three parts of the date must be non-zero. 2021, 4 and 1 give 2021/04/01; if any is 0 the
    // cell shows "-" and counts as unfilled.
    if (part.m_acquisitionYear && part.m_acquisitionMonth && part.m_acquisitionDay)
        return {QString::asprintf("%04d/%02d/%02d", part.m_acquisitionYear, part.m_acquisitionMonth,
                                  part.m_acquisitionDay),
                Cell::Date, true};
    return {QStringLiteral("-"), Cell::Date, false};
}

Cell MethodCell(const skPart& part)
{
    // Without an accounting object the text stays empty, yet the cell counts as filled when the
    // part has a method.
    const IPartAccounting* accounting = GetPartAccounting();
    return {accounting ? accounting->GetDepreciationMethodText(part) : QString(), Cell::Text,
            part.m_depreciationMethod != 0};
}

// Methods 5 to 8 are leases. 6 to 8 also pass HasDepreciationSchedule, so such a part concerns
// both groups.
bool IsLease(const skPart& part) { return part.m_depreciationMethod >= 5 && part.m_depreciationMethod <= 8; }

bool HasDepreciationSchedule(const skPart& part)
{
    // Method 5 is a lease without a schedule, and 0 and 4 belong to neither group.
    const std::int32_t method = part.m_depreciationMethod;
    return (method >= 1 && method <= 3) || (method >= 6 && method <= 8);
}

// The cells of one item (two for the floor).
std::vector<Cell> ItemCells(int item, skPart& part, const PartPlaceIndex& places)
{
    QString a, b;
    switch (item) {
    case S::Zone: return {TextCell(places.ZoneName(part, skZone::LevelZone))};
    case S::Area: return {TextCell(places.ZoneName(part, skZone::LevelArea))};
    case S::Space: return {TextCell(places.ZoneName(part, skZone::LevelSpace))};
    case S::Floor: {
        places.FloorNames(part, a, b);
        Cell first = TextCell(a), second = TextCell(b);
        // Both floor cells share one flag, because PartRow looks only at the first: a part with
        // just the second floor name must still count as filled.
        first.set = second.set = first.set || second.set;
        return {first, second};
    }
    case S::ManagementID: return {TextCell(part.GetManagementID())};
    case S::Maker: return {TextCell(part.GetMakerCopy())};
    case S::ProductName: return {TextCell(part.GetName1Copy())};
    case S::ProductNumber: return {TextCell(part.GetProductNumberCopy())};
    case S::Spec: return {TextCell(part.GetSpecText())};
    case S::Etc1: return {TextCell(part.GetRemarks1Copy())};
    case S::Etc2: return {TextCell(part.GetRemarks2Copy())};
    case S::Inner: return {TextCell(part.GetAttrText(kInnerCode))};
    case S::Cost: return {NumberCell(part.m_price, 0, IDS_YEN)};
    case S::Watt: return {NumberCell(part.m_watt, 0, IDS_WATT)};
    case S::CurrStorage: return {NumberCell(part.m_currentStorage, 2, IDS_FM)};
    case S::MaxStorage: return {NumberCell(part.GetStorageSize(), 2, IDS_FM)};
    case S::OriginalCost:
    case S::LeaseOriginalCost: return {NumberCell(part.m_acquisitionPrice, 0, IDS_YEN)};
    case S::Acquisition:
    case S::LeaseAcquisition: return {DateCell(part)};
    case S::Method:
    case S::LeaseMethod: return {MethodCell(part)};
    case S::UsefulLife: return {NumberCell(part.m_usefulLife, 0, IDS_YEARS)};
    case S::SalvageValue: {
        Cell cell = NumberCell(part.m_residualPercent, 0, IDS_PERCENT);
        // A residual of 0 is shown as an empty cell instead of a zero.
        if (part.m_residualPercent == 0)
            cell.text.clear();
        // Always counted as filled, so a residual of 0 does not drop the part when every item has
        // to be set.
        cell.set = true;
        return {cell};
    }
    case S::BookValue: {
        Cell cell = NumberCell(AccountingFigure(part, CodeBookValue), 0, IDS_YEN);
        // A book value of 0 is a valid result and counts as filled, unlike the same figure under
        // LeaseBookValue.
        cell.set = true;
        return {cell};
    }
    case S::LeaseTerm: return {NumberCell(part.m_leaseMonths, 0, IDS_MONTHS)};
    case S::LeaseRate: return {NumberCell(part.m_leaseRate, 3, IDS_PERCENT)};
    case S::LeaseMonthly: return {NumberCell(AccountingFigure(part, CodeMonthlyLeaseFee), 0, IDS_YEN)};
    case S::LeaseTotal: return {NumberCell(AccountingFigure(part, CodeLeaseTotal), 0, IDS_YEN)};
    case S::LeaseRestTerm: return {NumberCell(AccountingFigure(part, CodeRemainingMonths), 0, IDS_MONTHS)};
    case S::Unlease: return {NumberCell(AccountingFigure(part, CodeRemainingLease), 0, IDS_YEN)};
    case S::TotalDep: return {NumberCell(AccountingFigure(part, CodeAccumulatedDepreciation), 0, IDS_YEN)};
    case S::LeaseAsset: return {NumberCell(AccountingFigure(part, CodeLeaseAsset), 0, IDS_YEN)};
    case S::LeaseLiability: return {NumberCell(AccountingFigure(part, CodeLeaseLiability), 0, IDS_YEN)};
    case S::LeaseBookValue: return {NumberCell(AccountingFigure(part, CodeBookValue), 0, IDS_YEN)};
    // Items without a case of their own fall through to the user texts. They are found by their
    // distance from Division, so these items must follow each other in the order of
    // kUserTextCodes; any other new item needs a case above, or the index would leave the array.
    default: break;
    }
    // The user texts, Division to Remark.
    return {TextCell(part.GetAttrText(kUserTextCodes[item - S::Division]))};
}

// Whether an item of the part is looked at: the depreciation and lease groups only for parts
// they concern, unless both groups are shown.
bool LookedAt(int item, const skPart& part, const S& settings)
{
    const bool depreciation = settings.HasDepreciationColumns();
    const bool lease = settings.HasLeaseColumns();
    // The lease test comes first, since lease items would also pass the depreciation test below.
    // With only lease columns shown, a part with method 2 gets blanks here; with both groups
    // shown, each part is looked at in full.
    if (item >= S::kFirstLease)
        return lease && (depreciation || IsLease(part));
    if (item >= S::kFirstDepreciation)
        return depreciation && (lease || HasDepreciationSchedule(part));
    return true;
}

// The part's row, or nothing when the listing rule leaves it out.
std::optional<std::vector<Cell>> PartRow(skPart& part, const PartPlaceIndex& places, const S& settings)
{
    std::vector<Cell> row;
    // Both flags can end up true, when some items are filled and others are not.
    bool anySet = false, anyUnset = false;
    for (int item = 0; item < S::ItemCount; ++item) {
        if (!settings.items[std::size_t(item)])
            continue;
        // Must agree with the number of cells ItemCells returns, or the later columns of the row
        // would shift.
        const int width = item == S::Floor ? 2 : 1;
        // Blank cells hold the columns in place but touch neither flag, so an item that does not
        // concern the part cannot drop it from the table.
        if (!LookedAt(item, part, settings)) {
            row.insert(row.end(), std::size_t(width), Cell{});
            continue;
        }
        std::vector<Cell> cells = ItemCells(item, part, places);
        (cells.front().set ? anySet : anyUnset) = true;
        row.insert(row.end(), cells.begin(), cells.end());
    }
    // AnyItemSet drops a part with nothing filled, EveryItemSet one with anything unfilled; any
    // other output value lists all parts. A part with only blanked items is dropped by the first
    // rule and kept by the second.
    if ((settings.output == S::AnyItemSet && !anySet) || (settings.output == S::EveryItemSet && anyUnset))
        return std::nullopt;
    return row;
}

} // namespace

std::unique_ptr<skTable> BuildAttrTable(CCorbelDoc& document, const TableSettings& settings,
                                        const AttrTableSettings& attributes, bool report)
{
    const int columns = attributes.CountColumns();
    // Checked before any part is read, since a table needs at least one column.
    if (columns == 0) {
        if (report)
            AfxMessageBox(IDS_NO_COLUMN, platform::ui::MB_OK);
        return nullptr;
    }
    const skPrimitiveList* list = document.GetPrimitiveList();
    // Built once for the whole table and used for the zone and floor names of every part.
    const PartPlaceIndex places(list);
    std::vector<std::vector<Cell>> rows;
    for (skPart* part : CountedParts(document, false))
        if (auto row = PartRow(*part, places, attributes))
            rows.push_back(std::move(*row));
    if (rows.empty()) {
        if (report) {
            // The message depends on whether anything is selected in the layout. The list may be
            // null, in which case the text for placed parts is used.
            const bool selection = list && list->CountSelected() != 0;
            AfxMessageBox(selection ? IDS_NO_ATTR_SELECTED : IDS_NO_ATTR_PLACED, platform::ui::MB_OK);
        }
        return nullptr;
    }
    auto table = std::make_unique<skTable>(columns, int(rows.size()) + 1);
    SetUpTable(*table, settings);
    table->SetHeaderFooterRows(1, 0);
    // Counted apart from `item`, because skipped items take no column and the floor takes two.
    int c = 0;
    for (int item = 0; item < S::ItemCount; ++item) {
        if (!attributes.items[std::size_t(item)])
            continue;
        table->SetText(c, 0, LoadString(kHeadings[item]));
        table->AlignCellCenter(c++, 0);
        if (item == S::Floor) {
            table->SetText(c, 0, LoadString(kSecondFloorHeading));
            table->AlignCellCenter(c++, 0);
        }
    }
    for (int r = 0; r < int(rows.size()); ++r)
        for (c = 0; c < columns && c < int(rows[r].size()); ++c) {
            const Cell& cell = rows[r][c];
            // Cells blanked by PartRow and empty texts are left untouched, without text or
            // alignment.
            if (cell.kind == Cell::Text && !cell.set && cell.text.isEmpty())
                continue;
            // Row 0 holds the headings, so the parts start one row lower.
            table->SetText(c, r + 1, cell.text);
            if (cell.kind == Cell::Number)
                table->AlignCellRight(c, r + 1);
            else if (cell.kind == Cell::Date)
                cell.set ? table->AlignCellRight(c, r + 1) : table->AlignCellCenter(c, r + 1);
            else
                table->AlignCellLeft(c, r + 1);
        }
    table->FitColumnsAndRows();
    return table;
}

std::unique_ptr<skTable> MakeAttrTable(CCorbelDoc& document, const TableSettings& settings,
                                       AttrTableSettings& stored, const AttrCommandOptions& options)
{
    QWidget* owner = options.host.mainWindow ? options.host.mainWindow() : nullptr;
    skAttrTableDialog dialog(stored, options.editionType, owner);
    // Any answer other than OK or the multi-file button leaves `stored` as it was.
    const int answer = dialog.DoModal();
    if (answer != platform::ui::IDOK && answer != int(skAttrTableDialog::IDC_MULTI_FILE))
        return nullptr;
    AttrTableSettings chosen = dialog.m_settings;
    // The file list and the office name switch come from `stored`, so replacing it as a whole
    // below does not lose them.
    chosen.MultiFiles = stored.MultiFiles;
    chosen.OfficeName = stored.OfficeName;
    // Edition type 2 gets the single table whichever of the two buttons was used.
    if (answer == platform::ui::IDOK || options.editionType == 2) {
        stored = chosen;
        stored.Save();
        return BuildAttrTable(document, settings, stored, true);
    }
    // Holds a copy of the choices but a reference to `stored`, whose file list and office switch
    // are read only when this is called; changes made to them in the meantime are kept.
    auto keepChoices = [&stored, chosen] {
        AttrTableSettings kept = chosen;
        kept.MultiFiles = stored.MultiFiles;
        kept.OfficeName = stored.OfficeName;
        stored = kept;
        stored.Save();
    };
    // The files are built without messages of their own; the last argument is the one text for the
    // whole run.
    return RunMultiFileTable(document, options.host, {stored.MultiFiles, stored.OfficeName, keepChoices},
                             [&](CCorbelDoc& file) { return BuildAttrTable(file, settings, chosen, false); },
                             IDS_NOTHING_TOTALLED);
}
