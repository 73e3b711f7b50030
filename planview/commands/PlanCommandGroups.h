// The groups of the document's table that the plan side owns: undo and redo, the commands
// without action, the view and file commands, the update rules of the edit commands and the
// commands that start input modes.
#pragma once

#include "planview/DocumentCommands.h"

void AddPlanCommandGroups();
void MapInputModeCommands(const DocCommandContext& context);
void MapSelectionCommands(const DocCommandContext& context);
