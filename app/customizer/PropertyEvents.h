// The customizer events around the Properties command and the part property sheets, and what the
// sheets show of the application. A plug-in answers events 45 and 46 through the address of the
// record's Param7 it is handed.
#pragma once

#include "parts/sheets/PartSheetContext.h"

class CCorbelApp;
class CCorbelDoc;
class CPropertySheet;
class QWidget;

// Event 45: true when a plug-in took the Properties command over.
bool PropertiesTakenByPlugIn(QWidget* mainWindow);
// Event 46: true when a plug-in took the part sheet over.
bool PartSheetTakenByPlugIn(QWidget* mainWindow);
// Event 47: the plug-ins may add their pages to the sheet being built.
void RaisePartSheetPages(QWidget* mainWindow, CPropertySheet& sheet);
// The edition type, the user pages' switch, the plug-in table's title and the ceiling height.
PartSheetSettings PartSheetSettingsFor(CCorbelApp* app, const CCorbelDoc& document);
