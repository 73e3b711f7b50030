// The parts tally: one line per product (maker, name, number and unit price) with its quantity
// and amount, in the order the products first occur in the list, and a total row.
#pragma once

#include <memory>

class CCorbelDoc;
class skTable;
struct TableSettings;

struct PartsTallyOptions
{
    bool noMakerColumn = false;   // NoMakerTable
    bool shownLayersOnly = false; // DispLayerTotal
};

// Null, after a message, when no part counts.
std::unique_ptr<skTable> MakePartsCountTable(CCorbelDoc& document, const TableSettings& settings,
                                             const PartsTallyOptions& options);
