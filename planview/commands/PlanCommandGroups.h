// The groups of the document's table that the plan side owns: undo and redo, the commands
// without action, and the view commands.
#pragma once

void AddPlanCommandGroups();
