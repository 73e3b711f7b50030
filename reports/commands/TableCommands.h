// The main frame's table commands: each toggles its table window; enabled outside the assist
// steps when the document has what the table lists, ticked while the window is open. The
// fixtures tally's settings are loaded here, at start-up, and kept for the program's run.
#pragma once

#include "reports/multifile/MultiFileRun.h"

#include <functional>

class CCmdTarget;
class CCorbelDoc;
class TableWindows;
struct AppSettings;

struct TableCommandContext
{
    TableWindows& windows;
    AppSettings& settings;
    std::function<CCorbelDoc*()> document;
    std::function<int()> assistStep;
    // The edition type (2: no tally over several files).
    std::function<int()> editionType;
    // The program's side of the tables over several files.
    MultiFileHost multiFile;
};

void MapTableCommands(CCmdTarget& target, TableCommandContext context);
