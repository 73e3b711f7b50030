// The CBS commands of the document: reading a CBS file into a new layout (33320) and writing
// the layout as a CBS file (33321).
#pragma once

#include <QString>

class CCorbelDoc;
struct DocCommandContext;

namespace CbsCommands {

// Adds the command group (installed with the document's other groups).
void Add();

// The folder the CBS commands last used (for the whole session); cleared by tests.
QString& RememberedFolder();

// The commands, as the menu items run them.
void ReadCbsFile(const DocCommandContext& context);
void WriteCbsFile(CCorbelDoc& document);

} // namespace CbsCommands
