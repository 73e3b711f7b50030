// The area and cost table: one row per location with the columns the settings switch on, for
// the open layout or, through the settings dialog's multi-file button, for a list of layouts.
#pragma once

#include "reports/multifile/MultiFileRun.h"

#include <memory>

class CCorbelDoc;
class skTable;
struct AreaCostTableSettings;
struct TableSettings;

// Null when the layout has none of the chosen locations (with a message for a single file).
std::unique_ptr<skTable> BuildAreaCostTable(CCorbelDoc& document, const TableSettings& settings,
                                            const AreaCostTableSettings& areaCost, bool singleFile);

struct AreaCostCommandOptions
{
    int editionType = 0;
    MultiFileHost host;
};

// The settings dialog, then the table; `stored` (the application's settings) is updated and
// saved after OK.
std::unique_ptr<skTable> MakeAreaCostTable(CCorbelDoc& document, const TableSettings& settings,
                                           AreaCostTableSettings& stored, const AreaCostCommandOptions& options);
