#include "app/program/CommandGroups.h"

#include "app/program/PropertiesCommand.h"
#include "app/program/UnderlayCommands.h"
#include "exchange/dxf/DxfCommands.h"
#include "planview/commands/PlanCommandGroups.h"

void RegisterCommandGroups()
{
    AddPlanCommandGroups();
    AddPropertiesCommand();
    AddUnderlayCommands();
    DxfCommands::AddGroup();
}
