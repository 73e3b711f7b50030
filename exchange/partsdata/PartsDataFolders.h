// The folder each parts data tool's file dialog starts in: the one where the user last chose a
// file with that tool, kept in the user's settings (Dir) so that it holds across sessions. A tool
// without one leaves the choice to the file dialog (the folder last used, else the documents
// folder).
#pragma once

#include <QString>

namespace PartsDataFolders {

enum class Tool { AttributeCsvOutput, AttributeCsvInput, RegistrationRecord, RevisionDifference };

// The kept folder when it still exists, else empty.
QString StartFolder(Tool tool);
// Keeps the folder of the file the user chose.
void Remember(Tool tool, const QString& chosenFile);

} // namespace PartsDataFolders
