// The program's pictures for a machine without a display: started with "--pictures <folder>",
// tessaro writes its main window and its 3D window on the layout it opened as PNG files into the
// folder, says where, and ends.
#pragma once

#include <QString>
#include <QStringList>

class TessaroProgram;

namespace ProgramPictures {

// Takes "--pictures <folder>" out of the arguments; answers the folder (empty without the option).
QString TakeFolderOption(QStringList& arguments);
// Writes main-window.png and 3d-window.png; false when a picture could not be made or written.
bool Write(TessaroProgram& program, const QString& folder);

} // namespace ProgramPictures
