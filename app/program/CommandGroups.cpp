/*
 * Calls one adding function for each group of document commands, from the plan view, the program
 * itself and the exchange modules, so that a single call brings them all in. The commands stay
 * with their modules; this code knows only the entry points, and a new group needs one more call
 * here.
 */
#include "app/program/CommandGroups.h"

#include "app/program/GroupFileCommands.h"
#include "app/program/PresentationBoard.h"
#include "app/program/PropertiesCommand.h"
#include "app/program/UnderlayCommands.h"
#include "exchange/cbs/CbsCommands.h"
#include "exchange/cbs/StandardSymbol.h"
#include "exchange/commands/MakerAttributes.h"
#include "exchange/dxf/DxfCommands.h"
#include "exchange/partsdata/PartAttrCsvCommands.h"
#include "exchange/partsdata/PartsRegistrationCommands.h"
#include "exchange/xml/XmlExport.h"
#include "planview/commands/PlanCommandGroups.h"

void RegisterCommandGroups()
{
    AddPlanCommandGroups();
    AddPropertiesCommand();
    AddGroupFileCommands();
    PresentationBoard::AddCommand();
    AddUnderlayCommands();
    CbsCommands::Add();
    StandardSymbol::Add();
    MakerAttributes::Add();
    XmlExport::Add();
    DxfCommands::AddGroup();
    PartAttrCsvCommands::Add();
    PartsRegistrationCommands::Add();
}
