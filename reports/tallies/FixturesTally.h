// The fixtures tally command: its settings dialog, then the tally of the open layout or, through
// the dialog's multi-file button, of a list of layout files.
#pragma once

#include "reports/multifile/MultiFileRun.h"

#include <memory>

class CCorbelDoc;
class skTable;
struct PartCountTableSettings;
struct TableSettings;

struct FixturesTallyOptions
{
    int editionType = 0;
    bool shownLayersOnly = false; // DispLayerTotal
    MultiFileHost host;
};

// `stored`: the application's settings, updated and saved after OK.
std::unique_ptr<skTable> MakeMultiFilePartsCountTable(CCorbelDoc& document, const TableSettings& settings,
                                                      PartCountTableSettings& stored,
                                                      const FixturesTallyOptions& options);
