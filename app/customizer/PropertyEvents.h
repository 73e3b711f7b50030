// The customizer events around the Properties command and the part property sheets. A plug-in
// answers events 45 and 46 through the address of the record's Param7 it is handed.
#pragma once

#include <cstdint>

class CPropertySheet;
class QWidget;

// Event 45: true when a plug-in took the Properties command over.
bool PropertiesTakenByPlugIn(QWidget* mainWindow);
// Event 46: true when a plug-in took the part sheet over.
bool PartSheetTakenByPlugIn(QWidget* mainWindow);
// Event 47: the plug-ins may add their pages to the sheet being built; they get the main window's
// handle with it.
void RaisePartSheetPages(std::uint64_t mainWindow, CPropertySheet& sheet);
