/*
 * Builds the zone list in three steps: Collector walks the zones into rows, the rows are sorted by
 * name, and the sorted rows are written into the table with totals. The walk passes each row down
 * as the parent of the rows nested in its zone, which is how a row gets the names of its enclosing
 * zones. The sort relies on those names, so it has to follow the complete walk.
 */
#include "reports/lists/ZoneListTable.h"

#include "core/skPrimitiveList.h"
#include "elements/zone/skZone.h"
#include "platform/ui/MessageBox.h"
#include "reports/lists/TableNumbers.h"
#include "reports/lists/TableSettings.h"
#include "reports/table/skTable.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kLevels = 3;

struct Collector
{
    Collector(skPrimitiveList& zoneList, bool selected) : list(zoneList), selectedOnly(selected)
    {
        // The zones of each level in list order, gathered once for every row's walk.
        for (skPrimitive* object : list.GetAliveMembers())
            if (auto* zone = dynamic_cast<skZone*>(object); zone && zone->m_level >= 0 && zone->m_level < kLevels)
                levels[std::size_t(zone->m_level)].push_back(zone);
    }

    skPrimitiveList& list;
    bool selectedOnly;
    std::array<std::vector<skZone*>, kLevels> levels;
    std::vector<skZoneTableRow> rows;
    std::unordered_set<const skZone*> collected;

    // Lists the zones of `level` inside `parent`, or without regard to nesting when `parent` is
    // null, each followed at once by what it encloses one level down. `collected` spans the whole
    // recursion, so the first parent to reach a zone keeps it.
    void Collect(const skZoneTableRow* parent, int level)
    {
        for (skZone* zone : levels[std::size_t(level)]) {
            // An unselected zone gets no row and is not descended into here; a selected zone
            // inside it is picked up by a pass under a higher parent or under none, without its
            // names.
            if (collected.count(zone) || (selectedOnly && !zone->IsSelected()))
                continue;
            skZoneTableRow row;
            if (parent) {
                if (!parent->zone || !zone->IsNested(*parent->zone))
                    continue;
                // The enclosing names go in before the totals are computed for this zone's own
                // row.
                std::copy(std::begin(parent->names), std::end(parent->names), std::begin(row.names));
            }
            skZone::ComputeTableTotals(row, *zone, &list);
            collected.insert(zone);
            rows.push_back(row);
            // The rows collected below take this row's names; `rows` grows meanwhile.
            if (level < kLevels - 1)
                Collect(&row, level + 1);
        }
        // This pass catches zones that skip a level, such as a level 2 zone lying directly in a
        // level 0 zone. It has to follow the loop: run earlier, it would claim level 2 zones that
        // belong under a level 1 zone.
        if (level + 1 < kLevels)
            Collect(parent, level + 1);
    }
};

} // namespace

bool ZoneListRowLess(const skZoneTableRow& a, const skZoneTableRow& b)
{
    // The first level where the names differ decides, and rows with three equal names are
    // equivalent.
    int k = 0;
    while (k < kLevels && a.names[k] == b.names[k])
        ++k;
    if (k == kLevels)
        return false;
    const bool aEmpty = a.names[k].isEmpty(), bEmpty = b.names[k].isEmpty();
    if (!aEmpty && !bEmpty)
        return a.names[k] < b.names[k];
    // Under a shared, non-empty name the row without a further name comes first, so a zone's own
    // row (A, "", "") precedes its area (A, B, ""). On the first level an empty name goes last
    // instead.
    if (aEmpty)
        return k > 0 && !a.names[k - 1].isEmpty();
    return k == 0;
}

std::unique_ptr<skTable> MakeZoneListTable(skPrimitiveList& list, const TableSettings& settings)
{
    if (list.CountZones() == 0) {
        AfxMessageBox(QStringLiteral("ゾーンを配置してください"), platform::ui::MB_OK);
        return nullptr;
    }
    // A single selected zone is enough to limit the list to selected zones.
    Collector collector(list, list.GetFirstSelectedZone() != nullptr);
    collector.Collect(nullptr, 0);
    std::vector<skZoneTableRow>& rows = collector.rows;
    // Stable, so that rows with identical names keep the order of the walk.
    std::stable_sort(rows.begin(), rows.end(), ZoneListRowLess);

    // The 18 columns are six groups of three levels, at column group × 3 + level; the two extra
    // rows are the header and the total.
    auto table = std::make_unique<skTable>(18, int(rows.size()) + 2);
    SetUpTable(*table, settings);
    const QString solid = QStringLiteral("%1実体面積").arg(settings.partsLayerName);
    for (int level = 0; level < kLevels; ++level) {
        const QString name = GetZoneLevelName(level);
        const QString headings[] = {QStringLiteral("名称"), QStringLiteral("面積"), solid,
                                    QStringLiteral("可動面積"), QStringLiteral("作業面積"), QStringLiteral("収納量")};
        for (int group = 0; group < 6; ++group) {
            table->SetText(group * kLevels + level, 0, name + headings[group]);
            table->AlignCellCenter(group * kLevels + level, 0);
        }
    }
    // Totals are kept per level, because an inner zone's area also lies within its outer zone and
    // adding levels together would count it twice.
    std::array<std::array<double, 5>, kLevels> totals{};
    auto setNumber = [&](int c, int r, const QString& text) {
        table->SetText(c, r, text);
        table->AlignCellRight(c, r);
    };
    int r = 1;
    for (const skZoneTableRow& row : rows) {
        for (int level = 0; level < kLevels; ++level) {
            table->SetText(level, r, row.names[level]);
            table->AlignCellLeft(level, r);
        }
        // A row fills just the column of its own level in each group: the movable area (group 2)
        // of a level 1 zone goes to column 3 + 2 × 3 + 1 = 10.
        const int v = row.zone ? std::clamp(int(row.zone->m_level), 0, kLevels - 1) : 0;
        const double values[5] = {row.area, row.solidArea, row.movableArea, row.workArea, row.storageCapacity};
        for (int group = 0; group < 4; ++group)
            setNumber(3 + group * kLevels + v, r, FormatArea(values[group]));
        setNumber(15 + v, r, FormatStorage(values[4], settings.storageUnit));
        for (int group = 0; group < 5; ++group)
            totals[v][group] += values[group];
        // The sums take the unrounded values, so a total may differ from the sum of the figures
        // shown: two areas of 0.0004 each show 0.000 but total 0.001.
        ++r;
    }
    // `r` has moved past the last zone row to the footer, and the label sits in the last name
    // column.
    table->SetText(2, r, QStringLiteral("合計"));
    table->AlignCellCenter(2, r);
    for (int level = 0; level < kLevels; ++level) {
        for (int group = 0; group < 4; ++group)
            setNumber(3 + group * kLevels + level, r, FormatArea(totals[level][group]));
        setNumber(15 + level, r, FormatStorage(totals[level][4], settings.storageUnit));
    }
    table->FitColumnsAndRows();
    return table;
}
