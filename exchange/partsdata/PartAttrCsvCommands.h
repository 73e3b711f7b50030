// The commands of the part attribute CSV: every part file's attributes written into one CSV file
// (33144) and an edited file written back into the part files (33147).
#pragma once

namespace PartAttrCsvCommands {

// Adds the command group (installed with the document's other groups).
void Add();

void ExportPartAttrCsv();
void ImportPartAttrCsv();

} // namespace PartAttrCsvCommands
