// The zone list: one row per zone, laid out over the three zone levels (zone, area, space).
// Each zone is listed once, under the first enclosing zone and area found in list order; rows
// are sorted by their names level by level, rows without a zone name last.
#pragma once

#include <memory>

class skPrimitiveList;
class skTable;
struct skZoneTableRow;
struct TableSettings;

// Null, after the message "ゾーンを配置してください", when the list holds no zone.
std::unique_ptr<skTable> MakeZoneListTable(skPrimitiveList& list, const TableSettings& settings);

// The zone list's order of two rows.
bool ZoneListRowLess(const skZoneTableRow& a, const skZoneTableRow& b);
