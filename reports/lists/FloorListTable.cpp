/*
 * Groups the floors by their pair of names, sums each group and lays the sums out as one row per
 * group between a heading row and a total row. If at least one floor is selected, only selected
 * floors count; otherwise all of them do. Without a floor in the list the user is told so and the
 * result is null, which callers must expect.
 */
#include "reports/lists/FloorListTable.h"

#include "core/skPrimitiveList.h"
#include "elements/floor/FloorTotals.h"
#include "elements/floor/skFloor.h"
#include "platform/ui/MessageBox.h"
#include "reports/lists/TableNumbers.h"
#include "reports/lists/TableSettings.h"
#include "reports/table/skTable.h"

#include <cmath>
#include <map>
#include <utility>

namespace {

struct FloorGroup
{
    // The first floor met with these names. Its seat number stands for the whole group and is not
    // summed; the pointer is borrowed from the list.
    const skFloor* keyFloor = nullptr;
    FloorTableRow sums;
};

} // namespace

std::unique_ptr<skTable> MakeFloorListTable(skPrimitiveList& list, const TableSettings& settings)
{
    if (list.CountFloors() == 0) {
        AfxMessageBox(QStringLiteral("床を配置してください"), platform::ui::MB_OK);
        return nullptr;
    }
    const bool selectedOnly = list.GetFirstSelectedFloor() != nullptr;
    // The map's order is the order of the rows: by first name, then by second.
    std::map<std::pair<QString, QString>, FloorGroup> groups;
    for (skPrimitive* object : list.GetAliveMembers()) {
        const auto* floor = dynamic_cast<const skFloor*>(object);
        if (!floor || (selectedOnly && !floor->IsSelected()))
            continue;
        FloorTableRow row;
        // Scales the area by a millionth, so 12,000,000 becomes 12; the sign is dropped so that a
        // negative area still adds to the sums.
        row.floorArea = std::fabs(floor->GetArea() * 0.000001);
        floor->ComputeTableTotals(row);
        auto [at, added] = groups.try_emplace({floor->m_name1, floor->m_name2});
        FloorGroup& group = at->second;
        // The first floor's figures are taken over as they are; later floors of the same names are
        // added field by field.
        if (added) {
            group.keyFloor = floor;
            group.sums = row;
            continue;
        }
        group.sums.floorArea += row.floorArea;
        group.sums.solidArea += row.solidArea;
        group.sums.movableArea += row.movableArea;
        group.sums.workArea += row.workArea;
        group.sums.storageAmount += row.storageAmount;
        group.sums.storageLitres += row.storageLitres;
    }

    // Capacity is the last heading, so leaving it out only shortens the heading loop and shifts no
    // other column.
    const int columns = settings.capacityColumn ? 8 : 7;
    // One row for the headings and one for the total: three groups make five rows, with the total
    // in row 4.
    const int rows = int(groups.size()) + 2;
    auto table = std::make_unique<skTable>(columns, rows);
    SetUpTable(*table, settings);
    const QString headings[] = {QStringLiteral("床名称１"), QStringLiteral("床名称２"), QStringLiteral("床面積"),
                                QStringLiteral("%1実体面積").arg(settings.partsLayerName), QStringLiteral("可動面積"),
                                QStringLiteral("作業面積"), QStringLiteral("収納量"), QStringLiteral("収容人数")};
    for (int c = 0; c < columns; ++c) {
        table->SetText(c, 0, headings[c]);
        table->AlignCellCenter(c, 0);
    }
    // Both storage figures are summed throughout, and the unit picks one only when a cell is
    // written.
    auto storageOf = [&](const FloorTableRow& sums) {
        return settings.storageUnit == 1 ? sums.storageLitres : sums.storageAmount;
    };
    auto setNumber = [&](int c, int r, const QString& text) {
        table->SetText(c, r, text);
        table->AlignCellRight(c, r);
    };
    FloorTableRow total;
    int totalSeats = 0;
    int r = 1;
    for (const auto& [names, group] : groups) {
        table->SetText(0, r, names.first);
        table->SetText(1, r, names.second);
        table->AlignCellLeft(0, r);
        table->AlignCellLeft(1, r);
        const FloorTableRow& sums = group.sums;
        setNumber(2, r, FormatArea(sums.floorArea));
        setNumber(3, r, FormatArea(sums.solidArea));
        setNumber(4, r, FormatArea(sums.movableArea));
        setNumber(5, r, FormatArea(sums.workArea));
        setNumber(6, r, FormatStorage(storageOf(sums), settings.storageUnit));
        if (settings.capacityColumn) {
            setNumber(7, r, QString::number(group.keyFloor->m_seats));
            totalSeats += group.keyFloor->m_seats;
        }
        // The total adds the unformatted sums, so it does not depend on how the cells above are
        // rounded.
        total.floorArea += sums.floorArea;
        total.solidArea += sums.solidArea;
        total.movableArea += sums.movableArea;
        total.workArea += sums.workArea;
        total.storageAmount += sums.storageAmount;
        total.storageLitres += sums.storageLitres;
        ++r;
    }
    // The loop leaves r on the last row; the label goes under the second name and the first cell
    // stays blank.
    table->SetText(1, r, QStringLiteral("合計"));
    table->AlignCellCenter(1, r);
    setNumber(2, r, FormatArea(total.floorArea));
    setNumber(3, r, FormatArea(total.solidArea));
    setNumber(4, r, FormatArea(total.movableArea));
    setNumber(5, r, FormatArea(total.workArea));
    setNumber(6, r, FormatStorage(storageOf(total), settings.storageUnit));
    if (settings.capacityColumn)
        setNumber(7, r, QString::number(totalSeats));
    table->FitColumnsAndRows();
    return table;
}
