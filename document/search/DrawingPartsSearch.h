// The drawing's parts searches: by the attribute conditions or the parts database (command
// 33194) and by the depreciation and lease conditions (command 40118). The result of a search is
// the selection: the found parts, or their groups, with the first one found as the primary.
#pragma once

#include "document/search/PartsDatabase.h"

#include <functional>

class CCorbelDoc;
class QWidget;
class skPart;
class skPartsSearchDepDialog;
class skPartsSearchPropInfo;

namespace DrawingPartsSearch {

struct Hooks
{
    // The parent of the dialogs and messages (none in headless runs).
    std::function<QWidget*()> parent;
    // Redraws every view and refreshes the frame's bars.
    std::function<void()> redraw;
};

// Tests one part against the information page: `result` stays 1 while every active condition
// holds (the first failure ends the test), `any` becomes 1 when some condition is active.
void MatchPartConditions(int& result, const skPartsSearchPropInfo& page, int& any, const skPart& part);

// The part is found by the information page: some condition is active and every active one holds.
bool MatchesInformation(const skPartsSearchPropInfo& page, const skPart& part);

// A test of one part; true when it is found.
using PartTest = std::function<bool(const skPart& part)>;

// Selects the live parts that pass the test, groups treated by the handling (0 not searched,
// 1 found as a whole, 2 dissolved and their parts searched), then normalises the selection.
// Returns how many were selected.
int SelectMatching(CCorbelDoc& document, int groupHandling, const PartTest& test);
// Scanning the list from the head, the first selected live top-level part or live group becomes
// the primary selection and every later one a secondary.
void NormaliseSelection(CCorbelDoc& document);

// The database search: selects every live part whose spec equals the "id" value of a record.
// `records` gets the number of records (0 for an empty query); false when the connection is not
// open or the query cannot be run.
bool SelectByDatabase(CCorbelDoc& document, const PartsSearch::DatabaseQuery& query, int& records, int& found);

// 33194 and 40118: the dialogs, the search, the messages and the redraw.
void OnSearchPartsInDrawing(CCorbelDoc& document, const Hooks& hooks);
void OnSearchPartsByDepreciation(CCorbelDoc& document, const Hooks& hooks);

// Maps the two commands.
void Map(CCorbelDoc& document, Hooks hooks);

} // namespace DrawingPartsSearch
