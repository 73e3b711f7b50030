// The Properties command for parts: the plug-ins may take it over (event 46);
// otherwise the part property sheets open for the selection, the plug-ins add
// their pages to the sheet of one part (event 47), and a confirmed sheet
// refreshes the plan, the bars and the 3D window and, with PartsRealTimeTable,
// numbers the new parts.
#pragma once

class CCorbelDoc;
class QWidget;

// 0 when a plug-in took the command or no part is selected, else the sheet's
// result, 1 (OK) or 2 (Cancel).
int EditPartProperties(CCorbelDoc& document, QWidget* mainWindow);
