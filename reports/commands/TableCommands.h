// The main frame's table commands: each toggles its table window; enabled outside the assist
// steps when the document has what the table lists, ticked while the window is open.
#pragma once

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
};

void MapTableCommands(CCmdTarget& target, TableCommandContext context);
