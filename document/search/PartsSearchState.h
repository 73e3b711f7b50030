// What the drawing's parts search sheet and its caller share for as long as the program runs:
// which page was set up last (the caller searches by the database only when that was the
// database page), the database rows in use, whether each page's controls are filled, and the
// group handling chosen on the information page.
#pragma once

namespace PartsSearch {

enum SearchKind { ByInformation = 0, ByDatabase = 1 };

// Grouped parts: not searched, the whole group found, or the group dissolved and its parts found.
enum GroupHandling { SkipGroups = 0, FindWholeGroup = 1, UngroupAndFind = 2 };

struct SharedState
{
    int searchKind = ByInformation;
    int databaseRows = 0;
    bool informationFilled = false;
    bool databaseFilled = false;
    int groupHandling = SkipGroups;
};

SharedState& State();

} // namespace PartsSearch
