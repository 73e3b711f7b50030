/*
 * Builds the table with one row per location and one column per switched-on figure.
 * MakeAreaCostTable shows the dialog, then either stores the choices and builds one table for the
 * open layout, or hands BuildAreaCostTable to the multi-file run as the step done for each layout.
 * BuildAreaCostTable checks that the chosen floors or zones exist, collects the locations, totals
 * them, and writes the names followed by the figures. The figures come from the list in Columns,
 * whose entries pair a settings switch with a heading and a function for the cell's text. That
 * list and AreaCostTableSettings::CountColumns must agree, since the latter fixes the table's
 * width.
 */
#include "reports/areacost/AreaCostTable.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/CCorbelDocState.h"
#include "elements/zone/skZone.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "reports/areacost/AreaCostLocations.h"
#include "reports/areacost/AreaCostTableSettings.h"
#include "reports/areacost/skAreaCostTableDialog.h"
#include "reports/lists/TableNumbers.h"
#include "reports/lists/TableSettings.h"
#include "reports/ReportStrings.h"
#include "reports/table/skTable.h"

#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The IDS_PLACE_ messages are for a single layout that lacks the chosen locations, the _IN_ANY
// ones for a run over several files.
enum : unsigned {
    IDS_PLACE_ZONE = 38316,
    IDS_PLACE_AREA = 39065,
    IDS_PLACE_SPACE = 39066,
    IDS_PLACE_FLOOR = 39067,
    IDS_NO_FLOOR_IN_ANY = 39153,
    IDS_NO_ZONE_IN_ANY = 39154,
    IDS_NO_AREA_IN_ANY = 39155,
    IDS_NO_SPACE_IN_ANY = 39156,
};

// The index into the document's file properties from which the rent per tsubo is read.
constexpr int kRentUnitPriceProperty = 17;
// 100 m² are 30.25 tsubo.
constexpr double kTsuboPerSquareMetre = 0.3025;

// The leading number of a text, as the C library reads one; 0 without one.
double LeadingNumber(const QString& text)
{
    // The expression is compiled once and kept. "15000円" reads as 15000 and "abc" as 0.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const auto match = number.match(text);
    const double value = match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
    // A number too large for a double comes out infinite and is turned into 0, so it cannot spread
    // through the rent figures.
    return std::isfinite(value) ? value : 0.0;
}

QString Fixed(double value, int decimals, const QString& unit)
{
    // Rounds the magnitude and puts the sign back, so negative values round away from zero like
    // positive ones. Adding 0.51 rather than 0.5 lets a half that is stored slightly too small
    // still go up. With 3 decimals, 12.3456 becomes 12345.6 + 0.51 = 12346.11, cut to 12346, and
    // shows as 12.346.
    const double scale = std::pow(10.0, decimals);
    double rounded = value == 0.0 ? 0.0 : std::floor(std::fabs(value) * scale + 0.51) / scale;
    if (value < 0)
        rounded = -rounded;
    return QString::number(rounded, 'f', decimals) + unit;
}

QString YenAmount(double value)
{
    // Amounts are held within the 32-bit range before they are formatted: 3 000 000 000 shows as 2
    // 147 483 647.
    return FormatYen(std::clamp(value, double(std::numeric_limits<std::int32_t>::min()),
                                double(std::numeric_limits<std::int32_t>::max())))
           + QStringLiteral("円");
}

// One figure the table can show. A new one also needs its switch in the settings, the stored
// choices, the dialog and CountColumns.
struct Column
{
    // A pointer to the member, so that one shared list serves any settings object.
    std::int32_t AreaCostTableSettings::*on;
    // UTF-8 text; it has to be read with fromUtf8.
    const char* heading;
    // The cell's text; empty for "-".
    std::function<QString(const AreaCostLocation&, const AreaCostTableSettings&, double unitPrice)> value;
};

// A per-person figure, or "-" without capacity.
QString PerMan(const AreaCostLocation& l, double value, int decimals, const char* unit)
{
    // The test also keeps the division away from zero: 120 m² for 8 people gives 15.000㎡.
    return l.capacity > 0 ? Fixed(value / l.capacity, decimals, QString::fromUtf8(unit)) : QString();
}

// The area is in m² and the price is per tsubo, hence the factor: 100 m² at 15 000 yen gives 100 ×
// 15 000 × 0.3025 = 453 750 yen.
double Rent(const AreaCostLocation& l, double unitPrice) { return l.area * unitPrice * kTsuboPerSquareMetre; }

const std::vector<Column>& Columns()
{
    using S = AreaCostTableSettings;
    using L = AreaCostLocation;
    // The order here is the order of the columns in the table. The list is built on first use and
    // lives on, so pointers to its entries stay valid.
    static const std::vector<Column> columns = {
        {&S::CapacitySeats, "収容人数", [](const L& l, const S&, double) { return QStringLiteral("%1人").arg(l.capacity); }},
        {&S::Area, "床面積", [](const L& l, const S&, double) { return Fixed(l.area, 3, QStringLiteral("㎡")); }},
        {&S::AreaPerMan, "一人あたり床面積", [](const L& l, const S&, double) { return PerMan(l, l.area, 3, "㎡"); }},
        {&S::RentPerArea, "賃料単価",
         [](const L&, const S&, double price) { return Fixed(price, 0, QStringLiteral("円／坪")); }},
        {&S::Rent, "賃料",
         [](const L& l, const S&, double price) { return YenAmount(std::floor(std::fabs(Rent(l, price)) + 0.51)); }},
        {&S::RentPerMan, "一人あたり賃料", [](const L& l, const S&, double price) { return PerMan(l, Rent(l, price), 3, "円"); }},
        {&S::CurrStorage, "現状収納量", [](const L& l, const S&, double) { return Fixed(l.currentStorage, 3, QStringLiteral("fm")); }},
        {&S::CurrStoragePerMan, "一人あたり現状収納量",
         [](const L& l, const S&, double) { return PerMan(l, l.currentStorage, 3, "fm"); }},
        {&S::MaxStorage, "最大収納量", [](const L& l, const S&, double) { return Fixed(l.storageSize, 3, QStringLiteral("fm")); }},
        {&S::MaxStoragePerMan, "一人あたり最大収納量",
         [](const L& l, const S&, double) { return PerMan(l, l.storageSize, 3, "fm"); }},
        {&S::StorageOccupied, "収納占有率",
         [](const L& l, const S&, double) {
             // 45 fm stored out of 60 fm gives 75.0％. Without any storage there is nothing to
             // divide by and the cell shows "-".
             return l.storageSize > 0 ? Fixed(l.currentStorage * 100.0 / l.storageSize, 1, QStringLiteral("％")) : QString();
         }},
        {&S::FurnitureOccupied, "家具占有率",
         [](const L& l, const S& s, double) {
             // The two FO_ switches have no column of their own; they only widen what counts as
             // used. With 20 m² solid, 10 m² movable and only FO_MoveArea on, a 100 m² location
             // shows 30.0％.
             const double used = l.solidArea + (s.FO_MoveArea ? l.movableArea : 0.0) + (s.FO_WorkArea ? l.workArea : 0.0);
             return l.area > 0 ? Fixed(used * 100.0 / l.area, 1, QStringLiteral("％")) : QString();
         }},
        {&S::ElectricPower, "備品消費電力", [](const L& l, const S&, double) { return Fixed(l.power, 1, QStringLiteral("W")); }},
        {&S::ElectricPowerPerMan, "一人あたり備品消費電力",
         [](const L& l, const S&, double) { return PerMan(l, l.power, 1, "W"); }},
        {&S::LeaseMonthly, "月額リース料", [](const L& l, const S&, double) { return YenAmount(l.leaseMonthly); }},
        {&S::Unleased, "未経過リース料", [](const L& l, const S&, double) { return YenAmount(l.unleased); }},
        {&S::LeaseAsset, "リース資産", [](const L& l, const S&, double) { return YenAmount(l.leaseAsset); }},
        {&S::LeaseLiability, "リース負債", [](const L& l, const S&, double) { return YenAmount(l.leaseLiability); }},
        {&S::OriginalCost, "取得価額", [](const L& l, const S&, double) { return YenAmount(l.originalCost); }},
        {&S::BookValue, "残存価額", [](const L& l, const S&, double) { return YenAmount(l.bookValue); }},
    };
    return columns;
}

int CountZonesOfLevel(const skPrimitiveList& list, int level)
{
    // Uses the same tests as CollectAreaCostLocations, so a level counted here also yields zones
    // there.
    int count = 0;
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* zone = dynamic_cast<skZone*>(object); zone && zone->GetZoneLevel() == level)
            ++count;
    return count;
}

// The message naming the missing locations, or 0 when the chosen ones are there.
unsigned MissingLocations(const skPrimitiveList& list, const AreaCostTableSettings& s)
{
    if (s.FloorSum)
        return list.CountFloors() ? 0u : unsigned(IDS_PLACE_FLOOR);
    const std::int32_t levels[] = {s.ZoneSum0, s.ZoneSum1, s.ZoneSum2};
    const unsigned messages[] = {IDS_PLACE_ZONE, IDS_PLACE_AREA, IDS_PLACE_SPACE};
    // The first chosen level without zones decides the message; one empty level is enough to
    // refuse the table, even when the others have zones.
    for (int level = 0; level < 3; ++level)
        if (levels[level] && !CountZonesOfLevel(list, level))
            return messages[level];
    return 0;
}

} // namespace

std::unique_ptr<skTable> BuildAreaCostTable(CCorbelDoc& document, const TableSettings& settings,
                                            const AreaCostTableSettings& areaCost, bool singleFile)
{
    skPrimitiveList* list = document.GetPrimitiveList();
    if (!list)
        return nullptr;
    // In a run over several files a layout without the locations gives null quietly, so that no
    // message box interrupts the run.
    if (const unsigned missing = MissingLocations(*list, areaCost)) {
        if (singleFile)
            AfxMessageBox(missing, platform::ui::MB_OK);
        return nullptr;
    }
    // The floor a part shares with another counts once, as in the floor and zone lists.
    list->ComputePartFootprints();
    // The totals need the finished list, after all cutting and merging.
    std::vector<AreaCostLocation> locations = CollectAreaCostLocations(*list, areaCost);
    ComputeLocationTotals(*list, locations);

    // The extra row is the heading row. The width comes from the settings alone, so the headings
    // written below must fill exactly that many columns.
    auto table = std::make_unique<skTable>(areaCost.CountColumns(), int(locations.size()) + 1);
    SetUpTable(*table, settings);
    table->SetHeaderFooterRows(1, 0);
    // Which of a location's three names each leading column shows. With zones and spaces chosen
    // but no areas it is {0, 2}, so column 1 shows names[2].
    std::vector<int> nameLevels;
    if (areaCost.FloorSum) {
        nameLevels = {0, 1};
        table->SetText(0, 0, platform::ui::LoadString(IDS_FLOOR_NAME1));
        table->SetText(1, 0, platform::ui::LoadString(IDS_FLOOR_NAME2));
    } else {
        const std::int32_t levels[] = {areaCost.ZoneSum0, areaCost.ZoneSum1, areaCost.ZoneSum2};
        for (int level = 0; level < 3; ++level)
            if (levels[level]) {
                // The size before the push is the index of the next free column.
                table->SetText(int(nameLevels.size()), 0, GetZoneLevelName(level) + platform::ui::LoadString(IDS_NAME));
                nameLevels.push_back(level);
            }
    }
    // The chosen figures in column order, kept so that the rows below follow the headings exactly.
    std::vector<const Column*> shown;
    for (const Column& column : Columns())
        if (areaCost.*column.on) {
            table->SetText(int(nameLevels.size() + shown.size()), 0, QString::fromUtf8(column.heading));
            shown.push_back(&column);
        }
    for (int c = 0; c < table->Columns(); ++c)
        table->AlignCellCenter(c, 0);

    // Read from the document being tabulated, so each layout of a multi-file run uses its own
    // price.
    const double unitPrice = LeadingNumber(document.State().m_strFileProperty[kRentUnitPriceProperty]);
    int r = 1;
    for (const AreaCostLocation& location : locations) {
        int c = 0;
        for (const int level : nameLevels) {
            table->SetText(c, r, location.names[level]);
            table->AlignCellLeft(c++, r);
        }
        for (const Column* column : shown) {
            const QString text = column->value(location, areaCost, unitPrice);
            if (text.isEmpty()) {
                table->SetText(c, r, QStringLiteral("-"));
                table->AlignCellCenter(c++, r);
            } else {
                table->SetText(c, r, text);
                table->AlignCellRight(c++, r);
            }
        }
        ++r;
    }
    // Fitting comes last because it depends on the texts already being in place.
    table->FitColumnsAndRows();
    return table;
}

std::unique_ptr<skTable> MakeAreaCostTable(CCorbelDoc& document, const TableSettings& settings,
                                           AreaCostTableSettings& stored, const AreaCostCommandOptions& options)
{
    QWidget* owner = options.host.mainWindow ? options.host.mainWindow() : nullptr;
    skAreaCostTableDialog dialog(stored, options.editionType, owner);
    // The dialog works on its own copy, so leaving it any other way changes nothing in `stored`.
    const int answer = dialog.DoModal();
    if (answer != platform::ui::IDOK && answer != int(skAreaCostTableDialog::IDC_MULTI_FILE))
        return nullptr;
    AreaCostTableSettings chosen = dialog.m_settings;
    chosen.Normalize();
    // Edition type 2 has no multi-file table, so even the multi-file answer leads to the single
    // table there.
    if (answer == platform::ui::IDOK || options.editionType == 2) {
        // The file list and the office name switch are not this dialog's to change, so the stored
        // values are carried over before the whole object is replaced.
        chosen.MultiFiles = stored.MultiFiles;
        chosen.OfficeName = stored.OfficeName;
        stored = chosen;
        stored.Save();
        return BuildAreaCostTable(document, settings, stored, true);
    }
    // Handed to the run to be called when the choices are to be kept. It holds its own copy of the
    // choices, but reads the file list and office switch from `stored` at the time of the call, so
    // later changes to them survive. `stored` is captured by reference and must outlive the run.
    auto keepChoices = [&stored, chosen] {
        AreaCostTableSettings kept = chosen;
        kept.MultiFiles = stored.MultiFiles;
        kept.OfficeName = stored.OfficeName;
        stored = kept;
        stored.Save();
    };
    // The message for a run that finds nothing names the first chosen kind of location, floors
    // before the zone levels.
    unsigned nothing = 0;
    if (chosen.FloorSum)
        nothing = IDS_NO_FLOOR_IN_ANY;
    else if (chosen.ZoneSum0)
        nothing = IDS_NO_ZONE_IN_ANY;
    else if (chosen.ZoneSum1)
        nothing = IDS_NO_AREA_IN_ANY;
    else if (chosen.ZoneSum2)
        nothing = IDS_NO_SPACE_IN_ANY;
    // Each file is built from `chosen`, not `stored`, since `stored` may not have the new choices
    // yet.
    return RunMultiFileTable(document, options.host, {stored.MultiFiles, stored.OfficeName, keepChoices},
                             [&](CCorbelDoc& file) { return BuildAreaCostTable(file, settings, chosen, false); },
                             nothing);
}
