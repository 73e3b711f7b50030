// The floor list: one row per pair of floor names (floors, rooms included, with equal names
// summed), with the floor area and what the counted parts on it occupy and store, and a total
// row. Only the selected floors take part when some floor is selected.
#pragma once

#include <memory>

class skPrimitiveList;
class skTable;
struct TableSettings;

// Null, after the message "床を配置してください", when the list holds no floor.
std::unique_ptr<skTable> MakeFloorListTable(skPrimitiveList& list, const TableSettings& settings);
