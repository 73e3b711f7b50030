// The parts attribute table: one row per part with the attributes the settings switch on (its
// location, basic information, user, depreciation and lease figures), for the open layout or a
// list of layouts.
#pragma once

#include "reports/multifile/MultiFileRun.h"

#include <memory>

class CCorbelDoc;
class skTable;
struct AttrTableSettings;
struct TableSettings;

// Null when no column is chosen or no part qualifies (with a message when `report` is set).
std::unique_ptr<skTable> BuildAttrTable(CCorbelDoc& document, const TableSettings& settings,
                                        const AttrTableSettings& attributes, bool report);

struct AttrCommandOptions
{
    int editionType = 0;
    MultiFileHost host;
};

// The settings dialog, then the table; `stored` is replaced and saved after OK.
std::unique_ptr<skTable> MakeAttrTable(CCorbelDoc& document, const TableSettings& settings,
                                       AttrTableSettings& stored, const AttrCommandOptions& options);
