// The context of the part property sheets opened on a document. Every opener (the Properties
// command, the found-parts list, a plug-in's sheet) takes it from here, so that each shows the
// same pages with the same settings and ends the same way.
#pragma once

#include "parts/sheets/PartSheetContext.h"

class CCorbelDoc;
class QWidget;

// The document's share: its list, its ceiling height, the extended-information page, the refresh
// after OK and the storage-contents command for the sheet's part; the program adds its share
// (IDocumentHost::CompletePartSheetContext). The sheet opens over `parent`.
PartSheetContext PartSheetContextFor(CCorbelDoc& document, QWidget* parent);
