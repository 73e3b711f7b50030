// The tallies whose lines are grouped by where the parts stand (the floor, or the zone, area and
// space under the centre of each part) with the columns a field set or the fixtures tally's
// settings choose. The lines are sorted by the location columns in their order, then by maker,
// product name and product number.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class CCorbelDoc;
class skTable;
struct TableSettings;

enum class TallyField {
    FloorName1,
    FloorName2,
    ZoneName,
    AreaName,
    SpaceName,
    Maker,
    ProductName,
    ProductNumber,
    UnitPrice,
    Quantity,
    Amount,
    Empty, // a column left blank
};

struct TallyColumn
{
    TallyField field;
    QString heading;
};

struct TallyLayout
{
    enum class Locate { Floor, Zone };

    std::vector<TallyColumn> columns;
    Locate locate = Locate::Zone;
    // A part on no floor or in no zone: left out, or listed with empty names.
    bool leaveOutUnlocated = true;
    // The column of the total row's figure; -1: no total row.
    int totalColumn = -1;
    bool shownLayersOnly = false; // DispLayerTotal
    // A message when no part counts.
    bool reportEmpty = true;
};

// Null when no part counts (after the message, when the layout asks for it). `total`, when
// given, receives the sum of the amounts.
std::unique_ptr<skTable> BuildLocationTally(CCorbelDoc& document, const TableSettings& settings,
                                            const TallyLayout& layout, double* total = nullptr);
