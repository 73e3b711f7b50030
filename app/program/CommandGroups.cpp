#include "app/program/CommandGroups.h"

#include "app/program/PropertiesCommand.h"
#include "planview/commands/PlanCommandGroups.h"

void RegisterCommandGroups()
{
    AddPlanCommandGroups();
    AddPropertiesCommand();
}
