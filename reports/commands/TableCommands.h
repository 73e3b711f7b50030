// The main frame's table commands: each toggles its table window; enabled outside the assist
// steps when the document has what the table lists, ticked while the window is open. The tallies
// by zone and by floor first let a plug-in show a table of its own; the fixture-number table
// (40123) is a plug-in's only. The
// fixtures tally's settings are loaded here, at start-up, and kept for the program's run.
#pragma once

#include "reports/multifile/MultiFileRun.h"

#include <functional>

class CCmdTarget;
class CCorbelDoc;
class TableWindows;
struct AppSettings;

// The plug-in table events (30 to 32) raised on the main frame.
struct PlugInTableEvents
{
    // Whether a loaded plug-in takes the event.
    std::function<bool(int eventNumber)> listens;
    // Raises it; true when a plug-in showed a table of its own.
    std::function<bool(int eventNumber)> raise;
};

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
    PlugInTableEvents plugIns;
};

void MapTableCommands(CCmdTarget& target, TableCommandContext context);
