#include "app/program/CommandGroups.h"

#include "planview/commands/PlanCommandGroups.h"

void RegisterCommandGroups()
{
    AddPlanCommandGroups();
}
