#include "app/program/CommandGroups.h"

#include "app/program/GroupFileCommands.h"
#include "app/program/PresentationBoard.h"
#include "app/program/PropertiesCommand.h"
#include "app/program/UnderlayCommands.h"
#include "planview/commands/PlanCommandGroups.h"

void RegisterCommandGroups()
{
    AddPlanCommandGroups();
    AddPropertiesCommand();
    AddGroupFileCommands();
    PresentationBoard::AddCommand();
    AddUnderlayCommands();
}
