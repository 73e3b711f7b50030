// Where a file dialog opens. A dialog asks for the folder its command keeps (the DXF folder, the
// layout folder...); when that is unset or gone, it opens where the user last chose a file in
// this run, else in the user's documents folder, else in the home folder: never in the folder
// the program happened to be started from.
#pragma once

#include <QString>

namespace platform::paths {

// The folder a file dialog starts in: `wanted` when it is an existing folder, else the last
// folder used, the documents folder or the home folder, the first that exists.
QString DialogStartFolder(const QString& wanted = {});
// A file (or folder) the user chose in a file dialog: its folder becomes the last folder used.
void RememberDialogChoice(const QString& chosen);
// Forgets the last folder used (tests).
void ResetDialogFolders();

} // namespace platform::paths
