// The parts tallies grouped by location: by floor and by zone with the columns of a field set,
// and the fixtures tally with the columns of its settings.
#pragma once

#include "reports/tallies/LocationTally.h"

#include <functional>
#include <memory>
#include <vector>

class CCorbelDoc;
class skTable;
struct PartCountTableSettings;
struct TableSettings;

// The layout of a field set of kind 0 (by floor) or 1 (by zone): one column per field, a total
// row under the first amount column when `total` is on.
TallyLayout FieldSetLayout(int kind, const std::vector<int>& fields, bool total, bool shownLayersOnly);

// The layout of the fixtures tally: floor names or the chosen zone levels, then the chosen
// columns; parts outside every floor or zone are listed with empty names.
TallyLayout FixturesLayout(const PartCountTableSettings& tally, bool shownLayersOnly, bool reportEmpty);

// The fixtures tally of the document. Null when no part counts, with a message only when
// `reportEmpty` is set.
std::unique_ptr<skTable> BuildPartCountTable(CCorbelDoc& document, const TableSettings& settings,
                                             const PartCountTableSettings& tally, bool shownLayersOnly,
                                             bool reportEmpty);

// The tallies by floor and by zone: the field set dialog first; null when it is cancelled or no
// part counts. `fieldSetFile` is FLDSET.INI.
std::unique_ptr<skTable> MakePartsCountByFloorTable(CCorbelDoc& document, const TableSettings& settings,
                                                    const QString& fieldSetFile, bool shownLayersOnly);
std::unique_ptr<skTable> MakePartsCountByZoneTable(CCorbelDoc& document, const TableSettings& settings,
                                                   const QString& fieldSetFile, bool shownLayersOnly);
